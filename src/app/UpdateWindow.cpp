#include "UpdateWindow.h"

#include "Process.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace lanque {

UpdateWindow::UpdateWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("用户端更新"));
    setObjectName(QStringLiteral("用户端更新"));
    resize(401, 89);
    m_status = ui::named(new QLabel(this), QStringLiteral("透明标签3"));
    m_progress = ui::named(new QProgressBar(this), QStringLiteral("进度条1"));
    m_progressTimer = new QTimer(this);
    m_progressTimer->setObjectName(QStringLiteral("时钟1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    destroySignInWindow();
}

UpdateWindow::~UpdateWindow() = default;

} // namespace lanque
