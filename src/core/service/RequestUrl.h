#pragma once
#include <QList>
#include <QPair>
#include <QString>

namespace lanque {

// One "&key=value" of a request, in the order the endpoint takes them. An empty value is still
// sent ("&ss=").
using RequestKeys = QList<QPair<QString, QString>>;

// The value of the first key of that name; "" when the keys do not hold it.
QString keyValue(const RequestKeys& keys, const QString& key);
bool hasKey(const RequestKeys& keys, const QString& key);

struct Credentials {
    QString userName;
    QString password;
};

// Percent-encodes a request value as UTF-8. Only the unreserved characters (A-Z a-z 0-9 - . _ ~)
// stay as they are, so a value holding "&", "#", "%", "?", "=", a blank or a line break can never
// add a key or cut the URL.
QString encodeRequestValue(const QString& value);

// "http://" + address + path, for the endpoints without credentials ("/XL/", "/xm_td1/").
QString requestUrl(const QString& address, const QString& path);

// "http://" + address + path + "username=" + user + "&password=" + password, then each
// "&key=value" in order. The path begins and ends with "/" ("/yh_qm/").
QString requestUrl(const QString& address, const QString& path, const Credentials& credentials,
                   const RequestKeys& keys = {});

} // namespace lanque
