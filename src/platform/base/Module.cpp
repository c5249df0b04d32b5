#include "platform/base/Module.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

namespace lanque::platform {
namespace {

QMutex mutex;
QString folderOverride;
// What each module and entry point gave, also when it failed: a missing module is looked for
// once, not on every code that arrives.
QHash<QString, QFunctionPointer> entries;

QString defaultFolder()
{
    // The module folder's place relative to the program is the same in the build tree and in an
    // install (bin/ and lib/.../lanque-client side by side).
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(LANQUE_MODULE_DIR));
}

} // namespace

QString moduleFolder()
{
    QMutexLocker lock(&mutex);
    return folderOverride.isEmpty() ? defaultFolder() : folderOverride;
}

void setModuleFolder(const QString& folder)
{
    QMutexLocker lock(&mutex);
    folderOverride = folder;
    entries.clear();
}

QFunctionPointer moduleEntry(const char* module, const char* entry)
{
    QMutexLocker lock(&mutex);
    const QString key = QString::fromLatin1(module) + QLatin1Char(':') + QString::fromLatin1(entry);
    if (const auto found = entries.constFind(key); found != entries.constEnd())
        return found.value();
    const QString folder = folderOverride.isEmpty() ? defaultFolder() : folderOverride;
    // Always an absolute path in the client's own folder: the library search path is never
    // consulted, so no other file of that name can be loaded in its place.
    QLibrary library(folder + QLatin1Char('/') + QString::fromLatin1(module));
    // The module's objects (the sound effect, running keyring jobs) live until the process
    // ends, so it is never unloaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QFunctionPointer address = library.load() ? library.resolve(entry) : nullptr;
    entries.insert(key, address);
    return address;
}

} // namespace lanque::platform
