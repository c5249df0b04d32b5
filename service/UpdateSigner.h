#pragma once
#include <QByteArray>

namespace lanque::service {

// The Ed25519 key pair that signs the update package of the web site. A fresh key pair is made
// for each service unless a test sets its own seed.
class UpdateSigner {
  public:
    UpdateSigner();

    // A 32-byte private seed; false (and the key unchanged) for any other length.
    bool setSeed(const QByteArray& seed);
    // The raw 32-byte public key; hex of it is what the client's build configuration holds.
    QByteArray publicKey() const;
    // The raw 64-byte detached signature of `data`; empty if signing failed.
    QByteArray sign(const QByteArray& data) const;

  private:
    QByteArray m_seed;
};

} // namespace lanque::service
