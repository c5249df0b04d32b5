#pragma once
#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;

namespace lanque {

// Window "租用": rents foreign numbers: a country of the channel's list, a duration of the
// service's list and a count. Not modal; opened from the rental window.
class RentDialog : public QWidget {
    Q_OBJECT
  public:
    explicit RentDialog(QWidget* parent = nullptr);

    // What runs when a rent was answered, or the count was 0: the rented numbers are worth
    // fetching again. It runs also for a rent that the service answers after the dialog closed,
    // so it must hold what it needs itself.
    void setAfterRent(std::function<void()> afterRent) { m_afterRent = std::move(afterRent); }

  Q_SIGNALS:
    // The two lists have been fetched.
    void created();

  private:
    QCoro::Task<> start();
    QCoro::Task<> rent();

    QComboBox* m_countries = nullptr;
    QComboBox* m_durations = nullptr;
    QLineEdit* m_count = nullptr;
    std::function<void()> m_afterRent;
    bool m_renting = false;
};

} // namespace lanque
