/*
 * Shows a message box over a page's window for callers on any thread: the box runs on the window
 * thread and its answer is returned to the caller.
 */
#include "PageMessage.h"

#include "platform/WindowThread.h"

#include <QWidget>

namespace lanque {

ui::MessageAnswer pageMessage(QWidget* page, const QString& text, const QString& title, ui::MessageIcon icon,
                              ui::MessageButtons buttons)
{
    // The fallback result is the most cautious answer the buttons offer: for Yes/No it is No, so a
    // box that gave no answer does not read as consent.
    const ui::MessageAnswer noAnswer = buttons == ui::MessageButtons::Ok      ? ui::MessageAnswer::Ok
                                       : buttons == ui::MessageButtons::YesNo ? ui::MessageAnswer::No
                                                                              : ui::MessageAnswer::Cancel;
    return ui::onWindowThread<ui::MessageAnswer>(
        page, [page, text, title, icon, buttons] { return ui::messageBox(page->window(), text, title, icon, buttons); },
        noAnswer);
}

} // namespace lanque
