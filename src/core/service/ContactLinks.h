#pragma once
#include <QString>
#include <QUrl>

namespace lanque::contactLinks {

// The service's web site: its root address.
QUrl site(const QString& siteHost);

// The online customer-service page of the service's site.
QUrl customerService(const QString& siteHost);

// The QQ messenger's chat link with the service's customer-service QQ. Only a QQ number made of
// digits gives a link (an invalid QUrl otherwise), so a value from the service can never add
// parameters or point elsewhere.
QUrl qqChat(const QString& qq);

} // namespace lanque::contactLinks
