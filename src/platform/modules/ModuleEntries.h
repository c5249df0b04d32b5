#pragma once
#include <QString>

// The entry points of the client's loadable modules, shared by each module and the code that
// loads it. Both are built from the same tree, so Qt types may cross.

namespace lanque::platform::modules {

// lanque-sound: plays a WAV clip once, without waiting for it to end. Window thread only.
inline constexpr char SoundModule[] = "lanque-sound";
inline constexpr char PlaySoundEntry[] = "lanquePlaySound";
using PlaySound = void (*)(const QString& source, float volume);

// lanque-keyring: one secret-store job, waited for while the calling thread's events keep
// running, given up after timeoutMs. True when the job finished without error; a read's
// secret then lands in text.
inline constexpr char KeyringModule[] = "lanque-keyring";
inline constexpr char KeyringEntry[] = "lanqueKeyringRun";
enum class KeyringOperation { Read, Write, Delete };
struct KeyringJob {
    KeyringOperation operation;
    QString service;
    QString account;
    QString secret;
    int timeoutMs;
};
using RunKeyringJob = bool (*)(const KeyringJob& job, QString& text);

} // namespace lanque::platform::modules
