#pragma once
#include <QObject>
#include <QPointer>

class QMenu;
class QMainWindow;

namespace lanque {

class NumberRowModel;

// The main window in the tray while it exists: the tool tip names the user and how many numbers
// wait for a code; the menu "托盘菜单" opens the main window or quits through the window's own
// exit confirmation; a click shows or raises the window. Where the desktop has no system tray
// nothing is shown, and the tool tip and menu are kept all the same.
class TrayPresence : public QObject {
    Q_OBJECT
  public:
    TrayPresence(QMainWindow* window, const NumberRowModel* numbers);
    ~TrayPresence() override;

    QString toolTip() const { return m_toolTip; }
    QMenu* menu() const { return m_menu; }

    static QString toolTipText(const QString& userName, int waiting);

  private:
    void update();
    void showWindow();

    QMainWindow* m_window;
    const NumberRowModel* m_numbers;
    QMenu* m_menu = nullptr;
    QString m_toolTip;
};

} // namespace lanque
