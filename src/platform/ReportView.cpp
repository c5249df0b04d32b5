/*
 * Wraps a tree widget so that callers deal in row and column numbers instead of items. Methods
 * look up the top-level item for a row at the moment of use, and clicks go the other way, from
 * item to row number, before they are emitted. Columns have to be set before cells are filled,
 * since cell access is checked against the column count.
 */
#include "platform/ReportView.h"

#include "platform/ReportHeader.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>

namespace lanque::platform {

ReportView::ReportView(QWidget* parent) : QTreeWidget(parent)
{
    // The header is replaced first, because the stretch setting below applies to whichever header
    // is installed by then.
    setHeader(new ReportHeader(this));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { Q_EMIT rowClicked(indexOfTopLevelItem(item)); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { Q_EMIT rowDoubleClicked(indexOfTopLevelItem(item)); });
}

void ReportView::setColumns(const QList<Column>& columns)
{
    // Set first because setHeaderLabels() adds missing columns but does not remove surplus ones.
    setColumnCount(static_cast<int>(columns.size()));
    QStringList Titles;
    for (const Column& c : columns)
        Titles << c.title;
    setHeaderLabels(Titles);
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns[i].width);
        setColumnHidden(i, columns[i].width == 0);
    }
}

int ReportView::insertRow(int index)
{
    auto* item = new QTreeWidgetItem;
    // With 3 rows, -1 and 7 both become 3, which appends; the corrected index is returned.
    if (index < 0 || index > topLevelItemCount())
        index = topLevelItemCount();
    insertTopLevelItem(index, item);
    return index;
}

int ReportView::appendRow(const QStringList& cells)
{
    const int row = insertRow();
    // Cells beyond the column count are dropped by setCell().
    for (int c = 0; c < cells.size(); ++c)
        setCell(row, c, cells[c]);
    return row;
}

void ReportView::setCell(int row, int column, const QString& text)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || column < 0 || column >= columnCount())
        return;
    item->setText(column, text);
}

QString ReportView::cell(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item || column < 0 || column >= columnCount())
        return {};
    return item->text(column);
}

bool ReportView::deleteRow(int row)
{
    // takeTopLevelItem() hands over ownership, so the item is deleted here; a row outside the list
    // gives null and the result false.
    QTreeWidgetItem* item = takeTopLevelItem(row);
    delete item;
    return item != nullptr;
}

void ReportView::deleteAllRows()
{
    clear();
}

int ReportView::rowCount() const
{
    return topLevelItemCount();
}

int ReportView::selectedRow() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

QList<int> ReportView::selectedRows() const
{
    QList<int> rows;
    for (QTreeWidgetItem* item : selectedItems())
        rows << indexOfTopLevelItem(item);
    // Selection order need not be row order: rows 4 and 1 come back as 1, 4.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ReportView::selectRow(int row)
{
    // Clearing comes first, so a row outside the list leaves nothing selected.
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

void ReportView::scrollToRow(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        scrollToItem(item);
}

void ReportView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    QPointer<ReportView> self(this);
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item) {
        // Selected before the signal, so a handler that reads selectedRow() gets the clicked row.
        selectRow(indexOfTopLevelItem(item));
        Q_EMIT rowRightClicked(indexOfTopLevelItem(item), event->globalPosition().toPoint());
    }
    // A menu of the row may have run its items, and one may have closed the list's window.
    if (self)
        Q_EMIT rightClicked(event->globalPosition().toPoint());
}

} // namespace lanque::platform
