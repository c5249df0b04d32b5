#pragma once
#include "ui/common/RecordListWindow.h"

#include <QPointer>

class QComboBox;
class QLineEdit;

namespace lanque {

class RenewalRecordsWindow;

// Window "租用记录": every number the user rented with its expiry, expired ones too. A click on a
// row copies its number; "续费" renews the number typed for a duration of the service's list.
class RentalRecordsWindow : public RecordListWindow {
    Q_OBJECT
  public:
    explicit RentalRecordsWindow(QWidget* parent = nullptr);

  protected:
    QCoro::Task<bool> fill() override;

  private:
    QCoro::Task<> rowClicked();
    QCoro::Task<> renew();

    QLineEdit* m_number = nullptr;
    QComboBox* m_durations = nullptr;
    QPointer<RenewalRecordsWindow> m_renewals;
};

} // namespace lanque
