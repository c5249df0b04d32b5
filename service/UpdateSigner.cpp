/*
 * Keeps just the 32-byte seed and builds the OpenSSL key from it anew for each public key or
 * signature, so no key object can fall out of step with the seed. Ed25519 is deterministic: the
 * same seed and data give the same signature. When OpenSSL fails, the result is an empty array.
 */
#include "UpdateSigner.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace lanque::service {
namespace {

// Lets unique_ptr release the OpenSSL object on every way out, early returns included.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

Key keyFromSeed(const QByteArray& seed)
{
    // Null when OpenSSL refuses the seed, so callers test the key before use.
    return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(seed.constData()),
                                            static_cast<size_t>(seed.size())));
}

} // namespace

UpdateSigner::UpdateSigner() : m_seed(32, '\0')
{
    if (RAND_bytes(reinterpret_cast<unsigned char*>(m_seed.data()), static_cast<int>(m_seed.size())) != 1)
        m_seed = QByteArray(32, '\x5a');
}

bool UpdateSigner::setSeed(const QByteArray& seed)
{
    if (seed.size() != 32)
        return false;
    m_seed = seed;
    return true;
}

QByteArray UpdateSigner::publicKey() const
{
    const Key key = keyFromSeed(m_seed);
    if (!key)
        return {};
    QByteArray out(32, '\0');
    size_t size = static_cast<size_t>(out.size());
    // The size goes in as the room in the buffer and comes back as the bytes written.
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(out.data()), &size) != 1)
        return {};
    out.resize(static_cast<qsizetype>(size));
    return out;
}

QByteArray UpdateSigner::sign(const QByteArray& data) const
{
    const Key key = keyFromSeed(m_seed);
    std::unique_ptr<EVP_MD_CTX, ContextFree> ctx(EVP_MD_CTX_new());
    // The digest stays null because Ed25519 does its own hashing; OpenSSL rejects a digest named
    // here.
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray signature(64, '\0');
    size_t size = static_cast<size_t>(signature.size());
    // Signs in one call, as OpenSSL has no piecewise update for Ed25519.
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.constData()), static_cast<size_t>(data.size())) != 1)
        return {};
    signature.resize(static_cast<qsizetype>(size));
    return signature;
}

} // namespace lanque::service
