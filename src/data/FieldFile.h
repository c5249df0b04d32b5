#pragma once
#include <QByteArray>
#include <QString>

namespace lanque::fieldFile {

// A field file found empty may be in the middle of someone's write: it is read again 1 ms later,
// 100 reads in all. A write that fails is tried again, 99 attempts in all.
constexpr int ReadAttempts = 100;
constexpr int ReadRetryMs = 1;
constexpr int WriteAttempts = 99;
constexpr int WriteRetryMs = 1;

// How a failed write waits before its next attempt: a 1 ms pause, or giving up the time slice
// before every attempt.
enum class Retry { Sleep, Yield };

// The whole file, read again while it comes back empty; false when it stayed empty. A missing
// file reads as empty.
bool readRetrying(const QString& path, QByteArray& bytes);

// Replaces the file's content atomically (a temporary file in the same folder, renamed over the
// old one), trying again while that fails.
bool replaceRetrying(const QString& path, const QByteArray& bytes, Retry retry);

// Creates the levels of a record's chain ("9798/99/") below the table folder, one folder at a
// time from the top; the table folder itself is not created. Failures are left to the write.
void createLevels(const QString& tableFolder, const QString& chain);

} // namespace lanque::fieldFile
