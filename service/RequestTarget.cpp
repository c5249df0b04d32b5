/*
 * Splits a raw request target into an endpoint and its keys, for two address styles; targetDecoder
 * splits the keys in both.
 */
#include "RequestTarget.h"

namespace lanque::service {

ParsedTarget RequestTarget::parsePathStyle(std::string_view target)
{
    ParsedTarget parsed;
    // A target without a leading slash comes back with nothing filled in.
    if (target.empty() || target.front() != '/')
        return parsed;
    const size_t second = target.find('/', 1);
    if (second == std::string_view::npos) {
        // A single-segment path such as "/favicon.ico": no keys.
        parsed.endpoint = std::string(target.substr(0, target.find('?')));
        return parsed;
    }
    // The endpoint keeps both slashes: "/sc/a=1" gives "/sc/" and the keys of "a=1".
    parsed.endpoint = std::string(target.substr(0, second + 1));
    parsed.keys = targetDecoder::splitKeys(target.substr(second + 1));
    return parsed;
}

ParsedTarget RequestTarget::parseQueryStyle(std::string_view target)
{
    ParsedTarget parsed;
    const size_t question = target.find('?');
    // Without a question mark substr takes the whole target. Unlike the path style, the endpoint
    // is unescaped here.
    parsed.endpoint = targetDecoder::unescape(target.substr(0, question)).toStdString();
    if (question != std::string_view::npos)
        parsed.keys = targetDecoder::splitKeys(target.substr(question + 1));
    return parsed;
}

} // namespace lanque::service
