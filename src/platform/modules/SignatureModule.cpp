#include "platform/modules/ModuleEntries.h"

#include <openssl/evp.h>

#include <memory>

namespace {
using lanque::platform::modules::VerifySignature;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
} // namespace

// The Ed25519 check of an update package. OpenSSL's library is loaded with this module, that is
// only when another version is announced, not at every start of the client.
extern "C" Q_DECL_EXPORT bool lanqueVerifySignature(const QByteArray& data, const QByteArray& signature,
                                                    const QByteArray& rawKey)
{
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

static_assert(std::is_same_v<decltype(&lanqueVerifySignature), VerifySignature>);
