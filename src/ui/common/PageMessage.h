#pragma once
#include "platform/Awaits.h"
#include "platform/MessageBox.h"

class QWidget;

namespace lanque {

// A message box over the window of `page`, awaited (platform::ask); nothing when the page went
// (or its window was closed) meanwhile.
QCoro::Task<std::optional<platform::MessageAnswer>>
pageAsk(QWidget* page, QString text, QString title = {}, platform::MessageIcon icon = platform::MessageIcon::Question,
        platform::MessageButtons buttons = platform::MessageButtons::Ok);

} // namespace lanque
