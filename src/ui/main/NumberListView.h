#pragma once
#include "platform/ReportView.h"

#include <QPersistentModelIndex>

class QLabel;

namespace lanque {

// The number list "超级列表框_取码_列表框" of the take page: one row per taken number, with the
// nine columns of numberColumn (7 and 8 hidden), and the progress text "透明标签_取号_状态提示"
// shown over it. Window thread only; workers go through the hand-over.
class NumberListView : public platform::ReportView {
    Q_OBJECT
  public:
    explicit NumberListView(QWidget* parent = nullptr);

    // Appends a taken number: the row number (rows before it plus 1), the order, the number, the
    // time of taking (now, as the client's date-time text) and the project id. Returns the row.
    int addTakenRow(const QString& order, const QString& number, const QString& projectId);

    // The row that holds this order and number; -1 once it has gone. Workers write to a row by
    // what it holds, never by a row index read earlier, so a write never lands on another number.
    int rowOf(const QString& order, const QString& number) const;

    // A handle on a row that follows it while rows before it come and go; rowOfKey gives -1 once
    // the row has gone.
    QPersistentModelIndex rowKey(int row) const;
    int rowOfKey(const QPersistentModelIndex& key) const;

    // Every number of the list followed by CR LF, in row order ("" for an empty list).
    QString allNumbersText() const;

    void setProgressText(const QString& text);
    QString progressText() const;

  Q_SIGNALS:
    // A right click on the list, on a row (then selected) or beside the rows.
    void menuRequested(const QPoint& globalPos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeProgressText();

    QLabel* m_progress = nullptr;
};

} // namespace lanque
