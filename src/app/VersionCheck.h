#pragma once

namespace lanque {

// Asks the web site for the current version. When it names a newer version than this client's,
// the old package is removed, the update window opens (modal) and true is returned: the rest of
// the start is skipped.
bool runVersionCheck();

} // namespace lanque
