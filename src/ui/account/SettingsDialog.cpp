#include "ui/account/SettingsDialog.h"

#include "core/Globals.h"
#include "core/text/Text.h"
#include "platform/MessageBox.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace lanque {

SettingsDialog::SettingsDialog(const QString& title, QSize size, QWidget* parent) : QDialog(parent), m_rows(this)
{
    prepareModalWindow(this, title, size);
}

QComboBox* SettingsDialog::addQuestionRow(const QString& captionName, const QString& comboName)
{
    QComboBox* combo = m_rows.addCombo(captionName, QStringLiteral("安全问题："), comboName);
    showQuestion(combo, currentUser().securityQuestion);
    return combo;
}

void SettingsDialog::addButtons(const QString& okName, const QString& cancelName)
{
    QPushButton* ok = m_rows.addButton(okName, QStringLiteral("确定"));
    QPushButton* cancel = m_rows.addButton(cancelName, QStringLiteral("取消"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::submit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsDialog::removeBlanksFrom(std::initializer_list<QLineEdit*> boxes)
{
    for (QLineEdit* box : boxes)
        box->setText(removeBlanks(box->text()));
}

std::optional<QString> SettingsDialog::send(const ServiceCall& call)
{
    return heldServerGet(this, call);
}

void SettingsDialog::tell(const QString& text)
{
    platform::messageBox(this, text);
}

void SettingsDialog::showQuestion(QComboBox* combo, const QString& question)
{
    combo->clear();
    combo->addItem(question);
    combo->setCurrentIndex(0);
}

} // namespace lanque
