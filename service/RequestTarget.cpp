#include "RequestTarget.h"

namespace lanque::service {
namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QByteArray RequestTarget::percentDecode(std::string_view text)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

RequestKeys RequestTarget::parseKeys(std::string_view text)
{
    RequestKeys keys;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            const std::string_view key = piece.substr(0, eq);
            const std::string_view value = eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
            keys.append({QString::fromUtf8(percentDecode(key)), QString::fromUtf8(percentDecode(value))});
        }
        start = end + 1;
    }
    return keys;
}

ParsedTarget RequestTarget::parsePathStyle(std::string_view target)
{
    ParsedTarget parsed;
    if (target.empty() || target.front() != '/')
        return parsed;
    const size_t second = target.find('/', 1);
    if (second == std::string_view::npos) {
        // A single-segment path such as "/favicon.ico": no keys.
        parsed.endpoint = std::string(target.substr(0, target.find('?')));
        return parsed;
    }
    parsed.endpoint = std::string(target.substr(0, second + 1));
    parsed.keys = parseKeys(target.substr(second + 1));
    return parsed;
}

ParsedTarget RequestTarget::parseQueryStyle(std::string_view target)
{
    ParsedTarget parsed;
    const size_t question = target.find('?');
    parsed.endpoint = percentDecode(target.substr(0, question)).toStdString();
    if (question != std::string_view::npos)
        parsed.keys = parseKeys(target.substr(question + 1));
    return parsed;
}

} // namespace lanque::service
