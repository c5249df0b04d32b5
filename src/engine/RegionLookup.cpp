/*
 * Walks the held rows in repeated passes, one request at a time, and writes the region found into
 * the model. Rows can come and go during each await, so indexes are checked again and results are
 * matched by number.
 */
#include "engine/RegionLookup.h"

#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "core/text/Gbk.h"
#include "data/SmsText.h"
#include "engine/NumberRowModel.h"
#include "platform/base/ServiceCall.h"

namespace lanque {

RegionLookup::RegionLookup(LineSource owner, NumberRowModel* rows)
    : PassPoller(std::move(owner), PassPauseMs, [this] { return pass(); }), m_rows(rows)
{
}

QCoro::Task<bool> RegionLookup::pass()
{
    const QString lookupAddress = app().regionLookupUrl;
    // Rows appended during the pass wait for the next one, as does a row that slides below the
    // current index after a removal.
    const int count = m_rows->count();
    for (int row = 0; row < count; ++row) {
        const bool looked = co_await lookUp(lookupAddress, row);
        if (!looked)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> RegionLookup::lookUp(QString lookupAddress, int index)
{
    if (index >= m_rows->count())
        co_return true;
    const NumberRow held = m_rows->at(index);
    if (!held.region.isEmpty() || held.number.isEmpty())
        co_return true;
    const QString number = held.number;
    const std::optional<QByteArray> reply =
        co_await platform::getBytes(loop().line(), calls::regionLookupUrl(lookupAddress, number), TimeoutMs);
    if (!reply)
        co_return false;
    const QString province = provinceInLookup(gbkDecode(*reply));
    // Every row of that number still without a region: the row read may have moved meanwhile.
    for (int row = 0; row < m_rows->count(); ++row) {
        const NumberRow now = m_rows->at(row);
        // One reply fills all rows sharing the number, and a region set meanwhile is kept.
        if (now.number == number && now.region.isEmpty())
            m_rows->updateAt(row, [&province](NumberRow& r) { r.region = province; });
    }
    co_return true;
}

} // namespace lanque
