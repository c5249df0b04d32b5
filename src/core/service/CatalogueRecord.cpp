#include "CatalogueRecord.h"

#include "core/text/Text.h"

namespace lanque {

namespace {
const QString recordMarker = QStringLiteral("#c+");
const QString fieldMarker = QStringLiteral("#c-");
const QString sendingKind = QStringLiteral("发短信");
const QString receivingKind = QStringLiteral("短信");
} // namespace

QString CatalogueRecord::field(int n) const
{
    if (n < 1 || n > fieldCount())
        return {};
    return m_fields.at(n - 1);
}

bool CatalogueRecord::isSending() const
{
    return kind().contains(sendingKind);
}

QList<CatalogueRecord> parseCatalogueReply(const QString& reply)
{
    QList<CatalogueRecord> records;
    for (const QString& text : splitRecords(removeBlanks(reply), recordMarker))
        records.append(CatalogueRecord(text.split(fieldMarker)));
    return records;
}

std::optional<QStringList> catalogueRow(const CatalogueRecord& record)
{
    if (record.fieldCount() < 6)
        return std::nullopt;
    return QStringList{record.id(), record.name(), record.price(),
                       record.kind() == receivingKind ? QStringLiteral("收短信") : sendingKind,
                       record.field(6) == QLatin1String("1") ? QStringLiteral("√") : QString()};
}

QList<QStringList> catalogueRows(const QString& reply)
{
    QList<QStringList> rows;
    for (const CatalogueRecord& record : parseCatalogueReply(reply))
        if (const auto row = catalogueRow(record))
            rows.append(*row);
    return rows;
}

} // namespace lanque
