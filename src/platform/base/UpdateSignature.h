#pragma once
#include <QByteArray>
#include <QString>

namespace lanque::platform {

// True when `signature` (the raw 64-byte Ed25519 signature) signs `data` under the public key
// given as 64 hex digits (the raw 32-byte key). An empty or malformed key or signature is false,
// and so is everything when the module that checks signatures cannot be loaded.
bool verifyUpdateSignature(const QByteArray& data, const QByteArray& signature, const QString& publicKeyHex);

// The raw key of 64 hex digits (either case, blanks around allowed); empty for anything else.
QByteArray publicKeyFromHex(const QString& publicKeyHex);

} // namespace lanque::platform
