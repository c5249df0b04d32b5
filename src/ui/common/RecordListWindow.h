#pragma once
#include "core/service/ServiceCalls.h"
#include "platform/ReportView.h"
#include "ui/common/ServiceLists.h"

#include <QWidget>

class QVBoxLayout;

namespace lanque {

// What a record window is: its title and size, the list's columns, the call that fills it and
// how its reply becomes rows.
struct RecordListSpec {
    QString title;
    int width = 0;
    int height = 0;
    QList<platform::ReportView::Column> columns;
    ServiceCall call;
    RowsOfReply rows;
};

// A window of service records ("超级列表框_取码_列表框"), filled once when it is created; to see
// newer records the user opens it again. Windows with more controls add them below the list.
class RecordListWindow : public QWidget {
    Q_OBJECT
  public:
    explicit RecordListWindow(RecordListSpec spec, QWidget* parent = nullptr);

    platform::ReportView* list() const { return m_list; }
    // Empties the list and fills it again; false when the window went away (or was closed)
    // meanwhile.
    QCoro::Task<bool> reload();

  Q_SIGNALS:
    // The window has done what it does when created.
    void created();

  protected:
    QVBoxLayout* windowLayout() const { return m_layout; }
    // What the window does once it is created: by default, fill the list. False when the window
    // went meanwhile.
    virtual QCoro::Task<bool> fill();

  private:
    QCoro::Task<> start();

    RecordListSpec m_spec;
    QVBoxLayout* m_layout = nullptr;
    platform::ReportView* m_list = nullptr;
};

} // namespace lanque
