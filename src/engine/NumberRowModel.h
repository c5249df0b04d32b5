#pragma once
#include "core/numbers/NumberRow.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

namespace lanque {

// The numbers a page or window holds, as typed rows in the columns of numberColumn. The view
// shows them; workers never touch the model: they read a snapshot through the window thread and
// hand back an outcome that the owner applies to the row that still holds that order and number.
// A cell shows its text cut to shownText; the row keeps the whole text for copying. Window
// thread only.
class NumberRowModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit NumberRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Appends a taken number: the row number (rows before it plus 1), the order, the number, the
    // time of taking (now, as the client's date-time text) and the project. Returns the row.
    int addTaken(const QString& order, const QString& number, const QString& projectId);

    int count() const { return static_cast<int>(m_rows.size()); }
    // The row at `row`; an empty row outside the list.
    NumberRow at(int row) const;
    QList<NumberRow> rows() const { return m_rows; }
    // The row that holds this order and number; -1 once it has gone.
    int rowOf(const QString& order, const QString& number) const;

    // Changes the row that still holds this order and number; false (and nothing changed) when
    // no row holds them any more.
    bool update(const QString& order, const QString& number, const std::function<void(NumberRow&)>& change);
    // Changes a row by its index (window-thread handlers that have just read it).
    void updateAt(int row, const std::function<void(NumberRow&)>& change);

    void removeAt(int row);
    // Removes the row that still holds this order and number, if any.
    bool remove(const QString& order, const QString& number);
    void removeAll();

    // Every number of the list followed by CR LF, in row order ("" for an empty list).
    QString allNumbersText() const;

  private:
    QList<NumberRow> m_rows;
};

} // namespace lanque
