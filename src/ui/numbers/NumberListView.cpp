/*
 * Draws the rows of a shared model as a flat table and lays a label with the progress text over
 * it. Selection goes through two functions that deal in row numbers, with -1 for none. A right
 * press selects the row under it before the menu signal goes out, so a receiver reads the row that
 * was clicked. Resizing and new text both re-place the label, while font changes and showing refit
 * the state column.
 */
#include "ui/numbers/NumberListView.h"

#include "core/numbers/NumberRows.h"
#include "platform/Controls.h"
#include "platform/ReportHeader.h"
#include "ui/numbers/NumberRowModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

namespace lanque {

namespace {
// The progress text's place over the list, from the list's top left corner.
constexpr int ProgressLeft = 321;
constexpr int ProgressTop = 152;
constexpr int ProgressWidth = 336;
constexpr int ProgressHeight = 20;
// Room either side of a cell's text.
constexpr int StateColumnPadding = 8;

// A width of 0 marks a hidden column: the constructor hides what has 0 here. The visible seven add
// up to 1050.
constexpr int ColumnWidths[numberColumn::Count] = {70, 100, 120, 100, 100, 60, 500, 0, 0};
} // namespace

NumberListView::NumberListView(NumberRowModel* rows, const QString& name, QWidget* parent)
    : QTreeView(parent), m_rows(rows)
{
    platform::named(this, name);
    setHeader(new platform::ReportHeader(this));
    setModel(rows);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    for (int column = 0; column < numberColumn::Count; ++column) {
        setColumnWidth(column, ColumnWidths[column]);
        setColumnHidden(column, ColumnWidths[column] == 0);
    }
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT rowDoubleClicked(index.row());
    });
    m_progress = platform::named(new QLabel(this), QStringLiteral("透明标签_取号_状态提示"));
    // Plain text keeps anything that looks like markup in a message from being rendered as such.
    m_progress->setTextFormat(Qt::PlainText);
    m_progress->setAlignment(Qt::AlignCenter);
    // The label lies over the rows, so presses on it must pass through to the list beneath.
    m_progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progress->hide();
}

int NumberListView::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void NumberListView::selectRow(int row)
{
    // Cleared before the range check, so an index such as -1, or one past the end, leaves nothing
    // selected.
    clearSelection();
    if (row < 0 || row >= m_rows->count())
        return;
    const QModelIndex index = m_rows->index(row, 0);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Moves the keyboard position along with the selection, so the arrow keys go on from this row.
    setCurrentIndex(index);
}

void NumberListView::setProgressText(const QString& text)
{
    m_progress->setText(text);
    m_progress->setVisible(!text.isEmpty());
    // Placed after the text is set, since the label's width depends on the size hint of the new
    // text.
    placeProgressText();
    m_progress->raise();
}

QString NumberListView::progressText() const
{
    return m_progress->text();
}

void NumberListView::mousePressEvent(QMouseEvent* event)
{
    // The base class handles the press first; the selection made below for a right click then has
    // the last word.
    QTreeView::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        selectRow(index.row());
    Q_EMIT menuRequested(event->globalPosition().toPoint());
}

void NumberListView::fitStateColumn()
{
    // As wide as its longest state, "短信已达到", in the font and scale in use (the style sheet
    // sets the font once the list is polished, so this runs again then).
    const int stateWidth = fontMetrics().horizontalAdvance(rowState::Arrived) + 2 * StateColumnPadding;
    // The designed width is the lower bound: a larger font widens the column, a smaller one does
    // not narrow it.
    setColumnWidth(numberColumn::State, std::max(ColumnWidths[numberColumn::State], stateWidth));
}

void NumberListView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitStateColumn();
}

void NumberListView::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    fitStateColumn();
}

void NumberListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    placeProgressText();
}

void NumberListView::placeProgressText()
{
    // At its place while the list is as wide as designed; kept inside a narrower list.
    const int width = std::max(ProgressWidth, m_progress->sizeHint().width());
    // The label stays at 321 while the list is at least 657 wide (321 + 336). At 600 it moves to
    // 264, and at 300 the difference is negative, so it starts at 0.
    const int left = std::max(0, std::min(ProgressLeft, this->width() - width));
    m_progress->setGeometry(left, std::min(ProgressTop, height() - ProgressHeight), width, ProgressHeight);
}

} // namespace lanque
