#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lanque {

// One project of a catalogue reply ("/liebiao_xm/") or a favourites reply ("/xiangmu_ysc/").
// Fields counted from 1: id, name, price, (unused), kind ("短信" receiving, a text holding
// "发短信" sending), favourite flag ("1").
class CatalogueRecord {
  public:
    explicit CatalogueRecord(QStringList fields = {}) : m_fields(std::move(fields)) {}

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    // Field n (1-based); "" for a field the record does not have.
    QString field(int n) const;
    QString id() const { return field(1); }
    QString name() const { return field(2); }
    QString price() const { return field(3); }
    QString kind() const { return field(5); }
    bool isSending() const;

  private:
    QStringList m_fields;
};

// The service sends projects as records separated by "#c+" with fields separated by "#c-". Every
// blank is removed from the whole reply first, so names lose their inner blanks too, and a
// message of the service that is not in this form never yields a usable record.
QList<CatalogueRecord> parseCatalogueReply(const QString& reply);

// The five cells of the catalogue list for a record of at least six fields: id, name, price,
// "收短信" when the kind is exactly "短信" (else "发短信"), "√" when the favourite flag is exactly
// "1" (else ""). Nothing for a shorter record.
std::optional<QStringList> catalogueRow(const CatalogueRecord& record);

// The rows of a whole reply, in reply order, shorter records skipped.
QList<QStringList> catalogueRows(const QString& reply);

} // namespace lanque
