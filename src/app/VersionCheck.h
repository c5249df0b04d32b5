#pragma once
#include <QString>

#include <optional>

namespace lanque {

// The version the web site announces in "/xjkhd.txt": the text after the last "版本号:", with
// trailing blanks and line breaks removed (a file that ends in a line break names the same
// version). Nothing when the file does not contain "版本号".
std::optional<QString> announcedVersion(const QString& versionFile);

// Asks the web site for the current version. When it names another version than this client's,
// the old package is removed, the update window opens (modal) and true is returned: the rest of
// the start is skipped.
bool runVersionCheck();

} // namespace lanque
