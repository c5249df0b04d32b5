#include "platform/base/SingleInstanceGuard.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lanque::platform {
namespace {

// True when `folder` is a real folder (no symbolic link) of this user that nobody else may
// enter. A fallback folder this user made before with a looser mode is tightened first.
bool isPrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

QString SingleInstanceGuard::lockFilePath(const QString& name)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists()) {
        // Without a runtime folder the claim lives in the temporary folder, shared with every
        // other user: the folder must be this user's own, or there is no claim at all.
        folder = QDir::tempPath() + QStringLiteral("/lanque-") + QString::number(::getuid());
        if (!isPrivateFolder(folder))
            return {};
    }
    return folder + QLatin1Char('/') + name + QStringLiteral(".lock");
}

bool SingleInstanceGuard::claim(const QString& name)
{
    release();
    const QString lockFile = lockFilePath(name);
    if (lockFile.isEmpty())
        return true; // no safe place to claim the name: never keep the user out for that
    const QByteArray path = QFile::encodeName(lockFile);
    // A symbolic link put in the lock file's place is never followed.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void SingleInstanceGuard::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace lanque::platform
