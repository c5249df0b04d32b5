/*
 * Checks verifyUpdateSignature against signatures made on the spot by UpdateSigner. One package is
 * signed, then a table of cases varies the data, the signature or the key one at a time, so a
 * wrong result points at a single input. Two rows must pass: the untouched set, and the same key
 * in upper case with blanks around it.
 */
#include "platform/base/UpdateSignature.h"
#include "service/UpdateSigner.h"

#include <gtest/gtest.h>

using lanque::platform::verifyUpdateSignature;

namespace {

TEST(UpdateSignature, AcceptsOnlyTheSignedBytesUnderTheRightKey)
{
    lanque::service::UpdateSigner signer;
    lanque::service::UpdateSigner otherSigner;
    const QByteArray package = "PK\x03\x04 the update package";
    const QByteArray signature = signer.sign(package);
    ASSERT_EQ(signature.size(), 64);
    const QString key = QString::fromLatin1(signer.publicKey().toHex());
    ASSERT_EQ(key.size(), 64);

    QByteArray tampered = package;
    // Index 5 is the 't' of "the", after P, K, two control bytes and a blank, so one letter
    // changes case and the length stays the same.
    tampered[5] = 'T';
    QByteArray flipped = signature;
    // XOR with 1 flips the lowest bit, so the byte differs whatever the signature holds.
    flipped[10] = static_cast<char>(flipped[10] ^ 0x01);
    QString notHex = key;
    // 'g' is the first letter past the hex digits, so this differs from any digit it replaces.
    notHex[7] = QLatin1Char('g');

    struct Case {
        const char* what;
        QByteArray data;
        QByteArray signature;
        QString key;
        bool valid;
    };
    const Case cases[] = {
        {"good", package, signature, key, true},
        {"upper-case key with blanks around", package, signature, QLatin1Char(' ') + key.toUpper() + QLatin1Char('\n'),
         true},
        {"tampered package", tampered, signature, key, false},
        {"appended byte", package + '\0', signature, key, false},
        {"altered signature", package, flipped, key, false},
        {"short signature", package, signature.left(63), key, false},
        {"no signature", package, {}, key, false},
        {"wrong key", package, signature, QString::fromLatin1(otherSigner.publicKey().toHex()), false},
        {"no key", package, signature, QString(), false},
        {"key with a non-hex digit", package, signature, notHex, false},
        {"key one digit short", package, signature, key.left(63), false},
        {"key with a blank inside", package, signature, key.left(32) + QLatin1Char(' ') + key.mid(33), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verifyUpdateSignature(c.data, c.signature, c.key), c.valid) << c.what;
}

} // namespace
