#include "ui/numbers/ListRelease.h"

#include "platform/Awaits.h"
#include "ui/common/ServerGet.h"
#include "ui/numbers/NumberRowModel.h"

#include <QWidget>

#include <optional>

namespace lanque {

ListRelease::ListRelease(NumberRowModel* rows, QWidget* page) : QObject(page), m_rows(rows), m_page(page) {}

QCoro::Task<bool> ListRelease::run(EndCall endCall)
{
    ++m_running;
    Q_EMIT progressTextChanged(ProgressText);
    const QList<NumberRow> held = m_rows->rows();
    // Every row is ended, also one whose number is empty: the service decides what it holds.
    for (const NumberRow& row : held) {
        const auto ended = co_await serviceText(m_page, endCall(row.projectId, row.number));
        if (!ended)
            co_return false;
        const auto paused = co_await platform::pause(m_page, RequestPauseMs);
        if (!paused)
            co_return false;
    }
    m_rows->removeAll();
    Q_EMIT progressTextChanged({});
    --m_running;
    co_return true;
}

} // namespace lanque
