/*
 * Carries the mechanics common to the settings dialogs and leaves submit() to each of them. A
 * derived constructor adds its rows and then the buttons; a press on the confirm button starts
 * submit(), which can use removeBlanksFrom(), send() and tell() in that order.
 */
#include "ui/account/SettingsDialog.h"

#include "core/Globals.h"
#include "core/text/Text.h"
#include "platform/Awaits.h"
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
    // Enter in one of the edits presses the default button, so it submits as well.
    ok->setDefault(true);
    // submit() is called from the click, after construction is complete, so the derived version
    // runs.
    connect(ok, &QPushButton::clicked, this, [this] { submit(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsDialog::removeBlanksFrom(std::initializer_list<QLineEdit*> boxes)
{
    for (QLineEdit* box : boxes)
        box->setText(removeBlanks(box->text()));
}

QCoro::Task<std::optional<QString>> SettingsDialog::send(ServiceCall call)
{
    // Passes the inner task on without awaiting it, so the caller awaits that task directly.
    return heldServiceText(this, std::move(call));
}

QCoro::Task<> SettingsDialog::tell(QString text)
{
    co_await platform::ask(this, std::move(text));
}

void SettingsDialog::showQuestion(QComboBox* combo, const QString& question)
{
    combo->clear();
    combo->addItem(question);
    combo->setCurrentIndex(0);
}

} // namespace lanque
