/*
 * Stores each cell twice in its tree item: the cut text for display and the full text under a
 * private data role that wholeCell reads back.
 */
#include "ui/common/ServiceRows.h"

#include "core/text/Text.h"
#include "platform/ReportView.h"

namespace lanque::serviceRows {

namespace {
constexpr int WholeTextRole = Qt::UserRole + 1;
}

void append(platform::ReportView* list, const QStringList& cells)
{
    const int row = list->insertRow();
    for (int column = 0; column < cells.size(); ++column)
        setCell(list, row, column, cells[column]);
}

void appendAll(platform::ReportView* list, const QList<QStringList>& rows)
{
    for (const QStringList& cells : rows)
        append(list, cells);
}

void setCell(platform::ReportView* list, int row, int column, const QString& text)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    // Cells outside the list are dropped silently, so a row with more cells than the list has
    // columns loses only the surplus.
    if (!item || column < 0 || column >= list->columnCount())
        return;
    item->setText(column, shownText(text));
    item->setData(column, WholeTextRole, text);
}

QString wholeCell(const platform::ReportView* list, int row, int column)
{
    const QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item || column < 0 || column >= list->columnCount())
        return {};
    const QVariant whole = item->data(column, WholeTextRole);
    // A cell whose text was set without setCell has no stored whole text, so its shown text is
    // returned.
    return whole.isValid() ? whole.toString() : item->text(column);
}

} // namespace lanque::serviceRows
