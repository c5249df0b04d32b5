#include "ui/common/PageMessage.h"

#include "platform/base/WindowThread.h"

#include <QWidget>

namespace lanque {

platform::MessageAnswer pageMessage(QWidget* page, const QString& text, const QString& title,
                                    platform::MessageIcon icon, platform::MessageButtons buttons)
{
    const platform::MessageAnswer noAnswer = buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok
                                             : buttons == platform::MessageButtons::YesNo
                                                 ? platform::MessageAnswer::No
                                                 : platform::MessageAnswer::Cancel;
    return platform::onWindowThread<platform::MessageAnswer>(
        page,
        [page, text, title, icon, buttons] { return platform::messageBox(page->window(), text, title, icon, buttons); },
        noAnswer);
}

QCoro::Task<std::optional<platform::MessageAnswer>>
pageAsk(QWidget* page, QString text, QString title, platform::MessageIcon icon, platform::MessageButtons buttons)
{
    const platform::Lifeline line = platform::lifeline(page);
    if (!line.alive())
        co_return std::nullopt;
    QWidget* const window = page->window();
    const std::optional<platform::MessageAnswer> answer = co_await platform::ask(window, text, title, icon, buttons);
    if (!line.alive())
        co_return std::nullopt;
    co_return answer;
}

} // namespace lanque
