/*
 * Searches the project names of a docking list from a given row, downward or upward, and selects,
 * scrolls to and focuses the hit; a hit also becomes the cursor from which the next find
 * continues.
 */
#include "DockingFind.h"

#include "core/service/DockingRecord.h"
#include "platform/Awaits.h"
#include "platform/ReportView.h"

namespace lanque {

void DockingFind::first(platform::ReportView* list, const QString& keyword)
{
    search(list, keyword, 0, 1);
}

void DockingFind::next(platform::ReportView* list, const QString& keyword)
{
    // Stepping before the search keeps the last hit from being found again: after a hit in row 4
    // the search starts at row 5.
    ++m_cursor;
    search(list, keyword, m_cursor, 1);
}

void DockingFind::previous(platform::ReportView* list, const QString& keyword)
{
    --m_cursor;
    search(list, keyword, m_cursor, -1);
}

void DockingFind::search(platform::ReportView* list, const QString& keyword, int from, int step)
{
    QStringList names;
    for (int row = 0; row < list->rowCount(); ++row)
        names << list->cell(row, docking::NameColumn);
    const int found = docking::findRow(names, keyword, from, step);
    if (found < 0) {
        platform::ask(list->window(), QStringLiteral("找不到：") + keyword, {}, platform::MessageIcon::None,
                      platform::MessageButtons::Ok);
        return;
    }
    list->selectRow(found);
    list->scrollToRow(found);
    list->setFocus();
    m_cursor = found;
}

} // namespace lanque
