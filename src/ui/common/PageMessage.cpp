/*
 * Asks over the page's top-level window and discards the answer if the page went meanwhile.
 */
#include "ui/common/PageMessage.h"

#include <QWidget>

namespace lanque {

QCoro::Task<std::optional<platform::MessageAnswer>>
pageAsk(QWidget* page, QString text, QString title, platform::MessageIcon icon, platform::MessageButtons buttons)
{
    const platform::Lifeline line = platform::lifeline(page);
    if (!line.alive())
        co_return std::nullopt;
    QWidget* const window = page->window();
    const std::optional<platform::MessageAnswer> answer = co_await platform::ask(window, text, title, icon, buttons);
    // The box belongs to the window, so an answer can arrive although the page has gone.
    if (!line.alive())
        co_return std::nullopt;
    co_return answer;
}

} // namespace lanque
