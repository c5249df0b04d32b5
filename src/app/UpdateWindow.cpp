#include "UpdateWindow.h"

#include "Process.h"
#include "core/Globals.h"
#include "core/service/AnnouncedVersion.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/base/ServiceCall.h"
#include "platform/base/UpdateSignature.h"
#include "platform/base/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lanque {
QString UpdateWindow::downloadingText()
{
    return QStringLiteral("文件下载中，请稍后..更新失败打开官网下载") + app().siteHost;
}

QString UpdateWindow::finishingText()
{
    return QStringLiteral("下载中，请稍后...更新失败打开官网下载") + app().siteHost;
}

QString UpdateWindow::downloadFailedText()
{
    return QStringLiteral("更新包下载失败，请打开官网下载最新用户端：") + app().siteHost;
}

QString UpdateWindow::signatureRefusedText()
{
    return QStringLiteral("更新包未通过签名校验，未作更新。请打开官网下载最新用户端：") + app().siteHost;
}

QString UpdateWindow::unpackRefusedText()
{
    return QStringLiteral("更新包内容不安全或已损坏，未作更新。请打开官网下载最新用户端：") + app().siteHost;
}

QString UpdateWindow::noKeyText()
{
    return QStringLiteral("此版本没有校验更新包的密钥，不能自动更新。请打开官网下载最新用户端：") + app().siteHost;
}

QString UpdateWindow::folderNotWritableText()
{
    return QStringLiteral("程序所在目录不能写入，不能自动更新。请打开官网下载最新用户端：") + app().siteHost;
}

std::optional<QString> UpdateWindow::cannotApplyReason()
{
    // Without a key no package can ever pass the signature check.
    if (platform::publicKeyFromHex(app().updatePublicKey).isEmpty())
        return noKeyText();
    // The package is downloaded into and unpacked beside the program.
    QTemporaryFile probe(QDir(app().programFolder).filePath(QStringLiteral(".update-probe-XXXXXX")));
    if (!probe.open())
        return folderNotWritableText();
    return std::nullopt;
}

UpdateWindow::UpdateWindow(QString version, QWidget* parent) : QDialog(parent), m_version(std::move(version))
{
    setWindowTitle(QStringLiteral("用户端更新"));
    setObjectName(QStringLiteral("用户端更新"));
    resize(401, 89);
    m_status = platform::named(new QLabel(this), QStringLiteral("透明标签3"));
    m_status->setWordWrap(true);
    m_progress = platform::named(new QProgressBar(this), QStringLiteral("进度条1"));
    m_progress->setRange(0, ProgressSteps);
    m_progress->setValue(0);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setObjectName(QStringLiteral("时钟1"));
    m_progressTimer->setInterval(ProgressPeriodMs);
    connect(m_progressTimer, &QTimer::timeout, this, &UpdateWindow::showProgress);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);

    // The update unpacks beside the program, wherever the process was started from.
    m_folder = app().programFolder;
    m_packageFile = QDir(m_folder).filePath(PackageName);
    if (const std::optional<QString> reason = cannotApplyReason()) {
        // Said once the window is shown, so that whoever awaits the window hears it.
        QMetaObject::invokeMethod(
            this, [this, text = *reason] { giveUp(text); }, Qt::QueuedConnection);
        return;
    }
    // The sign-in window comes back if the update gives up.
    if (QWidget* signIn = signInWindow())
        signIn->hide();
    // A package left from an earlier run was never verified: it is never unpacked, only removed.
    QFile::remove(m_packageFile);

    platform::Download::Events events;
    events.totalSizeKnown = [this](qint64 total) { m_totalSize = total; };
    events.finished = [this](bool ok, const QString&) { downloadFinished(ok); };
    m_download.start(calls::updatePackageUrl(app().siteHost), m_packageFile, this, std::move(events), MaxPackageBytes);
    m_progressTimer->start();
}

UpdateWindow::~UpdateWindow() = default;

void UpdateWindow::showProgress()
{
    const qint64 received = m_download.receivedBytes();
    const int position =
        m_totalSize > 0
            ? static_cast<int>(std::lround(static_cast<double>(ProgressSteps) * static_cast<double>(received) /
                                           static_cast<double>(m_totalSize)))
            : 0;
    m_progress->setValue(std::clamp(position, 0, ProgressSteps));
    if (m_progress->value() >= ProgressSteps)
        return;
    m_progress->setValue(position + 1);
    m_status->setText(downloadingText());
}

void UpdateWindow::done(int result)
{
    m_progressTimer->stop();
    m_download.stop();
    QDialog::done(result);
}

QCoro::Task<> UpdateWindow::downloadFinished(bool ok)
{
    m_progressTimer->stop();
    if (!ok) {
        giveUp(downloadFailedText());
        co_return;
    }
    m_progress->setValue(ProgressSteps);
    m_status->setText(finishingText());

    const std::optional<QByteArray> signature = co_await fetchSignature();
    if (!signature)
        co_return;
    // Checking and unpacking read and write the disk: they run off the window thread, which
    // keeps painting meanwhile. Both use the same bytes, read once.
    const std::optional<Verdict> verdict = co_await checkAndUnpack(*signature);
    if (!verdict)
        co_return;
    QFile::remove(m_packageFile);
    if (*verdict == Verdict::Unsigned) {
        giveUp(signatureRefusedText());
        co_return;
    }
    if (*verdict == Verdict::NotUnpacked) {
        giveUp(unpackRefusedText());
        co_return;
    }
    m_status->setText(QStringLiteral("更新完成"));
    const bool paused = co_await platform::pause(this, PauseBeforeRestartMs);
    if (!paused)
        co_return;
    co_await restart();
}

QCoro::Task<std::optional<UpdateWindow::Verdict>> UpdateWindow::checkAndUnpack(QByteArray signature)
{
    const QString packageFile = m_packageFile;
    const QString folder = m_folder;
    const QString version = m_version;
    const QString publicKey = app().updatePublicKey;
    auto work = [=] {
        QFile package(packageFile);
        if (signature.isEmpty() || !package.open(QIODevice::ReadOnly) || package.size() > MaxPackageBytes)
            return Verdict::Unsigned;
        const QByteArray bytes = package.read(MaxPackageBytes + 1);
        if (bytes.size() > MaxPackageBytes ||
            !platform::verifyUpdateSignature(updateSignedBytes(version, bytes), signature, publicKey))
            return Verdict::Unsigned;
        // The bytes just verified are what is unpacked, from memory: nobody can change them
        // between the check and the unpacking.
        platform::ZipArchive archive(bytes);
        return archive.unpackTo(folder) ? Verdict::Unpacked : Verdict::NotUnpacked;
    };
    const platform::Lifeline line = platform::lifeline(this);
    co_return co_await platform::offWindowThread(line, std::move(work));
}

QCoro::Task<std::optional<QByteArray>> UpdateWindow::fetchSignature()
{
    // Only a file the site really has counts: an error page is never taken for a signature.
    const QString url = calls::updateSignatureUrl(app().siteHost);
    const platform::Lifeline line = platform::lifeline(this);
    const std::optional<platform::HttpReply> reply = co_await platform::getReply(line, url);
    if (!reply)
        co_return std::nullopt;
    co_return reply->status == 200 ? reply->body : QByteArray();
}

void UpdateWindow::giveUp(const QString& text)
{
    m_progressTimer->stop();
    QFile::remove(m_packageFile);
    m_status->setText(text);
    if (m_gaveUp)
        return;
    m_gaveUp = true;
    Q_EMIT cannotUpdate();
}

QCoro::Task<> UpdateWindow::restart()
{
    // The new program claims the single-instance name as it starts: this process lets go of it
    // first, and then ends (closing this window, the last one, ends the process).
    destroySignInWindow();
    instanceGuard().release();
    const QString program = QDir(m_folder).filePath(app().exeFileName);
    // The new program runs the way this one was started (the same launch options).
    if (!platform::startProgram(program, QCoreApplication::arguments().mid(1))) {
        const QString text = QStringLiteral("已更新完毕请重新打开本程序");
        const QString title;
        const std::optional<platform::MessageAnswer> answer =
            co_await platform::ask(this, text, title, platform::MessageIcon::Question, platform::MessageButtons::Ok);
        if (!answer)
            co_return;
    }
    accept();
}

} // namespace lanque
