#pragma once
#include <QByteArray>
#include <QString>

#include <string>

namespace lanque::service {

// What an endpoint answers: a GBK text (the service's replies) or bytes (the update files).
struct EndpointReply {
    static inline const std::string GbkText = "text/plain; charset=GBK";

    int status = 200;
    QByteArray body;
    std::string contentType = GbkText;

    static EndpointReply text(const QString& text);
    static EndpointReply bytes(const QByteArray& body, const std::string& contentType);
    static EndpointReply notFound();
};

} // namespace lanque::service
