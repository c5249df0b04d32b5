#pragma once
#include "ui/common/RecordListWindow.h"

namespace lanque {

// Window "短信记录": the SMS that reached the user's rented numbers.
class RentalSmsRecordsWindow : public RecordListWindow {
    Q_OBJECT
  public:
    explicit RentalSmsRecordsWindow(QWidget* parent = nullptr);
};

} // namespace lanque
