/*
 * Shows the taken numbers as rows of a report list, with a progress label floating over them. Rows
 * are appended at the end, and callers find them again either by order and number or through a
 * persistent key, because a plain index goes stale when earlier rows are removed. Right clicks
 * from two sources, on a row and beside the rows, are merged into the one signal menuRequested.
 * The label is a child widget outside any layout, so it is placed by hand after each text change
 * and each resize.
 */
#include "NumberListView.h"

#include "core/Timing.h"
#include "core/numbers/NumberRows.h"
#include "core/text/DateTimeText.h"
#include "platform/Controls.h"

#include <QLabel>
#include <QMouseEvent>

namespace lanque {

namespace {
// The progress text's place over the list.
constexpr int progressTop = 152;
// A minimum: a longer text widens the label.
constexpr int progressWidth = 336;
constexpr int progressHeight = 20;
} // namespace

NumberListView::NumberListView(QWidget* parent) : platform::ReportView(parent)
{
    platform::named(this, QStringLiteral("超级列表框_取码_列表框"));
    setColumns({{QStringLiteral("序号"), 70},
                {QStringLiteral("订单"), 100},
                {QStringLiteral("手机号码"), 120},
                {QStringLiteral("归属地"), 100},
                {QStringLiteral("验证码"), 100},
                {QStringLiteral("状态"), 60},
                {QStringLiteral("短信内容"), 500},
                {QString(), 0},
                {QString(), 0}});
    // The row index is dropped: the base has selected the row by then, so a receiver can ask for
    // the selection.
    connect(this, &platform::ReportView::rowRightClicked, this,
            [this](int, const QPoint& globalPos) { Q_EMIT menuRequested(globalPos); });
    m_progress = platform::named(new QLabel(this), QStringLiteral("透明标签_取号_状态提示"));
    m_progress->setAlignment(Qt::AlignCenter);
    // Clicks on the label fall through to the list, so rows beneath it can still be selected.
    m_progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progress->hide();
}

int NumberListView::addTakenRow(const QString& order, const QString& number, const QString& projectId)
{
    // Cells not set below, such as code and SMS, stay empty until something fills them.
    QStringList cells(numberColumn::Count);
    // With three rows in the list the new one shows 4. The text is fixed at this moment and does
    // not follow later removals.
    cells[numberColumn::Index] = QString::number(rowCount() + 1);
    cells[numberColumn::Order] = order;
    cells[numberColumn::Number] = number;
    cells[numberColumn::TakenAt] = dateTimeText(timing::now());
    cells[numberColumn::ProjectId] = projectId;
    return appendRow(cells);
}

int NumberListView::rowOf(const QString& order, const QString& number) const
{
    // Both cells must match; with duplicates the topmost row wins.
    for (int row = 0; row < rowCount(); ++row)
        if (cell(row, numberColumn::Order) == order && cell(row, numberColumn::Number) == number)
            return row;
    return -1;
}

QPersistentModelIndex NumberListView::rowKey(int row) const
{
    // An index out of range, such as the -1 of rowOf, gives an invalid key, which rowOfKey turns
    // back into -1.
    return row >= 0 && row < rowCount() ? QPersistentModelIndex(model()->index(row, 0)) : QPersistentModelIndex();
}

int NumberListView::rowOfKey(const QPersistentModelIndex& key) const
{
    return key.isValid() ? key.row() : -1;
}

QString NumberListView::allNumbersText() const
{
    QString text;
    for (int row = 0; row < rowCount(); ++row) {
        const QString number = cell(row, numberColumn::Number);
        // Rows without a number add no blank line to the text.
        if (!number.isEmpty())
            text += number + QStringLiteral("\r\n");
    }
    return text;
}

void NumberListView::setProgressText(const QString& text)
{
    m_progress->setText(text);
    m_progress->setVisible(!text.isEmpty());
    // Placed after the text is set, because the width depends on the label's size hint.
    placeProgressText();
    m_progress->raise();
}

QString NumberListView::progressText() const
{
    return m_progress->text();
}

void NumberListView::mousePressEvent(QMouseEvent* event)
{
    // Read before the base handles the press, since the receivers of its signals may change the
    // list. A press on a row leaves this false, so the menu is not requested twice.
    const bool besideRows = event->button() == Qt::RightButton && !itemAt(event->position().toPoint());
    const QPoint globalPos = event->globalPosition().toPoint();
    // A press on a row selects it and reports rowRightClicked, which asks for the menu too.
    platform::ReportView::mousePressEvent(event);
    if (besideRows)
        Q_EMIT menuRequested(globalPos);
}

void NumberListView::resizeEvent(QResizeEvent* event)
{
    platform::ReportView::resizeEvent(event);
    placeProgressText();
}

void NumberListView::placeProgressText()
{
    // In a list 1000 wide a short text gives width 336 and left edge (1000 - 336) / 2 = 332. The
    // top is 152, but in a list only 100 high it moves up to 80 so that the label stays inside.
    const int width = std::max(progressWidth, m_progress->sizeHint().width());
    m_progress->setGeometry((this->width() - width) / 2, std::min(progressTop, height() - progressHeight), width,
                            progressHeight);
}

} // namespace lanque
