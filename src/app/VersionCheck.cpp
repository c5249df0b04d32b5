#include "VersionCheck.h"

#include "UpdateWindow.h"
#include "core/Globals.h"
#include "core/service/AnnouncedVersion.h"
#include "core/service/ServiceCalls.h"
#include "platform/base/ServiceCall.h"
#include "platform/base/WindowThread.h"

#include <QDir>
#include <QFile>

namespace lanque {

namespace {
constexpr int PauseBeforeUpdateMs = 1000;
}

bool runVersionCheck()
{
    const QString file = platform::serviceGet(calls::versionFileUrl(app().siteHost));
    const std::optional<QString> version = announcedVersion(file);
    // Only a newer version updates: an older one, even validly signed, would take the user back
    // to a client with faults since mended.
    if (!version || !isNewerVersion(*version, app().clientVersion))
        return false;
    QFile::remove(QDir(app().programFolder).filePath(UpdateWindow::PackageName));
    platform::waitPumping(PauseBeforeUpdateMs);
    UpdateWindow window(*version);
    window.exec();
    return true;
}

} // namespace lanque
