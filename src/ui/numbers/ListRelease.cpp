/*
 * Copies the held rows, awaits the end calls for that copy on the page's lifeline, and touches the
 * model again only when the await reports completion, so the walk does not depend on the live
 * list.
 */
#include "ui/numbers/ListRelease.h"

#include "platform/Awaits.h"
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
    const platform::Lifeline line = platform::lifeline(m_page);
    const auto ended = co_await endNumbers(line, held, endCall, RequestPauseMs);
    if (!ended)
        co_return false;
    m_rows->removeAll();
    Q_EMIT progressTextChanged({});
    --m_running;
    co_return true;
}

} // namespace lanque
