#include "CatalogueRecord.h"

#include "core/text/Text.h"

namespace lanque {

namespace {
const QString RecordMarker = QStringLiteral("#c+");
const QString FieldMarker = QStringLiteral("#c-");
const QString SendingKind = QStringLiteral("发短信");
const QString ReceivingKind = QStringLiteral("短信");
} // namespace

QString CatalogueRecord::field(int n) const
{
    if (n < 1 || n > fieldCount())
        return {};
    return m_fields.at(n - 1);
}

bool CatalogueRecord::isSending() const
{
    return kind().contains(SendingKind);
}

QList<CatalogueRecord> parseCatalogueReply(const QString& reply)
{
    QList<CatalogueRecord> records;
    for (const QString& text : splitRecords(removeBlanks(reply), RecordMarker))
        records.append(CatalogueRecord(text.split(FieldMarker)));
    return records;
}

std::optional<QStringList> catalogueRow(const CatalogueRecord& record)
{
    if (record.fieldCount() < 6)
        return std::nullopt;
    return QStringList{record.id(), record.name(), record.price(),
                       record.kind() == ReceivingKind ? QStringLiteral("收短信") : SendingKind,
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
