#pragma once
#include "platform/base/Download.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;
class QTimer;

namespace lanque {

// The update window "用户端更新": downloads the update package from the web site, accepts it
// only with a valid signature of the announced version and the package, unpacks it into the program's folder, releases
// the single-instance claim, starts the new program and closes (which ends this process). The sign-in window is hidden
// while the update runs. When anything fails, or the update cannot be applied at all (no key to check a package, a
// program folder it cannot write), nothing is unpacked or started, the window tells why and sends the user to the web
// site, and says cannotUpdate(): the sign-in goes on beside it.
class UpdateWindow : public QDialog {
    Q_OBJECT
  public:
    static inline const QString PackageName = QStringLiteral("xjkhd.zip");
    static inline const QString SignatureName = QStringLiteral("xjkhd.zip.sig");
    static constexpr int ProgressPeriodMs = 100;
    static constexpr int PauseBeforeRestartMs = 2000;
    // The progress bar counts tenths of the package.
    static constexpr int ProgressSteps = 10;
    static constexpr qint64 MaxPackageBytes = qint64(256) * 1024 * 1024;

    // `version` is the announced version: the package's signature must cover it.
    explicit UpdateWindow(QString version, QWidget* parent = nullptr);
    ~UpdateWindow() override;

    // The status texts, each naming the web site.
    static QString downloadingText();
    static QString finishingText();
    static QString downloadFailedText();
    static QString signatureRefusedText();
    static QString unpackRefusedText();
    static QString noKeyText();
    static QString folderNotWritableText();

    // Why an update cannot be applied here, whatever the site offers; nothing when it can.
    static std::optional<QString> cannotApplyReason();

    // Whether the window has given up (and said why).
    bool hasGivenUp() const { return m_gaveUp; }

  Q_SIGNALS:
    // The update has given up; the window stays to tell why.
    void cannotUpdate();

  public:
    // Closing the window, however it is closed, ends the download at once.
    void done(int result) override;

  private:
    void showProgress();
    QCoro::Task<> downloadFinished(bool ok);
    // The package's signature from the web site; empty when it cannot be fetched. Nothing when
    // the window was closed meanwhile.
    QCoro::Task<std::optional<QByteArray>> fetchSignature();
    enum class Verdict { Unsigned, NotUnpacked, Unpacked };
    // Reads the package once, checks its signature over the announced version and the package,
    // and unpacks those same bytes into the program's folder. Nothing when the window was closed
    // meanwhile (the unpacking, once begun, still ends).
    QCoro::Task<std::optional<Verdict>> checkAndUnpack(QByteArray signature);
    void giveUp(const QString& text);
    QCoro::Task<> restart();

    QString m_version;
    QString m_folder;
    QString m_packageFile;
    qint64 m_totalSize = 0;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_progressTimer = nullptr;
    platform::Download m_download;
    bool m_gaveUp = false;
};

} // namespace lanque
