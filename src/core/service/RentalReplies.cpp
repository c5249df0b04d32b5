/*
 * Turns the text replies about rented numbers into list items and table rows, and reads a chosen
 * item back into its parts. A reply is split into records by records(), and rows() then drops the
 * records whose key field is empty and picks the columns in the order asked for. The item
 * functions form a pair: an item is built as "[" name "]" text, and itemNumber() and
 * durationName() undo that, so a change of the brackets must be made on both sides. The code keeps
 * no state between calls.
 */
#include "core/service/RentalReplies.h"

#include "core/text/Text.h"
#include "core/text/WholeNumber.h"

#include <limits>

namespace lanque::rentalReplies {

namespace {
// This marker and the next differ only in where the slash stands, and they are not
// interchangeable: this one separates records, the other marks a line break inside a message.
const QString RecordMarker = QStringLiteral("<br/>");
const QString ItemMarker = QStringLiteral("</br>");
const QString Bar = QStringLiteral("|");
const QString Expired = QStringLiteral("已到期");
const QString UnderReview = QStringLiteral("审核中");
const QString NoAnswer = QStringLiteral("服务器未响应，请稍后再试");

// The records of a list reply, each split into its fields; none for a reply without "<br/>".
QList<Fields> records(const QString& reply)
{
    QList<Fields> found;
    if (!isRecordList(reply))
        return found;
    // A piece without a bar is dropped here, such as the empty rest after a closing "<br/>", so it
    // gives no blank row.
    for (const QString& piece : splitRecords(reply, RecordMarker))
        if (piece.contains(Bar))
            found.append(Fields(piece, Bar));
    return found;
}

// The fields named (1-based) of every record whose field `keyField` is not empty.
QList<QStringList> rows(const QString& reply, int keyField, const QList<int>& shownFields)
{
    QList<QStringList> found;
    for (const Fields& fields : records(reply)) {
        // Only the key field decides whether a record is kept; another empty field still shows as
        // an empty cell.
        if (fields.at(keyField).isEmpty())
            continue;
        QStringList row;
        for (const int n : shownFields)
            row << fields.at(n);
        found.append(row);
    }
    return found;
}
} // namespace

bool isRecordList(const QString& reply)
{
    return reply.contains(RecordMarker, Qt::CaseSensitive);
}

QStringList rentedNumberItems(const QString& reply)
{
    if (!isRecordList(reply))
        return {reply};
    QStringList items;
    // Field 1 is not shown: "7|A|170|B" becomes "[A]170".
    for (const Fields& fields : records(reply))
        if (fields.at(4) != Expired)
            items << QLatin1Char('[') + fields.at(2) + QLatin1Char(']') + fields.at(3);
    return items;
}

QList<QStringList> smsRows(const QString& reply)
{
    return rows(reply, 2, {2, 3, 4});
}

QStringList durationItems(const QString& reply)
{
    QStringList items;
    for (const Fields& fields : records(reply))
        items << QLatin1Char('[') + fields.at(2) + QLatin1Char(']') + fields.at(4);
    return items;
}

QList<QStringList> rentalRecordRows(const QString& reply)
{
    return rows(reply, 3, {2, 3, 4});
}

QList<QStringList> renewalRows(const QString& reply)
{
    return rows(reply, 2, {2, 4, 5, 6, 7});
}

QList<QStringList> applicationRows(const QString& reply)
{
    return rows(reply, 2, {2, 4, 5, 6, 7, 8, 9});
}

QString itemNumber(const QString& item)
{
    // For "[A]170" the bracket is at index 2 and the text from index 3, "170", is returned.
    const qsizetype bracket = item.indexOf(QLatin1Char(']'));
    return bracket < 0 ? item : item.mid(bracket + 1);
}

bool namesNumber(const QString& item)
{
    // This tells a number from a service message that rentedNumberItems() passed through as an
    // item, as long as the message holds no "]" itself.
    return item.contains(QLatin1Char(']'));
}

QString durationName(const QString& item)
{
    return textBetween(item, QStringLiteral("["), QStringLiteral("]"));
}

bool isDurationItem(const QString& item)
{
    return item.contains(QLatin1Char('['));
}

QString countUp(const QString& count)
{
    const int value = wholeNumber(count);
    // At the largest int the count stays as it is, because adding one would overflow.
    return QString::number(value < std::numeric_limits<int>::max() ? value + 1 : value);
}

QString countDown(const QString& count)
{
    const int value = wholeNumber(count);
    return QString::number(value > 0 ? value - 1 : 0);
}

QString answerText(const QString& reply)
{
    return reply.isEmpty() ? NoAnswer : reply;
}

bool applicationUnderReview(const QString& reply)
{
    return reply == UnderReview;
}

QString applicationMessage(const QString& reply, bool receiving)
{
    if (!receiving)
        return reply;
    // replace() changes the string in place, so it works on a copy of the const reply.
    return QString(reply).replace(ItemMarker, QStringLiteral("\r\n"));
}

} // namespace lanque::rentalReplies
