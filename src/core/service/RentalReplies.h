#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace lanque::rentalReplies {

// The list replies of rental and its records: records separated by "<br/>", fields by "|"
// (counted from 1). A reply without "<br/>" holds no records (it is a message of the service); a
// piece without "|" is no record. A record that lacks a field a list shows gives an empty cell.

// Whether the reply is a list of records at all.
bool isRecordList(const QString& reply);

// "/zyhm/": the items of the rented-number list, "[" country "]" number, for every number that
// has not expired (field 4 is not "已到期"). A reply without "<br/>" is the single item, so that
// the service's message shows in the list.
QStringList rentedNumberItems(const QString& reply);

// "/syzyhm/" and "/cxdxjl/": number, SMS text, time (fields 2, 3, 4), when field 2 is not empty.
QList<QStringList> smsRows(const QString& reply);

// "/cxzyhm/": "[" duration name "]" description (fields 2 and 4) of every record.
QStringList durationItems(const QString& reply);

// "/zyhm/" as the rental records list it: country, number, expiry (fields 2, 3, 4), when the
// number (field 3) is not empty; expired numbers too.
QList<QStringList> rentalRecordRows(const QString& reply);

// "/cxzdxfjl/": account, country, number, period, time (fields 2, 4, 5, 6, 7), when field 2 is
// not empty.
QList<QStringList> renewalRows(const QString& reply);

// "/cxsqjl/": order, country, months, count, amount, state, time (fields 2, 4, 5, 6, 7, 8, 9),
// when field 2 is not empty.
QList<QStringList> applicationRows(const QString& reply);

// The number of a listed item: the text after its first "]"; the whole text when it has none.
QString itemNumber(const QString& item);
// Whether an item names a number at all (holds a "]").
bool namesNumber(const QString& item);
// The duration name of a duration item: the text between the first "[" and the next "]".
QString durationName(const QString& item);
// Whether a duration item came from the duration list (holds a "[").
bool isDurationItem(const QString& item);

// The count box of the rent dialog: "+" adds one (an empty box counts as 0), "-" takes one away
// unless the count is 0 (an empty box becomes "0"). The count is shown as a plain number.
QString countUp(const QString& count);
QString countDown(const QString& count);

// What the user is shown of a reply: the reply, or for an empty one (the service did not answer)
// a message saying so.
QString answerText(const QString& reply);

// "/sq_dx/": the application went to review when the reply is exactly "审核中".
bool applicationUnderReview(const QString& reply);
// The reply as shown: a receiving-project reply with every "</br>" as a line break; a
// sending-project reply as it came.
QString applicationMessage(const QString& reply, bool receiving);

} // namespace lanque::rentalReplies
