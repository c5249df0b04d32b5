#pragma once
#include <QDateTime>
#include <QString>

namespace lanque {

// The client's date-time text: 2026年3月5日14时7分9秒. Numbers carry no leading zeros; the text
// ends after "分" when the seconds are 0, after "时" when minutes and seconds are 0, and after
// "日" at midnight.
QString dateTimeText(const QDateTime& when);

// The reverse, for the times the pollers read back. Accepts every shortened form above; an
// invalid QDateTime for a text that is not such a date-time.
QDateTime parseDateTimeText(const QString& text);

} // namespace lanque
