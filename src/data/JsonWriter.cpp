/*
 * Prints tree values in two forms: compact JSON through stringify, and the script language's
 * toString form through plainText. Both walk the tree recursively and share numberText for
 * numbers, numberOf to bring the stored number types to a double, and textOf for strings. They
 * differ in how they treat containers, quoting and nulls inside arrays.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lanque::json {
namespace {

bool needsUnicodeEscape(char16_t c)
{
    // Surrogates are not in the list, so characters outside the basic plane pass through unchanged
    // as their two units.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) || c == 0x70F ||
           c == 0x17B4 || c == 0x17B5 || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || c >= 0xFFF0;
}

void appendQuoted(QString& out, const QString& text)
{
    out.append(u'"');
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        // `continue` goes on with the next character of the loop and so skips the general escape
        // below the switch.
        switch (c) {
        case u'"':
            out.append(u"\\\"");
            continue;
        case u'\\':
            out.append(u"\\\\");
            continue;
        case u'\b':
            out.append(u"\\b");
            continue;
        case u'\t':
            out.append(u"\\t");
            continue;
        case u'\n':
            out.append(u"\\n");
            continue;
        case u'\f':
            out.append(u"\\f");
            continue;
        case u'\r':
            out.append(u"\\r");
            continue;
        default:
            break;
        }
        if (needsUnicodeEscape(c))
            out.append(u"\\u").append(QString::number(c, 16).rightJustified(4, u'0'));
        else
            out.append(qc);
    }
    out.append(u'"');
}

// Appends to one shared string at every level, so nested values need no temporary texts.
void write(QString& out, const Value& value)
{
    switch (value.type()) {
    case Value::value_t::object: {
        out.append(u'{');
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out.append(u',');
            first = false;
            appendQuoted(out, QString::fromStdString(it.key()));
            out.append(u':');
            write(out, it.value());
        }
        out.append(u'}');
        return;
    }
    case Value::value_t::array: {
        out.append(u'[');
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0)
                out.append(u',');
            write(out, value[i]);
        }
        out.append(u']');
        return;
    }
    case Value::value_t::string:
        appendQuoted(out, textOf(value));
        return;
    case Value::value_t::boolean:
        out.append(value.get<bool>() ? u"true" : u"false");
        return;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: {
        // Integers go through double as well, as in the script language: 9007199254740993 prints
        // as 9007199254740992.
        const double d = numberOf(value);
        out.append(std::isfinite(d) ? numberText(d) : QStringLiteral("null"));
        return;
    }
    default:
        out.append(u"null");
        return;
    }
}

} // namespace

QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Negative zero compares equal to 0 and also prints as "0", without a sign.
    if (value == 0)
        return QStringLiteral("0");

    // Shortest round-trip digits in scientific form: "-d.ddde+XX".
    char buffer[64];
    // to_chars writes no terminating NUL; result.ptr marks the end. The shortest form of a double
    // takes at most 24 characters, so the buffer suffices.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string sci(buffer, result.ptr);
    const std::size_t e = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (sci[i] != '.')
            digits.push_back(sci[i]);
    const int k = static_cast<int>(digits.size());
    // 1.5 arrives as "1.5e+00", which gives digits "15", k = 2 and n = 1. atoi reads the exponent
    // with its sign.
    const int n = std::atoi(sci.c_str() + e + 1) + 1; // the value is 0.digits * 10^n

    std::string out = negative ? "-" : "";
    // Whole numbers are filled up with zeros: 100 has digits "1" and n = 3, so two zeros follow.
    // 1e20 has n = 21 and is the last power of ten written out.
    if (k <= n && n <= 21) {
        out += digits + std::string(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: "15" with n = 1 gives "1.5".
        out += digits.substr(0, static_cast<std::size_t>(n)) + '.' + digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // 0.00012 has digits "12" and n = -3, so three zeros stand between the point and the
        // digits. 1e-7 has n = -6 and falls to the exponent form.
        out += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        // A single digit gets no point: "1e+21", but "1.5e-7".
        if (k > 1)
            out += '.' + digits.substr(1);
        out += 'e';
        out += n - 1 >= 0 ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(out);
}

QString stringify(const Value& value)
{
    QString out;
    write(out, value);
    return out;
}

// Nested arrays run together without brackets, and a null inside one leaves its place empty:
// [1,[2,3],null] gives "1,2,3,". A null on its own gives "null".
QString plainText(const Value& value)
{
    switch (value.type()) {
    case Value::value_t::object:
        return QStringLiteral("[object Object]");
    case Value::value_t::array: {
        QString out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0)
                out.append(u',');
            if (!value[i].is_null())
                out.append(plainText(value[i]));
        }
        return out;
    }
    case Value::value_t::string:
        return textOf(value);
    case Value::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
        return numberText(numberOf(value));
    default:
        return QStringLiteral("null");
    }
}

double numberOf(const Value& value)
{
    // Each stored number type is read as itself before the conversion, so large unsigned values do
    // not turn negative. A value that is no number gives 0.
    switch (value.type()) {
    case Value::value_t::number_integer:
        return static_cast<double>(value.get<std::int64_t>());
    case Value::value_t::number_unsigned:
        return static_cast<double>(value.get<std::uint64_t>());
    case Value::value_t::number_float:
        return value.get<double>();
    default:
        return 0;
    }
}

QString textOf(const Value& value)
{
    // get_ref throws on another type, so the test comes first; the reference saves a copy of the
    // string.
    return value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>()) : QString();
}

} // namespace lanque::json
