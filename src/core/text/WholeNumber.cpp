/*
 * Reads the leading integer of a text in one pass, holding the value in 64 bits and capping it as
 * it grows so that a digit run of any length cannot overflow.
 */
#include "WholeNumber.h"

#include <limits>

namespace lanque {

int wholeNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // One above the int maximum, because the int minimum has that magnitude: "-2147483648" stays
    // exact, while "3000000000" stops at 2147483648 and the return below lowers it to 2147483647.
    constexpr qint64 limit = static_cast<qint64>(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = std::min(limit, value * 10 + (c.unicode() - '0'));
    }
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

} // namespace lanque
