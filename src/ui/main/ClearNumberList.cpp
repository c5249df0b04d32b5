/*
 * Walks a snapshot of the list's numbers, sending one request for each and pausing, then clears
 * the rows. List access goes through the window thread, while requests and pauses run on the
 * calling thread, so the list's life or the stop request is checked after each wait.
 */
#include "ClearNumberList.h"

#include "NumberListView.h"
#include "ServerGet.h"
#include "core/numbers/NumberRows.h"
#include "platform/base/WindowThread.h"

#include <QPointer>

#include <optional>

namespace lanque {

namespace {
struct ListedNumber {
    QString number;
    QString projectId;
};
} // namespace

bool clearNumberList(NumberListView* list, EndCall endCall)
{
    // On the window thread the list may go while a wait runs; a worker is stopped before it goes.
    std::optional<QPointer<NumberListView>> guard;
    // The QPointer is made only on the window thread, where the list is deleted; a worker relies
    // on its stop request instead.
    if (platform::isWindowThread())
        guard = QPointer<NumberListView>(list);
    const auto alive = [&guard] { return guard ? !guard->isNull() : !platform::currentStopRequested(); };

    const auto numbers = platform::onWindowThread<std::optional<QList<ListedNumber>>>(
        list,
        [list] {
            list->setProgressText(QStringLiteral("正在释放当前列表手机号码中请稍候.."));
            QList<ListedNumber> listed;
            for (int row = 0; row < list->rowCount(); ++row)
                listed.append({list->cell(row, numberColumn::Number), list->cell(row, numberColumn::ProjectId)});
            return std::optional(listed);
        },
        std::nullopt);
    if (!numbers)
        return false;
    // Three numbers mean at least 600 ms of pauses; rows with an empty number cost neither a
    // request nor a pause.
    for (const ListedNumber& listed : *numbers) {
        if (listed.number.isEmpty())
            continue;
        serverGet(list, endCall(listed.projectId, listed.number));
        if (!alive())
            return false;
        platform::waitPumping(ClearRequestPauseMs);
        if (!alive())
            return false;
    }
    return platform::runBlockingOnWindowThread(list, [list] {
        list->deleteAllRows();
        list->setProgressText({});
    });
}

} // namespace lanque
