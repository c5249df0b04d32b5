#include "platform/Desktop.h"

#include "platform/base/WindowThread.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QSoundEffect>

namespace lanque::platform {

void setClipboardText(const QString& text)
{
    runBlockingOnWindowThread(qApp, [text] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    });
}

QString clipboardText()
{
    return onWindowThread<QString>(qApp, [] {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->text() : QString();
    });
}

void playAlert()
{
    postToWindowThread(qApp, [] {
        // One effect for the process, created on the window thread on first use.
        static QSoundEffect* effect = [] {
            auto* e = new QSoundEffect(qApp);
            e->setSource(QUrl(QStringLiteral("qrc:/lanque/alert.wav")));
            e->setVolume(0.8f);
            return e;
        }();
        effect->play();
    });
}

bool openServiceUrl(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) ||
        url.host().isEmpty())
        return false;
    return openClientUrl(url);
}

bool openClientUrl(const QUrl& url)
{
    return onWindowThread<bool>(
        qApp, [url] { return QDesktopServices::openUrl(url); }, false);
}

bool startProgram(const QString& programFile, const QStringList& arguments)
{
    return QProcess::startDetached(programFile, arguments);
}

} // namespace lanque::platform
