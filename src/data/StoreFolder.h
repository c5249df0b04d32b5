#pragma once
#include <QString>

namespace lanque {

// The base folder of the record store: the XDG data folder ($XDG_DATA_HOME, else
// ~/.local/share). It is created when missing, so that a database folder can be made in it.
QString defaultStoreFolder();

} // namespace lanque
