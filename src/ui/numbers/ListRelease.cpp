#include "ui/numbers/ListRelease.h"

#include "platform/base/WindowThread.h"
#include "ui/common/ServerGet.h"
#include "ui/numbers/NumberRowModel.h"

#include <QPointer>

#include <optional>

namespace lanque {

ListRelease::ListRelease(NumberRowModel* rows, QObject* parent) : QObject(parent), m_rows(rows) {}

bool ListRelease::run(EndCall endCall)
{
    // On the window thread the owner may go while a wait runs; a worker is stopped before it goes.
    const bool onWindowThread = platform::isWindowThread();
    QPointer<ListRelease> self(this);
    const auto alive = [&] { return onWindowThread ? !self.isNull() : !platform::currentStopRequested(); };

    NumberRowModel* rows = m_rows;
    const auto held = platform::onWindowThread<std::optional<QList<NumberRow>>>(
        this,
        [this, rows] {
            ++m_running;
            Q_EMIT progressTextChanged(ProgressText);
            return std::optional(rows->rows());
        },
        std::nullopt);
    if (!held)
        return false;
    const auto finish = [this, rows](bool ended) {
        if (ended) {
            rows->removeAll();
            Q_EMIT progressTextChanged({});
        }
        --m_running;
    };
    // Every row is ended, also one whose number is empty: the service decides what it holds.
    for (const NumberRow& row : *held) {
        serverGet(this, endCall(row.projectId, row.number));
        if (alive())
            platform::waitPumping(RequestPauseMs);
        if (!alive()) {
            platform::postToWindowThread(this, [finish] { finish(false); });
            return false;
        }
    }
    return platform::runBlockingOnWindowThread(this, [finish] { finish(true); });
}

} // namespace lanque
