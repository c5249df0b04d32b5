/*
 * Builds popup menus whose items can be found by their text, and shows them without waiting for a
 * choice.
 */
#include "ui/common/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace lanque::popupMenu {

QMenu* create(QWidget* parent, const QString& title, const QStringList& items)
{
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(title);
    for (const QString& text : items)
        menu->addAction(text)->setObjectName(text);
    return menu;
}

QAction* item(const QMenu* menu, const QString& text)
{
    // The match is exact, and of two items with the same text the first is returned.
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void popUpBelow(QMenu* menu, const QWidget* button)
{
    popUpAt(menu, button->mapToGlobal(QPoint(0, button->height())));
}

void popUpAt(QMenu* menu, const QPoint& globalPos)
{
    menu->popup(globalPos);
}

} // namespace lanque::popupMenu
