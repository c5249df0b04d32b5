#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lanque {

// One docking of "/yh_zs_lb/" (the user's own) or "/yh_zs_gk_lb/" (the public ones). The replies
// are records separated by "#c+" with fields separated by "#c-", counted from 1: state, docking
// code, project name, price, (unused), cards supplied, three more unused fields. The service keeps
// the spaces of the fields, and so do we.
struct DockingRecord {
    // The service sends nine fields; a shorter record is not a docking.
    static constexpr int FieldCount = 9;

    QString state;
    QString code;
    QString projectName;
    QString price;
    QString cards;

    // A record text of at least nine fields, else nothing.
    static std::optional<DockingRecord> parse(const QString& recordText);
};

namespace docking {

inline const QString Paused = QStringLiteral("暂停");
inline const QString Normal = QStringLiteral("正常");
inline const QString ReceiveType = QStringLiteral("收短信");
inline const QString SendType = QStringLiteral("发短信");
// A public project name holding this marks a sending project; the list shows the name before it.
inline const QString SendingMark = QStringLiteral("(发送");

// The columns of both lists: 对接码, 项目名称, 价格, 类型, 状态 (hidden in the public list), 供卡数量.
constexpr int CodeColumn = 0;
constexpr int NameColumn = 1;
constexpr int StateColumn = 4;

// Without a keyword the public list stops at this many rows.
constexpr int PublicRowLimit = 50;

// The records of a docking reply, in reply order (texts, not yet split into fields).
QStringList recordTexts(const QString& reply);

// The row of the own list: the type is always "收短信".
QStringList ownRow(const DockingRecord& record);
// The row of the public list: a name holding "(发送" is a sending project, shown cut before it.
QStringList publicRow(const DockingRecord& record);

// The own list of a reply: every record of nine fields or more, in reply order.
QList<QStringList> ownRows(const QString& reply);

// The public list of a reply. With a keyword, the records whose whole text contains it (case
// counts) and that have nine fields; without one, the records of nine fields up to the limit.
QList<QStringList> publicRows(const QString& reply, const QString& keyword);

// The join box, delete and restore take a code only when it is longer than 12 GBK bytes.
bool codeAccepted(const QString& code);

// The keyword find over a column of a list: the first row from `from` in the direction `step`
// (+1 down, -1 up) whose text contains the keyword, case ignored; no wrapping. -1 when none is.
int findRow(const QStringList& column, const QString& keyword, int from, int step);

} // namespace docking
} // namespace lanque
