/*
 * Converts between amount text and whole cents in integer arithmetic only, so no amount is rounded
 * through floating point.
 */
#include "Money.h"

#include <QStringList>

namespace lanque::service {

std::optional<qint64> parseCents(const QString& text)
{
    // Splitting keeps empty parts, so parts[0] exists even for empty text, and ".5" fails on it.
    // The limit of 12 digits keeps the product with 100 inside qint64.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > 2 || parts[0].isEmpty() || parts[0].size() > 12)
        return std::nullopt;
    const auto allDigits = [](const QString& s) {
        for (const QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!allDigits(parts[0]))
        return std::nullopt;
    qint64 cents = parts[0].toLongLong() * 100;
    if (parts.size() == 2) {
        const QString& fraction = parts[1];
        if (fraction.isEmpty() || fraction.size() > 2 || !allDigits(fraction))
            return std::nullopt;
        // One digit means tenths: "12.5" gives 1200 + 5 * 10 = 1250, "12.05" gives 1205.
        cents += fraction.size() == 1 ? fraction.toLongLong() * 10 : fraction.toLongLong();
    }
    return cents;
}

QString formatCents(qint64 cents)
{
    const bool negative = cents < 0;
    const qint64 magnitude = negative ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace lanque::service
