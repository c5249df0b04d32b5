/*
 * Walks the held numbers on a worker thread and fills in missing regions, pass after pass until
 * stopped. The model belongs to the window thread, so reads are run there and waited for, while
 * the result is posted there. The request itself blocks just the worker.
 */
#include "ui/numbers/RegionLookup.h"

#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "data/SmsText.h"
#include "platform/base/ServiceCall.h"
#include "platform/base/WindowThread.h"
#include "ui/numbers/NumberRowModel.h"

namespace lanque {

RegionLookup::RegionLookup(NumberRowModel* rows) : m_rows(rows)
{
    m_worker.setRoutine([this] { run(); });
}

void RegionLookup::run()
{
    NumberRowModel* rows = m_rows;
    const QString lookupAddress = platform::onWindowThread<QString>(rows, [] { return app().regionLookupUrl; });
    while (!platform::currentStopRequested()) {
        const int count = platform::onWindowThread<int>(
            rows, [rows] { return rows->count(); }, 0);
        // The count is a snapshot for this pass; rows added later are met in the next one.
        for (int row = 0; row < count && !platform::currentStopRequested(); ++row)
            lookUp(lookupAddress, row);
        platform::waitPumping(PassPauseMs);
    }
}

void RegionLookup::lookUp(const QString& lookupAddress, int index)
{
    NumberRowModel* rows = m_rows;
    const QString number = platform::onWindowThread<QString>(rows, [rows, index] {
        const NumberRow row = rows->at(index);
        // An empty string stands for "nothing to do", covering both a row with a region and one
        // without a number.
        return row.region.isEmpty() ? row.number : QString();
    });
    if (number.isEmpty())
        return;
    const QString reply = platform::serviceGet(calls::regionLookupUrl(lookupAddress, number), TimeoutMs);
    if (platform::currentStopRequested())
        return;
    const QString province = provinceInLookup(reply);
    // Every row of that number still without a region: the row read may have moved meanwhile.
    platform::postToWindowThread(rows, [rows, number, province] {
        // Matching by number also fills duplicates, and a region set meanwhile is kept.
        for (int row = 0; row < rows->count(); ++row) {
            const NumberRow held = rows->at(row);
            if (held.number == number && held.region.isEmpty())
                rows->updateAt(row, [&province](NumberRow& r) { r.region = province; });
        }
    });
}

} // namespace lanque
