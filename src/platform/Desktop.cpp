#include "platform/Desktop.h"

#include "platform/base/Module.h"
#include "platform/modules/ModuleEntries.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>

namespace lanque::platform {

void setClipboardText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString clipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void playAlert()
{
    // Played on the event loop's next turn, after what the caller shows with it.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            // The audio stack is a module loaded with the first code, not at start. Without it the
            // alert stays silent, as on a desktop without a sound device.
            const auto play =
                reinterpret_cast<modules::PlaySound>(moduleEntry(modules::SoundModule, modules::PlaySoundEntry));
            if (play)
                play(QStringLiteral("qrc:/lanque/alert.wav"), 0.8f);
        },
        Qt::QueuedConnection);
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
    return QDesktopServices::openUrl(url);
}

bool startProgram(const QString& programFile, const QStringList& arguments)
{
    return QProcess::startDetached(programFile, arguments);
}

} // namespace lanque::platform
