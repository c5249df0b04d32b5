#pragma once
#include "platform/Awaits.h"
#include "platform/MessageBox.h"

class QWidget;

namespace lanque {

// A message box over the window of `page`, from the window thread or from a page's worker. The
// box is shown only while the page exists (its window is the box's parent then); a worker that is
// stopping, or whose page has gone, gets the box's "no" answer without a box.
platform::MessageAnswer pageMessage(QWidget* page, const QString& text, const QString& title = {},
                                    platform::MessageIcon icon = platform::MessageIcon::Question,
                                    platform::MessageButtons buttons = platform::MessageButtons::Ok);

// The same, awaited (platform::ask over the page's window); nothing when the page went meanwhile.
QCoro::Task<std::optional<platform::MessageAnswer>>
pageAsk(QWidget* page, QString text, QString title = {}, platform::MessageIcon icon = platform::MessageIcon::Question,
        platform::MessageButtons buttons = platform::MessageButtons::Ok);

} // namespace lanque
