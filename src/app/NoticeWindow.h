#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace lanque {

// The notice window "公告": the service's notice of the sign-in reply, one line per "</br>".
class NoticeWindow : public QDialog {
    Q_OBJECT
  public:
    explicit NoticeWindow(QWidget* parent = nullptr);

  private:
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace lanque
