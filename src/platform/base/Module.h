#pragma once
#include <QString>

#include <QtGlobal>

namespace lanque::platform {

// Parts of the client whose libraries are large and not needed for its first window (the sound
// player with its audio stack, the secret store with its D-Bus client, the update signature check
// with OpenSSL) live in modules of their own, loaded from the client's module folder when first
// used.
//
// Returns the address of an entry point of a module ("lanque-sound"), loading the module once;
// null when the module or its entry point cannot be loaded, in which case the caller behaves as
// on a desktop without that service. A loaded module stays loaded for the life of the process.
// Callable from any thread.
QFunctionPointer moduleEntry(const char* module, const char* entry);

// The folder the modules are loaded from: beside the program, where the build and the install
// put them. Tests point it elsewhere; an empty folder brings the default back. Entry points
// already handed out stay valid.
QString moduleFolder();
void setModuleFolder(const QString& folder);

} // namespace lanque::platform
