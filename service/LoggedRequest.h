#pragma once
#include "TargetDecoder.h"

#include <QString>

#include <string>

namespace lanque::service {

// One request the service received, as the request log keeps it.
struct LoggedRequest {
    int port = 0;     // the port it came in on
    int basePort = 0; // that server's base port (82, 83, ..., 8001, 8080)
    std::string endpoint;
    ServiceKeys keys;    // decoded, in the order sent
    bool served = false; // false: no such endpoint at that address (answered 404)

    QString value(const QString& key) const;
    // "key=value" pieces joined with "&", for readable test failures.
    QString keysText() const;
};

} // namespace lanque::service
