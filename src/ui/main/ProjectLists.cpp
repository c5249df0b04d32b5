/*
 * Fills the project combo boxes from the service, by search on the window thread or by favourites
 * on a worker. Both disable the window, pause, request and then fill. The worker touches widgets
 * only through blocking hand-overs to the window thread.
 */
#include "ProjectLists.h"

#include "ServerGet.h"
#include "WindowLock.h"
#include "core/text/Text.h"
#include "platform/MessageBox.h"
#include "platform/base/WindowThread.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

namespace lanque::projectLists {

void fill(QComboBox* list, const QStringList& items)
{
    list->clear();
    list->addItems(items);
    // Index -1 means no selection.
    list->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

bool search(QWidget* page, QComboBox* list, const QString& searchText, ProjectListKind kind)
{
    const QString text = removeBlanks(searchText);
    if (text.isEmpty()) {
        platform::messageBox(page->window(), QStringLiteral("请输入项目ID或关键字"));
        return false;
    }
    // The wait below keeps handling events, so the page can be destroyed during it; this pointer
    // then turns null.
    QPointer<QWidget> self(page);
    list->clear();
    windowLock::disable(page);
    platform::waitPumping(requestPauseMs);
    if (!self)
        return false;
    const QString reply = serverGet(page, calls::projectSearch(text));
    // Tested again, before the list, which may have gone with the page, is touched.
    if (!self)
        return false;
    fill(list, searchListItems(reply, kind));
    return true;
}

void loadFavourites(QWidget* page, QComboBox* list, ProjectListKind kind, const std::function<void()>& afterFill)
{
    platform::runBlockingOnWindowThread(page, [page] { windowLock::disable(page); });
    platform::waitPumping(requestPauseMs);
    // A failed hand-over ends the load before any request is sent.
    if (!platform::runBlockingOnWindowThread(page, [list] { list->clear(); }))
        return;
    const QString reply = serverGet(page, calls::favourites(kind));
    const QStringList items = favouriteListItems(reply, kind);
    if (!platform::runBlockingOnWindowThread(page, [list, items] { fill(list, items); }))
        return;
    // Runs before the window is enabled, so the user cannot act on a half-prepared page.
    if (afterFill)
        afterFill();
    platform::runBlockingOnWindowThread(page, [page] { windowLock::enable(page); });
}

} // namespace lanque::projectLists
