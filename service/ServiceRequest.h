#pragma once
#include "TargetDecoder.h"

#include <QString>

#include <string>

namespace lanque::service {

// One request as an endpoint sees it: where it came in, the endpoint path and its keys, decoded,
// in the order the client sent them ("username" and "password" first for the endpoints that
// carry credentials).
struct ServiceRequest {
    int basePort = 0;
    int port = 0;
    std::string endpoint; // "/yh_qm/", "/xjkhd.txt"
    ServiceKeys keys;

    // The value of the first key of that name; empty when the key is missing.
    QString value(const QString& key) const;
    bool has(const QString& key) const;
    QString userName() const { return value(QStringLiteral("username")); }
};

} // namespace lanque::service
