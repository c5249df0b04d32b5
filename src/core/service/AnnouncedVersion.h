#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace lanque {

// The version the web site announces in "/xjkhd.txt": the text after the last "版本号:", with
// trailing blanks and line breaks removed (a file that ends in a line break names the same
// version). Nothing when the file does not contain "版本号".
std::optional<QString> announcedVersion(const QString& versionFile);

// True when `announced` is a version after `running`: both are numbers joined by "." ("4.10"),
// compared number by number ("4.10" comes after "4.9"; a missing number counts as 0). An
// announced text that is no such version is never newer, so it never starts an update.
bool isNewerVersion(const QString& announced, const QString& running);

// The bytes the update signature signs: the announced version together with the SHA-256 of the
// package. An older signed package can then not be offered as a newer version, nor another
// package under a signed version.
QByteArray updateSignedBytes(const QString& version, const QByteArray& package);

} // namespace lanque
