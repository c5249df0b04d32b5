#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace lanque {

// The update window "用户端更新": downloads the update package from the web site, checks its
// signature, unpacks it into the program's folder and starts the new program.
class UpdateWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString PackageName = QStringLiteral("xjkhd.zip");

    explicit UpdateWindow(QWidget* parent = nullptr);
    ~UpdateWindow() override;

private:
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_progressTimer = nullptr;
};

} // namespace lanque
