#pragma once
#include "core/service/ServiceCalls.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace lanque {

// One option list of a channel window: its choices with the code each sends, and where its key
// stands in the take and designated requests.
struct ChannelOption {
    QString listName;                       // the combo box ("组合框_卡类型_项目列表")
    QString captionName;                    // its caption label ("标签1")
    QString caption;                        // "运营商"
    QString key;                            // "phonetype"
    QList<QPair<QString, QString>> choices; // text shown, code sent; the first is selected
    // Where its key stands among the keys after the project id; the number stands at the channel's
    // numberKeyPosition among them.
    int keyPosition = 0;
    // Channel 2 sends its province only with a take.
    bool inDesignated = true;
    // Whether holding a number disables the list (the exclusive window keeps its province list).
    bool lockedWhileHolding = true;

    // The code of a choice text; "" for a text the list does not hold.
    QString code(const QString& choice) const;
};

// How a channel's project search answers: a JSON document with a "list" of projects, or records
// separated by "</br>" shown as they come.
enum class ChannelSearchForm { Json, Records };

// Which project id a release sends: the id of the selected project item, or the one the take
// reply returned (field 2).
enum class ReleaseProject { Selected, Taken };

// An alternative channel as data: where it is served, its paths and keys, its options and
// timings. One window design serves every channel given this way.
struct ChannelSpec {
    QString title;
    int width = 482;
    int height = 621;
    ServerAddress server = nullptr;
    QString noticePath; // on the 82 server; "" for a window without notice box

    ChannelSearchForm searchForm = ChannelSearchForm::Json;
    QString searchPath;
    QString exclusiveListPath; // "" when the window loads no exclusive projects
    QString takePath;
    QString pollPath;
    QString releasePath;
    ReleaseProject releaseProject = ReleaseProject::Selected;

    QString projectKey = QStringLiteral("itemid");
    QString numberKey = QStringLiteral("phone");
    int numberKeyPosition = 0;
    QString exclusiveListKey = QStringLiteral("ss");
    QList<ChannelOption> options;

    // Pauses (after the status text is shown, so that it is painted), the poll period and the
    // time-out of a held number.
    int searchPauseMs = 500;
    int takePauseMs = 500;
    int designatedPauseMs = 1000;
    int pollPeriodMs = 1000;
    int timeoutMs = 300000;
    // Channel 6 checks the designated number before it shows any status; channel 2 after.
    bool designatedCheckFirst = false;
    // The title of the window the "专属项目" button opens; "" for none.
    QString exclusiveWindowTitle;
};

// The channels, each given once.
namespace channels {
const ChannelSpec& channel2();
const ChannelSpec& channel6();
const ChannelSpec& channel2Exclusive();
// The channel of a window title; null for a title no channel window has.
const ChannelSpec* byTitle(const QString& title);

// The 31 provinces in the order the channel lists show them, with their GB/T 2260 codes.
const QList<QPair<QString, QString>>& provinceCodes();
} // namespace channels

// The requests of a channel. `codes` holds the code of each option of the channel, in its order.
namespace channelCalls {
ServiceCall notice(const ChannelSpec& spec);
ServiceCall search(const ChannelSpec& spec, const QString& keyword);
ServiceCall exclusiveList(const ChannelSpec& spec, const QString& projectId);
ServiceCall take(const ChannelSpec& spec, const QString& projectId, const QStringList& codes);
ServiceCall designated(const ChannelSpec& spec, const QString& projectId, const QStringList& codes,
                       const QString& number);
ServiceCall poll(const ChannelSpec& spec, const QString& pollProjectId, const QString& number, const QString& orderId);
ServiceCall release(const ChannelSpec& spec, const QString& projectId, const QString& number);
} // namespace channelCalls

// Replies of the channels.
namespace channelReplies {
// The channel operations succeed when the reply contains "获取成功".
bool succeeded(const QString& reply);

// A successful take or designated reply: fields 2, 3 and 4. Nothing for a reply without
// "获取成功" or with fewer than four fields (a window then stays idle).
struct Taken {
    QString pollProjectId;
    QString number;
    QString orderId;
};
std::optional<Taken> taken(const QString& reply);

// The items of a records reply: every piece between "</br>" (empty ones too) when the reply holds
// one; nothing otherwise.
QStringList recordItems(const QString& reply);
} // namespace channelReplies

} // namespace lanque
