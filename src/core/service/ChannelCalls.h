#pragma once
#include "core/service/ServiceCalls.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace lanque {

// One option of a channel window: a list (a combo box) or a row of check boxes of which exactly
// one is checked, with the code each choice sends and where its key stands in the take and
// designated requests.
enum class OptionForm { List, Boxes };

struct ChannelOption {
    OptionForm form = OptionForm::List;
    QString listName;                       // the combo box ("组合框_卡类型_项目列表")
    QString captionName;                    // its caption label ("标签1")
    QString caption;                        // "运营商"
    QString key;                            // "phonetype"
    QList<QPair<QString, QString>> choices; // text shown, code sent; the first is selected
    QStringList boxNames;                   // with OptionForm::Boxes: the check box of each choice
    // Where its key stands among the keys after the project id; the number stands at the channel's
    // numberKeyPosition among them.
    int keyPosition = 0;
    // Channel 2 sends its province only with a take, the keyword channels their filter.
    bool inDesignated = true;
    // Choices the channel supplies at this path (on the window's own address, without
    // credentials) instead of `choices`; the code sent is the text the user last selected, and ""
    // until the user selects one.
    QString suppliedBy;

    // The code of a choice text; "" for a text the option does not hold.
    QString code(const QString& choice) const;
};

// How the user names what a number is for: a project found by a search, or an SMS keyword.
enum class ChannelSubject { Project, Keyword };

// How a channel's project search answers: a JSON document with a "list" of projects, or records
// separated by "</br>" shown as they come.
enum class ChannelSearchForm { Json, Records };

// How an exclusive-project list answers: every piece between "</br>", or (channel 4) only a reply
// that names the sharer ("共享商UID") is a list, whose non-empty pieces are the items.
enum class ExclusiveListForm { Records, Shared };

// How a take or designated reply names the number it gives.
enum class TakeReplyForm {
    PollProjectNumberOrder, // "获取成功|poll project|number|order"
    NumberOrder,            // "获取成功|number|order"
    Number,                 // "获取成功|number"
    WholeNumber,            // the whole reply is the number; a refusal contains "ERROR"
};

// When a poll has the SMS: its reply contains "获取成功", or it contains the number polled for.
enum class PollSuccess { Marker, ContainsNumber };

// Which poll replies are shown with the date-time they came at in brackets behind them.
enum class PollStamp { None, Progress, Every };

// What a poll needs before it asks: the poll project of the take reply, the project of the
// selected item, a mainland mobile number, or any number.
enum class PollNeeds { PollProject, SelectedProject, MainlandNumber, Number };

// The checks and the status text of a designated number.
enum class DesignatedCheck {
    Mainland,       // blanks removed, then a mainland mobile number ("请填写正确的手机号码")
    FilledMainland, // blanks removed, not empty ("请填写要指定的号码"), then a mainland number
    Filled,         // the box not empty ("请填写要指定的手机号码"); sent as typed
    FilledNoBlanks, // the box not empty, then not empty once its blanks are removed
};
enum class DesignatedStatus { BeforeCheck, AfterCheck, None };

// A value a poll or release request sends.
enum class HeldValue { Project, PollProject, Number, Order, Keyword };
using HeldKeys = QList<QPair<QString, HeldValue>>;

// The two modes of a window that takes numbers for ordinary or for exclusive projects.
enum class ChannelMode { Ordinary, Exclusive };

// An alternative channel as data: where it is served, its paths and keys, its options and
// timings, its reply forms and the controls a held number locks. One window design serves every
// channel given this way.
struct ChannelSpec {
    QString title;
    int width = 482;
    int height = 621;
    ServerAddress server = nullptr;
    QString noticePath; // on the 82 server; "" for a window without notice box

    ChannelSubject subject = ChannelSubject::Project;
    QString keywordHelp; // the keyword help text, lines joined by CR LF

    ChannelSearchForm searchForm = ChannelSearchForm::Json;
    QString searchPath;
    // The search and the exclusive list, and what takes and designated numbers for an exclusive
    // project ask, in a window with modes; "" where the channel has none.
    QString exclusiveListPath;
    ExclusiveListForm exclusiveListForm = ExclusiveListForm::Records;
    bool hasModes = false;
    QString exclusiveTakePath;
    QString exclusiveDesignatedPath;
    QString takePath;
    QString designatedPath; // "" when it is the take path
    QString pollPath;
    QString releasePath;

    // The key of the project id (of the keyword for a keyword channel); "" when none is sent.
    QString projectKey = QStringLiteral("itemid");
    QString numberKey = QStringLiteral("phone");
    int numberKeyPosition = 0;
    bool numberInTake = true; // whether a take sends the number key with an empty value
    QString exclusiveListKey = QStringLiteral("ss");
    QList<ChannelOption> options;
    HeldKeys pollKeys;
    HeldKeys releaseKeys;

    TakeReplyForm takeReply = TakeReplyForm::PollProjectNumberOrder;
    PollSuccess pollSuccess = PollSuccess::Marker;
    PollStamp pollStamp = PollStamp::None;
    PollNeeds pollNeeds = PollNeeds::PollProject;
    DesignatedCheck designatedCheck = DesignatedCheck::Mainland;
    DesignatedStatus designatedStatus = DesignatedStatus::BeforeCheck;
    // The dialling code a designated number of a card type must begin with.
    QList<QPair<QString, QString>> diallingCodes;
    int diallingOption = 0; // the option whose code is the card type

    // Pauses (after the status text is shown, so that it is painted), the poll period and the
    // time-out of a held number. A take shows its status text only with takeShowsStatus.
    int searchPauseMs = 500;
    int takePauseMs = 500;
    bool takeShowsStatus = true;
    int designatedPauseMs = 1000;
    int pollPeriodMs = 1000;
    int timeoutMs = 300000;
    // What the time-out shows ("" shows nothing), and whether the SMS or the time-out frees the
    // locked controls (channel 3 frees them only with a release).
    QString timeoutText = QStringLiteral("获取短信超时,请更换一个号码尝试[s]");
    bool finishFreesControls = true;

    // Release: the message for an empty number box ("" sends nothing and says nothing), and
    // whether only the exact reply "SUCCESS" means released (shown as "释放成功").
    QString emptyReleaseMessage;
    bool releaseNeedsSuccess = false;
    // Whether the window leaves the holding state (controls free, time-out off) before it asks for
    // the release; then a release that gets no answer keeps the number, but no longer held. Every
    // window stops the number's polls before it asks.
    bool releaseLeavesHoldingFirst = false;

    // Every control a held number disables.
    QStringList lockedControls;
    // The related window's button: its name, text and the title of the window it asks for.
    QString relatedButtonName;
    QString relatedButtonText;
    QString relatedWindowTitle;
};

// The channels, each given once.
namespace channels {
const ChannelSpec& channel2();
const ChannelSpec& channel3();
const ChannelSpec& channel4();
const ChannelSpec& channel6();
const ChannelSpec& channel2Exclusive();
const ChannelSpec& foreignNumbers();  // "国外号"
const ChannelSpec& domesticNumbers(); // "国内号"
// The channel of a window title; null for a title no channel window has.
const ChannelSpec* byTitle(const QString& title);

// The 31 provinces in the order the channel lists show them, with their GB/T 2260 codes.
const QList<QPair<QString, QString>>& provinceCodes();

// A designated number with the dialling code its card type needs put in front, when it does not
// begin with it already.
QString withDiallingCode(const ChannelSpec& spec, const QString& cardType, const QString& number);
} // namespace channels

// The values a poll or release sends: what the window holds.
struct ChannelHeld {
    QString projectId;
    QString pollProjectId;
    QString number;
    QString orderId;
    QString keyword;
};

// The requests of a channel. `codes` holds the code of each option of the channel, in its order;
// `project` is the project id, or the keyword of a keyword channel.
namespace channelCalls {
ServiceCall notice(const ChannelSpec& spec);
ServiceCall search(const ChannelSpec& spec, const QString& keyword);
ServiceCall exclusiveList(const ChannelSpec& spec, const QString& projectId);
// The choices the channel supplies for an option ("/jmss/"): no credentials.
ServiceCall suppliedChoices(const ChannelSpec& spec, const ChannelOption& option);
ServiceCall take(const ChannelSpec& spec, const QString& project, const QStringList& codes,
                 ChannelMode mode = ChannelMode::Ordinary);
ServiceCall designated(const ChannelSpec& spec, const QString& project, const QStringList& codes, const QString& number,
                       ChannelMode mode = ChannelMode::Ordinary);
ServiceCall poll(const ChannelSpec& spec, const ChannelHeld& held);
ServiceCall release(const ChannelSpec& spec, const ChannelHeld& held);
} // namespace channelCalls

// Replies of the channels.
namespace channelReplies {
// The channel operations succeed when the reply contains "获取成功".
bool succeeded(const QString& reply);

// A successful take or designated reply read by the channel's form. Nothing for a refusal and
// for a success that names no number (a window then shows the reply and stays idle).
struct Taken {
    QString pollProjectId;
    QString number;
    QString orderId;
};
std::optional<Taken> taken(TakeReplyForm form, const QString& reply);

// Whether a poll reply carries the SMS for that number.
bool pollReceived(PollSuccess form, const QString& reply, const QString& number);

// A poll reply as the status box shows it: with "[" date-time "]" behind it where the channel
// stamps it.
QString shownPollReply(PollStamp stamp, bool received, const QString& reply, const QDateTime& now);

// Whether a release reply means the number was released.
bool released(bool needsSuccess, const QString& reply);

// The items of a records reply: every piece between "</br>" (empty ones too) when the reply holds
// one; nothing otherwise.
QStringList recordItems(const QString& reply);

// The items of a channel 4 exclusive list: the non-empty pieces between "</br>" of a reply that
// names the sharer ("共享商UID"); nothing for any other reply.
std::optional<QStringList> sharedExclusiveItems(const QString& reply);
} // namespace channelReplies

} // namespace lanque
