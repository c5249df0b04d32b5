/*
 * Keeps the tray icon's tool tip and menu in step with the main window and its numbers. Changes in
 * the number model lead to update(), which counts the waiting rows anew; clicks on the icon and
 * the first menu item lead to showWindow(). The icon belongs to the process and may be absent, so
 * it is fetched and tested at each use.
 */
#include "ui/main/TrayPresence.h"

#include "core/Globals.h"
#include "platform/Controls.h"
#include "platform/Tray.h"
#include "ui/numbers/NumberRowModel.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>

namespace lanque {

TrayPresence::TrayPresence(QMainWindow* window, const NumberRowModel* numbers)
    : QObject(window), m_window(window), m_numbers(numbers)
{
    m_menu = platform::named(new QMenu(window), QStringLiteral("托盘菜单"));
    connect(m_menu->addAction(QStringLiteral("打开主窗口")), &QAction::triggered, this, &TrayPresence::showWindow);
    // Quitting closes the main window, which asks "退出用户端" first.
    connect(m_menu->addAction(QStringLiteral("退出")), &QAction::triggered, window, &QWidget::close);
    // These two signals share one signature and fit in a list; dataChanged and modelReset differ
    // and need their own connections.
    for (const auto signal : {&NumberRowModel::rowsInserted, &NumberRowModel::rowsRemoved})
        connect(numbers, signal, this, &TrayPresence::update);
    connect(numbers, &NumberRowModel::dataChanged, this, &TrayPresence::update);
    connect(numbers, &NumberRowModel::modelReset, this, &TrayPresence::update);
    if (QSystemTrayIcon* tray = platform::processTrayIcon()) {
        tray->setContextMenu(m_menu);
        connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                showWindow();
        });
        tray->show();
    }
    update();
}

// The icon can outlive this object, so it must not keep a pointer to the menu, which is destroyed
// with the window.
TrayPresence::~TrayPresence()
{
    if (QSystemTrayIcon* tray = platform::processTrayIcon()) {
        tray->hide();
        tray->setContextMenu(nullptr);
        tray->setToolTip(QStringLiteral("岚雀接码"));
    }
}

QString TrayPresence::toolTipText(const QString& userName, int waiting)
{
    return QStringLiteral("岚雀接码\n用户:") + userName + QStringLiteral("\n等待验证码:") + QString::number(waiting);
}

// The user name is read here as well, so a new name appears only with the next change in the rows.
void TrayPresence::update()
{
    int waiting = 0;
    for (const NumberRow& row : m_numbers->rows())
        waiting += row.waitsForCode() ? 1 : 0;
    m_toolTip = toolTipText(currentUser().userName, waiting);
    if (QSystemTrayIcon* tray = platform::processTrayIcon())
        tray->setToolTip(m_toolTip);
}

void TrayPresence::showWindow()
{
    // show() alone would leave a minimized window minimized.
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace lanque
