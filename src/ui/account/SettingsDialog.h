#pragma once
#include "core/service/ServiceCalls.h"
#include "ui/common/FormRows.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;

namespace lanque {

// What the three account settings dialogs share: the form rows, the combo box that shows the
// account's security question, "确定" and "取消", and the change request. Every change is
// confirmed with the current security answer; entered texts are taken without blanks.
class SettingsDialog : public QDialog {
    Q_OBJECT
  protected:
    SettingsDialog(const QString& title, QSize size, QWidget* parent);

    FormRows& rows() { return m_rows; }
    // The "安全问题：" row, showing the account's current question as its only, selected item.
    QComboBox* addQuestionRow(const QString& captionName, const QString& comboName);
    // "确定" runs submit(); "取消" closes the dialog without a request.
    void addButtons(const QString& okName, const QString& cancelName);
    // Removes every blank from the boxes, so that they hold what is checked and sent.
    static void removeBlanksFrom(std::initializer_list<QLineEdit*> boxes);
    // Sends the change with the dialog held; nothing when the dialog went away (or was closed)
    // meanwhile.
    QCoro::Task<std::optional<QString>> send(ServiceCall call);
    // A message over the dialog (question icon), awaited.
    QCoro::Task<> tell(QString text);
    // Shows the question as the combo's only, selected item.
    static void showQuestion(QComboBox* combo, const QString& question);

    virtual QCoro::Task<> submit() = 0;

  private:
    FormRows m_rows;
};

} // namespace lanque
