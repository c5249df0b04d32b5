/*
 * Keeps the held numbers in one list and presents it to Qt views as a flat, read-only table. Rows
 * are found again by order and number, because an index may shift whenever an earlier row goes.
 * Each change to the list is announced to the views through Qt's begin/end calls or dataChanged,
 * so edits must go through these methods.
 */
#include "engine/NumberRowModel.h"

#include "core/Timing.h"
#include "core/text/DateTimeText.h"
#include "core/text/Text.h"

namespace lanque {

namespace {
// Indexed by column, so the order must match numberColumn; the last two columns have blank
// headings.
const QString Titles[numberColumn::Count] = {QStringLiteral("序号"),
                                             QStringLiteral("订单"),
                                             QStringLiteral("手机号码"),
                                             QStringLiteral("归属地"),
                                             QStringLiteral("验证码"),
                                             QStringLiteral("状态"),
                                             QStringLiteral("短信内容"),
                                             QString(),
                                             QString()};
} // namespace

NumberRowModel::NumberRowModel(QObject* parent) : QAbstractTableModel(parent) {}

int NumberRowModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : count();
}

int NumberRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : numberColumn::Count;
}

QVariant NumberRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole)
        return shownText(m_rows[index.row()].cell(index.column()));
    return {};
}

QVariant NumberRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= numberColumn::Count)
        return {};
    return Titles[section];
}

int NumberRowModel::addTaken(const QString& order, const QString& number, const QString& projectId)
{
    NumberRow row;
    // With three rows held, the new one is labelled "4" and sits at index 3. The label is stored
    // text: removing a row does not renumber the others.
    row.index = QString::number(count() + 1);
    row.order = order;
    row.number = number;
    row.takenAt = dateTimeText(timing::now());
    row.projectId = projectId;
    const int at = count();
    // Must come before the append, while the list still has its old size.
    beginInsertRows({}, at, at);
    m_rows.append(row);
    endInsertRows();
    return at;
}

NumberRow NumberRowModel::at(int row) const
{
    return row >= 0 && row < count() ? m_rows[row] : NumberRow{};
}

int NumberRowModel::rowOf(const QString& order, const QString& number) const
{
    // If several rows match, the first one wins.
    for (int row = 0; row < count(); ++row)
        if (m_rows[row].holds(order, number))
            return row;
    return -1;
}

bool NumberRowModel::update(const QString& order, const QString& number, const std::function<void(NumberRow&)>& change)
{
    const int row = rowOf(order, number);
    if (row < 0)
        return false;
    updateAt(row, change);
    return true;
}

void NumberRowModel::updateAt(int row, const std::function<void(NumberRow&)>& change)
{
    if (row < 0 || row >= count())
        return;
    // `change` gets a reference into the list, so it must not add or remove rows.
    change(m_rows[row]);
    // The callback may touch any field, so the whole row is reported as changed.
    Q_EMIT dataChanged(index(row, 0), index(row, numberColumn::Count - 1));
}

void NumberRowModel::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

bool NumberRowModel::remove(const QString& order, const QString& number)
{
    const int row = rowOf(order, number);
    // When nothing matched, row is -1, which removeAt ignores.
    removeAt(row);
    return row >= 0;
}

void NumberRowModel::removeAll()
{
    // An empty list skips the reset, which would make views drop their selection for nothing.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QString NumberRowModel::allNumbersText() const
{
    QString text;
    // Rows without a number add no blank line; numbers A and B give "A\r\nB\r\n".
    for (const NumberRow& row : m_rows)
        if (!row.number.isEmpty())
            text += row.number + QStringLiteral("\r\n");
    return text;
}

} // namespace lanque
