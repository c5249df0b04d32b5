#pragma once
#include "ui/common/RecordListWindow.h"

namespace lanque {

// Window "申请记录": the rental orders the user placed.
class ApplicationRecordsWindow : public RecordListWindow {
    Q_OBJECT
  public:
    explicit ApplicationRecordsWindow(QWidget* parent = nullptr);
};

} // namespace lanque
