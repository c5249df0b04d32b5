#include "ClearNumberList.h"

#include "NumberListView.h"
#include "ServerGet.h"
#include "core/NumberRows.h"
#include "platform/WindowThread.h"

#include <QPointer>

#include <optional>

namespace lanque {

namespace {
struct ListedNumber {
    QString number;
    QString projectId;
};
} // namespace

bool clearNumberList(NumberListView* list, const QString& path)
{
    // On the window thread the list may go while a wait runs; a worker is stopped before it goes.
    std::optional<QPointer<NumberListView>> guard;
    if (ui::isWindowThread())
        guard = QPointer<NumberListView>(list);
    const auto alive = [&guard] { return guard ? !guard->isNull() : !ui::currentStopRequested(); };

    const auto numbers = ui::onWindowThread<std::optional<QList<ListedNumber>>>(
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
    for (const ListedNumber& listed : *numbers) {
        if (listed.number.isEmpty())
            continue;
        serverGet(list, &ServerTable::addr107, path,
                  {{QStringLiteral("id"), listed.projectId}, {QStringLiteral("phone"), listed.number}});
        if (!alive())
            return false;
        ui::waitPumping(ClearRequestPauseMs);
        if (!alive())
            return false;
    }
    return ui::runBlockingOnWindowThread(list, [list] {
        list->deleteAllRows();
        list->setProgressText({});
    });
}

} // namespace lanque
