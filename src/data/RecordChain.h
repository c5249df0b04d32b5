#pragma once
#include <QString>

namespace lanque {

// The directory chain of a record identifier: its GBK bytes as unsigned decimals, taken in pairs
// (first byte's digits straight followed by the second's), one folder level per pair and a last
// level for an odd byte, each level followed by "/". "A" gives "65/", "abc" "9798/99/", "用户"
// "211195/187167/". Different identifiers may share a chain (bytes 1,23 and 12,3 both give
// "123/"); the store accepts that.
QString recordChain(const QString& identifier);

} // namespace lanque
