#include "VersionCheck.h"

#include "UpdateWindow.h"
#include "core/Globals.h"
#include "core/service/AnnouncedVersion.h"
#include "core/service/ServiceCalls.h"
#include "core/text/Gbk.h"
#include "platform/Awaits.h"
#include "platform/base/ServiceCall.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWidget>

namespace lanque {

namespace {
constexpr int PauseBeforeUpdateMs = 1000;
}

QCoro::Task<std::optional<bool>> runVersionCheck(QWidget* window)
{
    const platform::Lifeline line = window ? platform::lifeline(window) : platform::Lifeline();
    const QString url = calls::versionFileUrl(app().siteHost);
    const std::optional<QByteArray> file = co_await platform::getBytes(line, url);
    if (!file)
        co_return std::nullopt;
    const std::optional<QString> version = announcedVersion(gbkDecode(*file));
    // Only a newer version updates: an older one, even validly signed, would take the user back
    // to a client with faults since mended.
    if (!version || !isNewerVersion(*version, app().clientVersion))
        co_return false;
    QFile::remove(QDir(app().programFolder).filePath(UpdateWindow::PackageName));
    const bool paused = co_await platform::pause(line, PauseBeforeUpdateMs);
    if (!paused)
        co_return std::nullopt;
    // From here on the update window holds the process: it is the last window, and closing it,
    // however that happens, ends the program.
    QPointer<UpdateWindow> update = new UpdateWindow(*version);
    update->setWindowModality(Qt::ApplicationModal);
    co_await platform::dialogResult(update);
    // The window may be closed from inside one of its own handlers: it goes once they are over.
    if (update)
        update->deleteLater();
    co_return true;
}

} // namespace lanque
