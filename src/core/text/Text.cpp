/*
 * Cuts service replies into pieces by markers and separators and cleans them for display, working
 * on copies with no shared state, so a missing piece and an empty one both come back as an empty
 * string.
 */
#include "Text.h"

namespace lanque {

namespace {
QString withQuotes(QString marker)
{
    return marker.replace(QStringLiteral("#引号"), QStringLiteral("\""));
}
} // namespace

QString textBetween(const QString& text, const QString& startMarker, const QString& endMarker)
{
    const QString start = withQuotes(startMarker);
    const QString end = withQuotes(endMarker);
    const qsizetype s = text.indexOf(start, 0, Qt::CaseSensitive);
    if (s < 0)
        return {};
    // The end marker is searched only behind the start marker, so both may be the same text:
    // "a|b|c" with "|" twice gives from = 2, e = 3 and the result "b".
    const qsizetype from = s + start.size();
    const qsizetype e = text.indexOf(end, from, Qt::CaseSensitive);
    if (e < 0)
        return {};
    return text.mid(from, e - from);
}

Fields::Fields(const QString& text, const QString& separator) : m_parts(text.split(separator)) {}

QString Fields::at(int n) const
{
    // Since split() keeps empty parts, "0||x" has count 3, with at(2) empty and at(3) "x"; at(0)
    // and at(4) are empty too.
    if (n < 1 || n > count())
        return {};
    return m_parts.at(n - 1);
}

QStringList splitRecords(const QString& text, const QString& marker)
{
    return text.split(marker);
}

QString removeBlanks(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString refusalText(const QString& reply)
{
    QString out = reply;
    out.remove(QStringLiteral("0|"));
    return out;
}

bool replySucceeded(const QString& reply)
{
    return reply.contains(QStringLiteral("成功"));
}

QString trimmedText(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    // For a text of blanks alone b reaches e, the second loop does not run and mid() gets length
    // 0.
    while (b < e && blank(text.at(b)))
        ++b;
    while (e > b && blank(text.at(e - 1)))
        --e;
    return text.mid(b, e - b);
}

QString shownText(const QString& text, int limit)
{
    if (text.size() <= limit)
        return text;
    return text.left(limit) + QStringLiteral("…");
}

} // namespace lanque
