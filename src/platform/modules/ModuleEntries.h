#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

// The entry points of the client's loadable modules, shared by each module and the code that
// loads it. Both are built from the same tree, so Qt types may cross.

namespace lanque::platform::modules {

// lanque-sound: plays a WAV clip once, without waiting for it to end. Window thread only.
inline constexpr char SoundModule[] = "lanque-sound";
inline constexpr char PlaySoundEntry[] = "lanquePlaySound";
using PlaySound = void (*)(const QString& source, float volume);

// lanque-keyring: starts one secret-store job on the calling thread and returns at once. `done`
// runs exactly once on that thread, possibly before the call returns: with true when the job
// finished without error (a read's secret in text), with false when it failed or gave no answer
// within timeoutMs.
inline constexpr char KeyringModule[] = "lanque-keyring";
inline constexpr char KeyringEntry[] = "lanqueKeyringStart";
enum class KeyringOperation { Read, Write, Delete };
struct KeyringJob {
    KeyringOperation operation;
    QString service;
    QString account;
    QString secret;
    int timeoutMs;
};
using KeyringDone = std::function<void(bool succeeded, const QString& text)>;
using StartKeyringJob = void (*)(const KeyringJob& job, KeyringDone done);

// lanque-signature: whether `signature` (64 bytes) signs `data` under the Ed25519 public key
// `rawKey` (32 bytes). Callable from any thread.
inline constexpr char SignatureModule[] = "lanque-signature";
inline constexpr char VerifySignatureEntry[] = "lanqueVerifySignature";
using VerifySignature = bool (*)(const QByteArray& data, const QByteArray& signature, const QByteArray& rawKey);

} // namespace lanque::platform::modules
