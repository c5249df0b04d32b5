/*
 * Writes a date and time as Chinese text and reads it back, leaving out the trailing units that
 * are zero.
 */
#include "DateTimeText.h"

#include <QRegularExpression>

namespace lanque {

QString dateTimeText(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    QString out = QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
    // A zero unit is left out only when all smaller ones are zero too: 8:00:00 ends at "8时", but
    // 8:00:05 gives "8时0分5秒".
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return out;
    out += QStringLiteral("%1时").arg(t.hour());
    if (t.minute() == 0 && t.second() == 0)
        return out;
    out += QStringLiteral("%1分").arg(t.minute());
    if (t.second() == 0)
        return out;
    out += QStringLiteral("%1秒").arg(t.second());
    return out;
}

QDateTime parseDateTimeText(const QString& text)
{
    // The optional groups are nested, so minutes need hours and seconds need minutes.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日(?:(\\d{1,2})时(?:(\\d{1,2})分(?:(\\d{1,2})秒)?)?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    // A unit left out of the text counts as 0, so a date alone means midnight.
    auto number = [&m](int i) { return m.captured(i).isEmpty() ? 0 : m.captured(i).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // The pattern checks only digit counts; this turns down values such as month 13 or hour 24.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace lanque
