#pragma once
#include <QCoro/QCoroTask>
#include <QWidget>

class QPlainTextEdit;

namespace lanque {

// The interface-help window "开发者API说明": the service's developer interface description,
// fetched from the web site each time the window opens.
class ApiHelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ApiHelpWindow(QWidget* parent = nullptr);
    // Fetches the description and shows it (the window's creation step).
    void load();

  private:
    QCoro::Task<> fetch();

    QPlainTextEdit* m_text = nullptr;
};

} // namespace lanque
