#pragma once
#include <QCoro/QCoroTask>
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace lanque {

// Dialog "申请项目": asks the service to add a project to the catalogue, one whose codes the user
// receives (page "收码短信": its name and a sample of its SMS) or sends (page "发码短信 ": its name
// and the numbers the SMS go to). Opened modal from the catalogue page.
class ProjectApplicationDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ProjectApplicationDialog(QWidget* parent = nullptr);

  private:
    QWidget* buildReceivingPage();
    QWidget* buildSendingPage();
    void applyReceiving();
    void applySending();
    // Checks the page's two boxes, sends the application and shows the reply; a reply "审核中"
    // (sent for review) empties the boxes.
    QCoro::Task<> submit(QLineEdit* nameBox, QPlainTextEdit* detailBox, QString noDetail, bool receiving);

    QRadioButton* m_receivingChoice = nullptr;
    QRadioButton* m_sendingChoice = nullptr;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_receivingName = nullptr;
    QPlainTextEdit* m_smsTemplate = nullptr;
    QLineEdit* m_sendingName = nullptr;
    QPlainTextEdit* m_sendingNumbers = nullptr;
};

} // namespace lanque
