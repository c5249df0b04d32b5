#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace lanque {

// Window "租用": rents foreign numbers: a country of the channel's list, a duration of the
// service's list and a count. Not modal; opened from the rental window.
class RentDialog : public QWidget {
    Q_OBJECT
  public:
    explicit RentDialog(QWidget* parent = nullptr);

  Q_SIGNALS:
    // The two lists have been fetched.
    void created();
    // A rent was answered, or the count was 0: the rented numbers are worth fetching again.
    void rentAnswered();

  private:
    void start();
    void rent();

    QComboBox* m_countries = nullptr;
    QComboBox* m_durations = nullptr;
    QLineEdit* m_count = nullptr;
};

} // namespace lanque
