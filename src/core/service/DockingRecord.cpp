/*
 * Turns docking replies into table rows. A reply is cut into record texts, each text is parsed
 * into a DockingRecord, and one row builder orders its cells to match the column constants. The
 * own and the public list share the parser but differ in how they read the project name, filter
 * and limit. The remaining helpers check a code before use and search a finished column.
 */
#include "DockingRecord.h"

#include "core/text/Gbk.h"
#include "core/text/Text.h"

namespace lanque {

namespace {
const QString RecordSeparator = QStringLiteral("#c+");
const QString FieldSeparator = QStringLiteral("#c-");
constexpr int ShortestCodeBytes = 13;
} // namespace

std::optional<DockingRecord> DockingRecord::parse(const QString& recordText)
{
    const Fields fields(recordText, FieldSeparator);
    if (fields.count() < FieldCount)
        return std::nullopt;
    // Aggregate order: the values fill state, code, projectName, price and cards in turn, so
    // reordering the members would silently swap them. Field 5 is skipped.
    return DockingRecord{fields.at(1), fields.at(2), fields.at(3), fields.at(4), fields.at(6)};
}

namespace docking {

QStringList recordTexts(const QString& reply)
{
    return splitRecords(reply, RecordSeparator);
}

QStringList ownRow(const DockingRecord& record)
{
    return {record.code, record.projectName, record.price, ReceiveType, record.state, record.cards};
}

QStringList publicRow(const DockingRecord& record)
{
    const qsizetype mark = record.projectName.indexOf(SendingMark);
    // A mark at position 0 still counts as sending and leaves an empty name.
    const bool sending = mark >= 0;
    return {record.code,  sending ? record.projectName.left(mark) : record.projectName,
            record.price, sending ? SendType : ReceiveType,
            record.state, record.cards};
}

QList<QStringList> ownRows(const QString& reply)
{
    QList<QStringList> rows;
    for (const QString& text : recordTexts(reply))
        if (const auto record = DockingRecord::parse(text))
            rows.append(ownRow(*record));
    return rows;
}

QList<QStringList> publicRows(const QString& reply, const QString& keyword)
{
    QList<QStringList> rows;
    for (const QString& text : recordTexts(reply)) {
        if (!keyword.isEmpty() && !text.contains(keyword, Qt::CaseSensitive))
            continue;
        if (const auto record = DockingRecord::parse(text))
            rows.append(publicRow(*record));
        // Counts rows kept, not records read, so short records don't use up the limit; a keyword
        // search has no limit.
        if (keyword.isEmpty() && rows.size() >= PublicRowLimit)
            break;
    }
    return rows;
}

bool codeAccepted(const QString& code)
{
    return gbkLength(code) >= ShortestCodeBytes;
}

int findRow(const QStringList& column, const QString& keyword, int from, int step)
{
    // A step of 0 would test the same row forever.
    if (step == 0)
        return -1;
    for (int row = from; row >= 0 && row < column.size(); row += step)
        if (column[row].contains(keyword, Qt::CaseInsensitive))
            return row;
    return -1;
}

} // namespace docking
} // namespace lanque
