#pragma once
#include "ui/common/RecordListWindow.h"

namespace lanque {

// Window "续费记录": the renewals of the user's rented numbers. Opened modal.
class RenewalRecordsWindow : public RecordListWindow {
    Q_OBJECT
  public:
    explicit RenewalRecordsWindow(QWidget* parent = nullptr);
};

} // namespace lanque
