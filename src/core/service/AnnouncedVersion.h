#pragma once
#include <QString>

#include <optional>

namespace lanque {

// The version the web site announces in "/xjkhd.txt": the text after the last "版本号:", with
// trailing blanks and line breaks removed (a file that ends in a line break names the same
// version). Nothing when the file does not contain "版本号".
std::optional<QString> announcedVersion(const QString& versionFile);

} // namespace lanque
