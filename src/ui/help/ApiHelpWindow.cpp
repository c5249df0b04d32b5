/*
 * Shows a read-only text box that load() fills through one awaited web fetch, decoded from GBK.
 */
#include "ApiHelpWindow.h"

#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "core/text/Gbk.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/base/ServiceCall.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace lanque {

ApiHelpWindow::ApiHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("开发者API说明"));
    setObjectName(QStringLiteral("开发者API说明"));
    // Closing deletes the window, so it must be created with new, and a pointer kept elsewhere
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1151, 850);
    m_text = platform::named(new QPlainTextEdit(this), QStringLiteral("编辑框1"));
    m_text->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

void ApiHelpWindow::load()
{
    fetch();
}

QCoro::Task<> ApiHelpWindow::fetch()
{
    const platform::Lifeline line = platform::lifeline(this);
    const QString url = calls::apiHelpUrl(app().siteHost);
    const std::optional<QByteArray> text = co_await platform::webFetchBytes(line, url);
    // Without a value m_text is left alone, since the window may be gone by then.
    if (text)
        m_text->setPlainText(gbkDecode(*text));
}

} // namespace lanque
