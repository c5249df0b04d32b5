#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QTreeWidget>

namespace lanque::platform {

// A report-style list view: titled columns with widths, where a width of 0 hides a column that
// still holds its text. Rows and cells are addressed by index; reads outside the list give "" and
// writes outside it do nothing, so a row that vanished under a worker is simply skipped.
// Use from the window thread.
class ReportView : public QTreeWidget {
    Q_OBJECT
  public:
    struct Column {
        QString title;
        int width;
    };

    explicit ReportView(QWidget* parent = nullptr);
    void setColumns(const QList<Column>& columns);

    // Inserts an empty row at `index` (appends for an index outside the list); returns its index.
    int insertRow(int index = -1);
    int appendRow(const QStringList& cells);
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    bool deleteRow(int row);
    void deleteAllRows();
    int rowCount() const;
    int selectedRow() const;
    QList<int> selectedRows() const;
    void selectRow(int row);
    void scrollToRow(int row);

  Q_SIGNALS:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void rowRightClicked(int row, const QPoint& globalPos);
    // Any right click in the list, on a row (after rowRightClicked) or below the rows.
    void rightClicked(const QPoint& globalPos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace lanque::platform
