#pragma once
#include <QString>

#include <optional>

namespace lanque::service {

// Amounts are whole cents inside the service and texts with two decimals on the wire ("12.50").

// "12.5", "12.50", "3" -> cents; empty for anything else (signs, more than two decimals, junk).
std::optional<qint64> parseCents(const QString& text);

// 1250 -> "12.50"; negative amounts keep their sign.
QString formatCents(qint64 cents);

} // namespace lanque::service
