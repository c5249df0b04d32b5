/*
 * Converts between QDateTime and OLE day numbers, where the whole part carries the sign and the
 * fraction is the time of day counted forward on either side of the origin.
 */
#include "FieldBytes.h"

#include <cmath>

namespace lanque::fieldBytes {
namespace {

constexpr double MsPerDay = 86400000.0;
// The OLE date range: 0100-01-01 to 9999-12-31.
constexpr double FirstDay = -657434.0;
constexpr double LastDay = 2958466.0;

QDate origin()
{
    return QDate(1899, 12, 30);
}

} // namespace

double oleDateFromDateTime(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    const double days = static_cast<double>(origin().daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / MsPerDay;
    // Before the origin the fraction is subtracted: 1899-12-28 18:00 has days = -2 and fraction =
    // 0.75, giving -2.75.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime dateTimeFromOleDate(double days)
{
    // The extra day at the lower end admits times on the first day, such as -657434.75 for 18:00.
    // The year check below still rejects -657435 itself and a last-day value that rounds up into
    // year 10000.
    if (!std::isfinite(days) || days < FirstDay - 1 || days >= LastDay)
        return {};
    const double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * MsPerDay);
    QDate date = origin().addDays(static_cast<qint64>(whole));
    if (ms >= static_cast<qint64>(MsPerDay)) { // rounded up to the next midnight
        date = date.addDays(1);
        ms = 0;
    }
    if (date.year() < 100 || date.year() > 9999)
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace lanque::fieldBytes
