/*
 * Fills empty region cells of a number list from a worker thread. run() passes over the rows again
 * and again with a pause between passes, and lookUp() handles one row: read the number, ask the
 * service, write the province. The list belongs to the window thread, so each read and write of it
 * is handed over there, while the slow request stays on the worker.
 */
#include "RegionLookup.h"

#include "NumberListView.h"
#include "core/Globals.h"
#include "core/numbers/NumberRows.h"
#include "core/service/ServiceCalls.h"
#include "data/SmsText.h"
#include "platform/base/ServiceCall.h"
#include "platform/base/WindowThread.h"

#include <optional>

namespace lanque {

RegionLookup::RegionLookup(NumberListView* list) : m_list(list)
{
    m_worker.setRoutine([this] { run(); });
}

void RegionLookup::run()
{
    NumberListView* list = m_list;
    // Read once per run; a later change of the address takes effect only after a restart of the
    // worker.
    const QString lookupUrl = platform::onWindowThread<QString>(list, [] { return app().regionLookupUrl; });
    while (!platform::currentStopRequested()) {
        // A snapshot: rows added during this pass are reached in the next one.
        const int rows = platform::onWindowThread<int>(
            list, [list] { return list->rowCount(); }, 0);
        for (int row = 0; row < rows && !platform::currentStopRequested(); ++row)
            lookUp(lookupUrl, row);
        platform::waitPumping(passPauseMs);
    }
}

void RegionLookup::lookUp(const QString& lookupUrl, int row)
{
    NumberListView* list = m_list;
    // An empty string stands for both "already has a region" and "has no number"; either way the
    // row is skipped without a request.
    const QString number = platform::onWindowThread<QString>(list, [list, row] {
        return list->cell(row, numberColumn::Region).isEmpty() ? list->cell(row, numberColumn::Number) : QString();
    });
    if (number.isEmpty())
        return;
    const QString reply = platform::serviceGet(calls::regionLookupUrl(lookupUrl, number), timeoutMs);
    // A stop asked for during the request drops the reply, so no write is posted to the list after
    // it.
    if (platform::currentStopRequested())
        return;
    const QString province = provinceInLookup(reply);
    // Every row of that number still without a region: the row read may have moved meanwhile.
    platform::postToWindowThread(list, [list, number, province] {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cell(r, numberColumn::Number) == number && list->cell(r, numberColumn::Region).isEmpty())
                list->setCell(r, numberColumn::Region, province);
    });
}

} // namespace lanque
