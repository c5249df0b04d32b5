/*
 * Turns the record-list replies into table rows and the referral reply into a summary line. The
 * four row functions differ only in separators, field threshold and chosen fields, and pass these
 * to numberedRows, which filters, numbers and fills the rows. Channel SMS are plain lines and
 * bypass it.
 */
#include "RecordReplies.h"

#include "core/text/Text.h"

#include <algorithm>

namespace lanque::records {

namespace {
const QString HashRecords = QStringLiteral("#c+");
const QString HashFields = QStringLiteral("#c-");
const QString Bar = QStringLiteral("|");
const QString Comma = QStringLiteral(",");
const QString ChannelLineMarker = QStringLiteral("</tf>");

// Rows of the records that have more than `minFieldsExclusive` fields: the row number, then the
// fields named (1-based), "" for a field the record lacks.
QList<QStringList> numberedRows(const QStringList& records, const QString& fieldSeparator, int minFieldsExclusive,
                                const QList<int>& shownFields)
{
    QList<QStringList> rows;
    for (const QString& text : records) {
        const Fields fields(text, fieldSeparator);
        // The bound is exclusive: with 5, a record needs six fields even if only five are shown.
        if (fields.count() <= minFieldsExclusive)
            continue;
        // Numbered by rows kept, so a skipped record leaves no gap.
        QStringList row{QString::number(rows.size() + 1)};
        for (const int n : shownFields)
            row << fields.at(n);
        rows.append(row);
    }
    return rows;
}
} // namespace

QList<QStringList> withdrawalRows(const QString& reply)
{
    return numberedRows(splitRecords(reply, Comma), Bar, 5, {1, 2, 3, 4, 5});
}

QList<QStringList> referralRows(const QString& reply)
{
    return numberedRows(splitRecords(reply, HashRecords), HashFields, 2, {1, 2, 3, 4});
}

QList<QStringList> rechargeRows(const QString& reply)
{
    QStringList records = splitRecords(reply, Bar);
    // Reversed before numbering, so the reply's last record becomes row 1.
    std::reverse(records.begin(), records.end());
    // Field 3 is not shown. A record of four fields passes and gets an empty result cell.
    return numberedRows(records, Comma, 3, {1, 2, 4, 5});
}

QList<QStringList> smsRows(const QString& reply)
{
    return numberedRows(splitRecords(reply, HashRecords), HashFields, 5, {1, 2, 3, 4, 5, 6, 7});
}

QStringList channelSmsLines(const QString& reply)
{
    if (!reply.contains(ChannelLineMarker, Qt::CaseSensitive))
        return {reply};
    return reply.split(ChannelLineMarker, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

ReferralSummary referralSummary(const QString& reply, const QString& userName)
{
    // Without a bar the reply is a message, shown as the whole line with no explanation.
    if (!reply.contains(Bar))
        return {reply, std::nullopt};
    const Fields fields(reply, Bar);
    ReferralSummary summary;
    summary.line = QStringLiteral("账号:") + userName + QStringLiteral(" | 等级:lv") + fields.at(1) +
                   QStringLiteral("| 可提现余额:") + fields.at(2) + QStringLiteral("元 | 累计邀请人数:") +
                   fields.at(3) + QStringLiteral("人 | 累计奖励分成:") + fields.at(4) + QStringLiteral("元 |");
    // A fifth field that is present but empty sets an empty explanation, which differs from
    // leaving it unset.
    if (fields.count() >= 5)
        summary.explanation = fields.at(5);
    return summary;
}

} // namespace lanque::records
