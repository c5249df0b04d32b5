/*
 * Builds a read-only text dialog with one confirm button. The text is read from the current user
 * once, in the constructor, so the sign-in reply must be stored there first and a later change
 * does not reach an open window.
 */
#include "NoticeWindow.h"

#include "core/Globals.h"
#include "core/service/SignIn.h"
#include "platform/Controls.h"
#include "ui/common/ClientWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

NoticeWindow::NoticeWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("公告"));
    setObjectName(QStringLiteral("公告"));
    resize(309, 385);
    m_text = platform::named(new QPlainTextEdit(this), QStringLiteral("编辑框1"));
    m_text->setReadOnly(true);
    m_text->setMinimumSize(240, 240);
    m_text->setPlainText(noticeText(currentUser().notice));
    m_ok = namedButton(this, QStringLiteral("按钮1"), QStringLiteral("确定"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the text box the spare height, while the button keeps its own.
    layout->addWidget(m_text, 1);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
}

} // namespace lanque
