#include "VersionCheck.h"

#include "UpdateWindow.h"
#include "core/Globals.h"
#include "platform/ServiceCall.h"
#include "platform/WindowThread.h"

#include <QDir>
#include <QFile>

namespace lanque {

namespace {
constexpr int PauseBeforeUpdateMs = 1000;
}

std::optional<QString> announcedVersion(const QString& versionFile)
{
    const QString word = QStringLiteral("版本号");
    if (!versionFile.contains(word))
        return std::nullopt;
    const QString marker = word + QLatin1Char(':');
    const qsizetype at = versionFile.lastIndexOf(marker);
    if (at < 0)
        return QString();
    QString version = versionFile.mid(at + marker.size());
    while (!version.isEmpty() && (version.back() == QLatin1Char(' ') || version.back() == QLatin1Char('\r') ||
                                  version.back() == QLatin1Char('\n') || version.back() == QLatin1Char('\t')))
        version.chop(1);
    return version;
}

bool runVersionCheck()
{
    const QString file = ui::serviceGet(QStringLiteral("http://") + app().siteHost + QStringLiteral("/xjkhd.txt"));
    const std::optional<QString> version = announcedVersion(file);
    if (!version || *version == app().clientVersion)
        return false;
    QFile::remove(QDir(app().programFolder).filePath(UpdateWindow::PackageName));
    ui::waitPumping(PauseBeforeUpdateMs);
    UpdateWindow window;
    window.exec();
    return true;
}

} // namespace lanque
