#include "platform/base/UpdateSignature.h"

#include <openssl/evp.h>

#include <memory>

namespace lanque::platform {
namespace {

constexpr qsizetype PublicKeyBytes = 32;
constexpr qsizetype SignatureBytes = 64;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

QByteArray publicKeyFromHex(const QString& publicKeyHex)
{
    const QString hex = publicKeyHex.trimmed();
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
    if (rawKey.size() != PublicKeyBytes || signature.size() != SignatureBytes)
        return false;
    const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(rawKey.constData()),
        static_cast<size_t>(rawKey.size())));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            static_cast<size_t>(data.size())) == 1;
}

} // namespace lanque::platform
