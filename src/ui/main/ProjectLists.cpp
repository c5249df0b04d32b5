#include "ProjectLists.h"

#include "ServerGet.h"
#include "WindowLock.h"
#include "core/Text.h"
#include "platform/MessageBox.h"
#include "platform/WindowThread.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

namespace lanque::ProjectLists {

void fill(QComboBox* list, const QStringList& items)
{
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

bool search(QWidget* page, QComboBox* list, const QString& searchText, ProjectListKind kind)
{
    const QString text = removeBlanks(searchText);
    if (text.isEmpty()) {
        ui::messageBox(page->window(), QStringLiteral("请输入项目ID或关键字"));
        return false;
    }
    QPointer<QWidget> self(page);
    list->clear();
    WindowLock::disable(page);
    ui::waitPumping(requestPauseMs);
    if (!self)
        return false;
    const QString reply = serverGet(page, &ServerTable::addr83, QStringLiteral("/liebiao_xm/"),
                                    {{QStringLiteral("lx"), QStringLiteral("1")}, {QStringLiteral("ss"), text}});
    if (!self)
        return false;
    fill(list, searchListItems(reply, kind));
    return true;
}

void loadFavourites(QWidget* page, QComboBox* list, ProjectListKind kind, const std::function<void()>& afterFill)
{
    ui::runBlockingOnWindowThread(page, [page] { WindowLock::disable(page); });
    ui::waitPumping(requestPauseMs);
    if (!ui::runBlockingOnWindowThread(page, [list] { list->clear(); }))
        return;
    RequestKeys keys;
    if (kind == ProjectListKind::Send)
        keys.append({QStringLiteral("l"), QStringLiteral("1")});
    const QString reply = serverGet(page, &ServerTable::addr83, QStringLiteral("/xiangmu_ysc/"), keys);
    const QStringList items = favouriteListItems(reply, kind);
    if (!ui::runBlockingOnWindowThread(page, [list, items] { fill(list, items); }))
        return;
    if (afterFill)
        afterFill();
    ui::runBlockingOnWindowThread(page, [page] { WindowLock::enable(page); });
}

} // namespace lanque::ProjectLists
