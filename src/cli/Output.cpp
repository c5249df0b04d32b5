/*
 * Formats results and messages as single lines of UTF-8 and writes them to stdout or stderr. Plain
 * fields and messages pass through withoutControls first, while JSON lines rely on Qt's string
 * escaping instead.
 */
#include "cli/Output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <cstdio>

namespace lanque::cli {

namespace {
// Tab and line feed count as controls too, so a plain field cannot add a column or a line: "a",
// tab, "b" becomes "ab".
bool isControl(char32_t c)
{
    // C0, DEL and C1, and the marks that reorder what follows them on screen.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x2028 || c == 0x2029;
}

QString jsonString(const QString& text)
{
    // Qt's own escaping, taken from a one-element array.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Cuts off the array's brackets: the five bytes ["a"] leave the three bytes "a", quotes
    // included.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

void write(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // Flushed per line, so a reader on a pipe gets a code when it arrives, not when the buffer
    // fills.
    std::fflush(stream);
}
} // namespace

QString withoutControls(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (!isControl(c))
            kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

QString jsonLine(const JsonMembers& members)
{
    // Joined by hand because a QJsonObject would sort the members by name.
    QStringList parts;
    for (const auto& [name, value] : members)
        parts << jsonString(name) + QLatin1Char(':') + jsonString(value);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

void Output::result(const QStringList& plain, const JsonMembers& members) const
{
    if (m_json) {
        write(stdout, jsonLine(members));
        return;
    }
    QStringList fields;
    for (const QString& field : plain)
        fields << withoutControls(field);
    write(stdout, fields.join(QLatin1Char('\t')));
}

void Output::message(const QString& text)
{
    write(stderr, withoutControls(text));
}

} // namespace lanque::cli
