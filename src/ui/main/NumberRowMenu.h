#pragma once
#include "ClearNumberList.h"

#include <QObject>
#include <QPersistentModelIndex>

class QMenu;
class QPoint;

namespace lanque {

class NumberListView;
class TakePage;

// The number list's popup menu "取号功能" and double click: copy the number, code or SMS of the
// selected row or every number, re-use the selected number for a further SMS, release or
// blacklist it after a Yes/No question. The menu pops up only while a project with an id above
// 1000 is chosen on the take page. Window thread only.
class NumberRowMenu : public QObject {
    Q_OBJECT
  public:
    NumberRowMenu(TakePage* page, NumberListView* list);
    QMenu* menu() const { return m_menu; }

  private:
    bool projectAbove1000() const;
    void popUp(const QPoint& globalPos);
    void copySelectedCell(int column);
    void copyAllNumbers();
    void copyOnDoubleClick(int row);
    void reuseNumber();
    void endNumber(const QString& question, EndCall endCall);

    TakePage* m_page;
    NumberListView* m_list;
    QMenu* m_menu = nullptr;
};

} // namespace lanque
