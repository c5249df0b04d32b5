/*
 * Turns the key part of a request target into decoded pairs and searches them by name. The text is
 * cut at its raw separators first and unescaped afterwards; the other way round, an escaped "&"
 * would split a value. Names are compared exactly, including case.
 */
#include "TargetDecoder.h"

#include <algorithm>

namespace lanque::service::targetDecoder {
namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Tells unescape() that the "%" does not start an escape.
    return -1;
}

} // namespace

QByteArray unescape(std::string_view text)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text: "%41" gives 4 * 16 + 1 = 65, "A", while a final
        // "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                // The output is not read again, so "%2541" becomes "%41" and not "A".
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

ServiceKeys splitKeys(std::string_view text)
{
    ServiceKeys keys;
    size_t start = 0;
    // For "a=1&" the last round starts at 4, the text's size, finds an empty piece and sets start
    // to 5, which ends the loop.
    while (start <= text.size()) {
        const size_t amp = text.find('&', start);
        const size_t end = amp == std::string_view::npos ? text.size() : amp;
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            // Without "=" the position is npos and the whole piece is the name. "a=b=c" gives "a"
            // and "b=c".
            const std::string_view name = piece.substr(0, eq);
            const std::string_view value = eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
            keys.append({QString::fromUtf8(unescape(name)), QString::fromUtf8(unescape(value))});
        }
        start = end + 1;
    }
    return keys;
}

QString firstValue(const ServiceKeys& keys, const QString& name)
{
    const auto it = std::find_if(keys.begin(), keys.end(), [&name](const auto& key) { return key.first == name; });
    return it == keys.end() ? QString() : it->second;
}

bool holdsKey(const ServiceKeys& keys, const QString& name)
{
    return std::any_of(keys.begin(), keys.end(), [&name](const auto& key) { return key.first == name; });
}

} // namespace lanque::service::targetDecoder
