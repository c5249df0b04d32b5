#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <string_view>

namespace lanque::service {

// The keys of one request, decoded, in the order they came. A plain list of pairs, the same shape
// the client builds its requests from, so tests can set one beside the other; how the service
// reads them is its own.
using ServiceKeys = QList<QPair<QString, QString>>;

// The service's own reading of request targets, written apart from the client's encoder so that
// the client and its stand-in can never agree on a mistake the real service would not make.
namespace targetDecoder {

// "%XX" becomes its byte; a "%" not followed by two hex digits stays as it is; "+" stays "+"
// (only the web site's query would read it as a blank, and the client never sends one).
QByteArray unescape(std::string_view text);

// "k=v&k2=v2": split at every raw "&", each piece at its first raw "="; names and values are then
// unescaped and read as UTF-8, so an escaped "&" or "=" stays inside its value. Empty pieces are
// skipped; a piece without "=" is a key with an empty value.
ServiceKeys splitKeys(std::string_view text);

// The value of the first key of that name; "" when the request did not carry it.
QString firstValue(const ServiceKeys& keys, const QString& name);
bool holdsKey(const ServiceKeys& keys, const QString& name);

} // namespace targetDecoder
} // namespace lanque::service
