#include "UpdateWindow.h"

#include "Process.h"
#include "core/Globals.h"
#include "core/service/AnnouncedVersion.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "platform/base/ServiceCall.h"
#include "platform/base/UpdateSignature.h"
#include "platform/base/WindowThread.h"
#include "platform/base/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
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

    destroySignInWindow();

    // The update unpacks beside the program, wherever the process was started from.
    m_folder = app().programFolder;
    m_packageFile = QDir(m_folder).filePath(PackageName);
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

void UpdateWindow::downloadFinished(bool ok)
{
    m_progressTimer->stop();
    if (!ok) {
        giveUp(downloadFailedText());
        return;
    }
    m_progress->setValue(ProgressSteps);
    m_status->setText(finishingText());

    QPointer<UpdateWindow> self(this);
    const QByteArray signature = fetchSignature();
    if (!self)
        return;
    // Checking and unpacking read and write the disk: they run off the window thread, which
    // keeps painting meanwhile. Both use the same bytes, read once.
    const Verdict verdict = checkAndUnpack(signature);
    if (!self)
        return;
    QFile::remove(m_packageFile);
    if (verdict == Verdict::Unsigned) {
        giveUp(signatureRefusedText());
        return;
    }
    if (verdict == Verdict::NotUnpacked) {
        giveUp(unpackRefusedText());
        return;
    }
    m_status->setText(QStringLiteral("更新完成"));
    platform::waitPumping(PauseBeforeRestartMs);
    if (!self)
        return;
    restart();
}

UpdateWindow::Verdict UpdateWindow::checkAndUnpack(const QByteArray& signature) const
{
    Verdict verdict = Verdict::Unsigned;
    const QString packageFile = m_packageFile;
    const QString folder = m_folder;
    const QString version = m_version;
    const QString publicKey = app().updatePublicKey;
    platform::runOffWindowThread([&] {
        QFile package(packageFile);
        if (signature.isEmpty() || !package.open(QIODevice::ReadOnly) || package.size() > MaxPackageBytes)
            return;
        const QByteArray bytes = package.read(MaxPackageBytes + 1);
        if (bytes.size() > MaxPackageBytes ||
            !platform::verifyUpdateSignature(updateSignedBytes(version, bytes), signature, publicKey))
            return;
        // The bytes just verified are what is unpacked: a private copy that nobody else can
        // change between the check and the unpacking.
        verdict = Verdict::NotUnpacked;
        QTemporaryFile verified;
        if (!verified.open() || verified.write(bytes) != bytes.size() || !verified.flush())
            return;
        platform::ZipArchive archive(verified.fileName());
        if (archive.unpackTo(folder))
            verdict = Verdict::Unpacked;
    });
    return verdict;
}

QByteArray UpdateWindow::fetchSignature() const
{
    // transitional: goes with the last blocking caller
    const std::optional<platform::HttpReply> reply =
        QCoro::waitFor(platform::getReply(platform::Lifeline(), calls::updateSignatureUrl(app().siteHost)));
    return reply && reply->status == 200 ? reply->body : QByteArray();
}

void UpdateWindow::giveUp(const QString& text)
{
    QFile::remove(m_packageFile);
    m_status->setText(text);
}

void UpdateWindow::restart()
{
    // The new program claims the single-instance name as it starts: this process lets go of it
    // first, and then ends (closing this window ends the start-up, and with it the process).
    instanceGuard().release();
    const QString program = QDir(m_folder).filePath(app().exeFileName);
    // The new program runs the way this one was started (the same launch options).
    if (!platform::startProgram(program, QCoreApplication::arguments().mid(1)))
        platform::messageBox(this, QStringLiteral("已更新完毕请重新打开本程序"), {}, platform::MessageIcon::Question,
                             platform::MessageButtons::Ok);
    accept();
}

} // namespace lanque
