/*
 * Turns the hex key into raw bytes and checks both lengths before handing data, signature and key
 * to a verifier fetched through moduleEntry, so malformed input is refused without loading the
 * module.
 */
#include "platform/base/UpdateSignature.h"

#include "platform/base/Module.h"
#include "platform/modules/ModuleEntries.h"

namespace lanque::platform {
namespace {

constexpr qsizetype PublicKeyBytes = 32;
constexpr qsizetype SignatureBytes = 64;

// Compares ASCII ranges because QChar::isDigit also accepts digits of other scripts, which
// toLatin1 could not carry over.
bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

QByteArray publicKeyFromHex(const QString& publicKeyHex)
{
    const QString hex = publicKeyHex.trimmed();
    // Two digits make one byte, so exactly 64 characters must remain after trimming; 63 or 66 give
    // an empty key.
    if (hex.size() != PublicKeyBytes * 2)
        return {};
    for (const QChar c : hex) {
        if (!isHexDigit(c))
            return {}; // QByteArray::fromHex would skip such characters silently
    }
    return QByteArray::fromHex(hex.toLatin1());
}

bool verifyUpdateSignature(const QByteArray& data, const QByteArray& signature, const QString& publicKeyHex)
{
    const QByteArray rawKey = publicKeyFromHex(publicKeyHex);
    // A key that failed to parse arrives empty, so its size of 0 fails here.
    if (rawKey.size() != PublicKeyBytes || signature.size() != SignatureBytes)
        return false;
    // Without the module that checks it, no package passes.
    const auto verify = reinterpret_cast<modules::VerifySignature>(
        moduleEntry(modules::SignatureModule, modules::VerifySignatureEntry));
    return verify && verify(data, signature, rawKey);
}

} // namespace lanque::platform
