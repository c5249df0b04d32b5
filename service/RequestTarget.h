#pragma once
#include "TargetDecoder.h"

#include <string>
#include <string_view>

namespace lanque::service {

// The endpoint path and keys of a raw request target.
struct ParsedTarget {
    std::string endpoint;
    ServiceKeys keys;
};

// Reads request targets as the client writes them. The service's endpoints carry their keys in
// the path itself, without "?": "/yh_qm/username=demo&password=x&order=123". The endpoint is
// everything up to and including the second "/"; the rest is split at "&" and each piece at its
// first "=" (see targetDecoder), so "%26" inside a value stays inside it.
// The web site takes an ordinary query: "/region?tel=13800138000".
class RequestTarget {
  public:
    static ParsedTarget parsePathStyle(std::string_view target);
    static ParsedTarget parseQueryStyle(std::string_view target);
};

} // namespace lanque::service
