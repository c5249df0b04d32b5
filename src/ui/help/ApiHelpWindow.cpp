#include "ApiHelpWindow.h"

#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "platform/Controls.h"
#include "platform/base/ServiceCall.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace lanque {

ApiHelpWindow::ApiHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("开发者API说明"));
    setObjectName(QStringLiteral("开发者API说明"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1151, 850);
    m_text = platform::named(new QPlainTextEdit(this), QStringLiteral("编辑框1"));
    m_text->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

void ApiHelpWindow::load()
{
    QPointer<ApiHelpWindow> self(this);
    const QString text = platform::webFetchText(calls::apiHelpUrl(app().siteHost));
    if (self)
        m_text->setPlainText(text);
}

} // namespace lanque
