#include "UrlParts.h"

namespace lanque {

UrlParts splitUrl(const QString& url)
{
    UrlParts parts;
    QString rest = url;
    if (rest.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        parts.scheme = QStringLiteral("https://");
        parts.port = 443;
        rest = rest.mid(8);
    } else {
        parts.scheme = QStringLiteral("http://");
        if (rest.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
            rest = rest.mid(7);
    }
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    parts.path = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    parts.host = colon < 0 ? authority : authority.left(colon);
    if (colon >= 0) {
        // toInt() gives 0 for text that is no number, so that ends as 80 too.
        const int port = authority.mid(colon + 1).toInt();
        parts.port = port <= 10 ? 80 : port;
    }
    return parts;
}

} // namespace lanque
