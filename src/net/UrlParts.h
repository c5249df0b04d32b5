#pragma once
#include <QString>

namespace lanque {

struct UrlParts {
    QString scheme; // "http://" or "https://"
    QString host;
    int port = 80;
    QString path; // from the first "/" after the host; "/" when there is none
};

// Splits a URL: the scheme is "https://" when the URL begins with it (any letter case), else
// "http://"; the host runs to the next ":" or "/"; a port of 10 or less counts as 80; without a
// port 80 (443 for https).
UrlParts splitUrl(const QString& url);

} // namespace lanque
