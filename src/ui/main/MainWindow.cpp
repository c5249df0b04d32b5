#include "MainWindow.h"

#include "app/Process.h"

#include <QEvent>

namespace lanque {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("岚雀平台用户端"));
    setObjectName(QStringLiteral("岚雀平台用户端"));
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(50, 50, 1053, 700);
}

MainWindow::~MainWindow() = default;

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        firstActivation();
    }
    return QMainWindow::event(event);
}

void MainWindow::firstActivation()
{
    destroySignInWindow();
}

} // namespace lanque
