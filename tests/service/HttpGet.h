#pragma once
#include <QByteArray>
#include <QString>

#include <curl/curl.h>

// One blocking GET with libcurl, as the client's transport makes it: the URL goes on the wire as
// it stands (the service's paths are already percent-encoded).
struct HttpReply {
    CURLcode code = CURLE_OK;
    long status = 0;
    QByteArray body;

    bool ok() const { return code == CURLE_OK; }
    QString text() const; // the body decoded from GBK
};

HttpReply httpGet(const QString& url, int timeoutMs = 5000);
