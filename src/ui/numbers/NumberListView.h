#pragma once
#include <QTreeView>

class QLabel;

namespace lanque {

class NumberRowModel;

// A list of held numbers (the take page's "超级列表框_取码_列表框"): the columns of numberColumn
// with their widths, 7 and 8 hidden, one selected row at a time, and a progress text shown over
// the list at its place. Shows a NumberRowModel; window thread only.
class NumberListView : public QTreeView {
    Q_OBJECT
  public:
    NumberListView(NumberRowModel* rows, const QString& name, QWidget* parent = nullptr);

    NumberRowModel* rows() const { return m_rows; }
    // The selected row; -1 when none is.
    int selectedRow() const;
    void selectRow(int row);

    void setProgressText(const QString& text);
    QString progressText() const;

  Q_SIGNALS:
    // A right click on the list, on a row (then selected) or beside the rows.
    void menuRequested(const QPoint& globalPos);
    void rowDoubleClicked(int row);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void fitStateColumn();
    void placeProgressText();

    NumberRowModel* m_rows;
    QLabel* m_progress = nullptr;
};

} // namespace lanque
