#pragma once
#include "ui/numbers/ListRelease.h"

#include <QObject>

class QMenu;
class QPoint;

namespace lanque {

class NumberListView;
class ProjectPicker;

// The number list's popup menu "取号功能" and double click: copy the number, code or SMS of the
// selected row or every number, re-use the selected number for a further SMS, release or
// blacklist it after a Yes/No question. The menu pops up only while a project with an id above
// 1000 is chosen in the picker, and leaves the rows alone while the whole list is being released
// (a number re-taken then would stay held on the service without a row). Window thread only; while
// a re-use or an end waits for the service the window is held.
class NumberRowMenu : public QObject {
    Q_OBJECT
  public:
    NumberRowMenu(ProjectPicker* picker, NumberListView* list, const ListRelease* release, QWidget* page);
    QMenu* menu() const { return m_menu; }

  private:
    bool projectAbove1000() const;
    bool rowsFree() const;
    void popUp(const QPoint& globalPos);
    void copySelected(int column);
    void copyAllNumbers();
    void copyOnDoubleClick(int row);
    void reuseNumber();
    // The handlers that ask or call the service; each returns at once when the page went.
    QCoro::Task<> reuse();
    QCoro::Task<> endNumber(QString question, EndCall endCall);

    ProjectPicker* m_picker;
    NumberListView* m_list;
    const ListRelease* m_release;
    QWidget* m_page;
    QMenu* m_menu = nullptr;
    bool m_reusing = false;
};

} // namespace lanque
