/*
 * Parses strict JSON text into a tree and turns failures into a filled ScriptError. readJson first
 * scans the raw text for excessive nesting, then runs the parser, and both kinds of failure go
 * through describe, which works out line, column and line text from a byte position. nestingDepth
 * and fitsBelow apply the same limit to trees that are already built.
 */
#include "JsonReader.h"

#include <QRegularExpression>

#include <algorithm>

namespace lanque::json {
namespace {

// Brackets inside strings do not count, hence the tracking of quotes and escapes: in "a\"[" the
// escaped quote does not end the string.
bool nestingTooDeep(const std::string& text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Level 512 still passes, level 513 stops the scan.
            if (++depth > MaxNesting)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

void describe(ScriptError& error, const std::string& utf8, std::size_t byte, int id, const QString& what)
{
    // `byte` is the 1-based position of the last character the reader took.
    const std::size_t at = std::min(byte > 0 ? byte - 1 : 0, utf8.size());
    // At position 0 there is nothing to search, and `at - 1` would wrap around.
    const std::size_t lineStart = at == 0 ? 0 : utf8.rfind('\n', at - 1) + 1; // npos + 1 == 0
    std::size_t lineEnd = utf8.find('\n', lineStart);
    if (lineEnd == std::string::npos)
        lineEnd = utf8.size();
    error.Number = id;
    error.Source = QStringLiteral("JSON");
    error.Description = what;
    error.Line = 1 + static_cast<int>(std::count(utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    // The column counts UTF-16 units, not bytes: a Chinese character before the position adds one,
    // not three.
    error.Column =
        1 + static_cast<int>(QString::fromUtf8(utf8.data() + lineStart, static_cast<qsizetype>(at - lineStart)).size());
    error.Text = QString::fromUtf8(utf8.data() + lineStart, static_cast<qsizetype>(lineEnd - lineStart));
}

// The reader's message without its prefixes ("[json.exception.parse_error.101] parse error at
// line 3, column 0: "); the line and column are reported on their own.
QString readerMessage(const char* what)
{
    static const QRegularExpression prefix(
        QStringLiteral("^\\[[^\\]]*\\]\\s*(parse error( at line \\d+, column \\d+)?: )?"));
    return QString::fromUtf8(what).remove(prefix);
}

} // namespace

int nestingDepth(const Value& value)
{
    // For [[1],{}] both inner values give 1, so the result is 2.
    if (!value.is_structured())
        return 0;
    int deepest = 0;
    for (const Value& inner : value)
        deepest = std::max(deepest, nestingDepth(inner));
    return deepest + 1;
}

bool fitsBelow(qsizetype levels, const Value& value)
{
    // At 510 levels a value of depth 2 fits, one of depth 3 does not.
    return levels + nestingDepth(value) <= MaxNesting;
}

std::optional<Value> readJson(const QString& text, ScriptError* error)
{
    // The parser's byte positions refer to this UTF-8 copy, so describe must be given the same
    // text.
    const std::string utf8 = text.toStdString();
    if (nestingTooDeep(utf8)) {
        if (error)
            describe(*error, utf8, 0, 0, QStringLiteral("nesting too deep"));
        return std::nullopt;
    }
    try {
        // parse_error derives from exception and must be caught first; only it carries a byte
        // position. Other failures, such as a number out of range, are placed at the start of the
        // text.
        return Value::parse(utf8);
    } catch (const Value::parse_error& e) {
        if (error)
            describe(*error, utf8, e.byte, e.id, readerMessage(e.what()));
    } catch (const Value::exception& e) {
        if (error)
            describe(*error, utf8, 0, e.id, readerMessage(e.what()));
    }
    return std::nullopt;
}

} // namespace lanque::json
