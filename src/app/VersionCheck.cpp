#include "VersionCheck.h"

#include "Process.h"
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

// Opens the update window and awaits it: true once it is closed (or gone), false once it has
// given up (it stays open).
QCoro::Task<bool> updateTakesOver(UpdateWindow* update)
{
    const platform::Pending<bool> outcome;
    const platform::Lifeline line(update);
    const platform::Lifeline::Subscription goneWatch = line.onCut([outcome] { outcome.set(true); });
    QObject::connect(update, &QDialog::finished, update, [outcome] { outcome.set(true); });
    QObject::connect(update, &UpdateWindow::cannotUpdate, update, [outcome] { outcome.set(false); });
    update->open();
    const bool closed = co_await outcome;
    co_return closed;
}
} // namespace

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
    // While the update runs, its window holds the process: it is the only window shown, and
    // closing it, however that happens, ends the program.
    QPointer<UpdateWindow> update = new UpdateWindow(*version);
    update->setWindowModality(Qt::ApplicationModal);
    const bool tookOver = co_await updateTakesOver(update);
    if (tookOver) {
        destroySignInWindow();
        // The window may be closed from inside one of its own handlers: it goes once they are over.
        if (update)
            update->deleteLater();
        co_return true;
    }
    // An update that cannot be applied never keeps the client from starting: its window stays,
    // no longer modal, to say why, and the sign-in goes on beside it.
    update->hide();
    update->setWindowModality(Qt::NonModal);
    QObject::connect(update, &QDialog::finished, update, &QObject::deleteLater);
    update->show();
    if (QWidget* signIn = signInWindow())
        signIn->show();
    co_return false;
}

} // namespace lanque
