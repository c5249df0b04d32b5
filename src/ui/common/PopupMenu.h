#pragma once
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace lanque::popupMenu {

// A popup menu of a window: the menu carries its title as its name, each item its text.
QMenu* create(QWidget* parent, const QString& title, const QStringList& items);

// The item with that text; null when the menu has none.
QAction* item(const QMenu* menu, const QString& text);

// Pops the menu up (below `button`, or at a screen position) and returns at once: the chosen
// item acts through its `triggered` signal.
void popUpBelow(QMenu* menu, const QWidget* button);
void popUpAt(QMenu* menu, const QPoint& globalPos);

} // namespace lanque::popupMenu
