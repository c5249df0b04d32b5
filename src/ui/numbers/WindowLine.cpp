/*
 * Defers the lifeline: the returned function asks for it at each call.
 */
#include "ui/numbers/WindowLine.h"

#include "platform/Awaits.h"

namespace lanque {

LineSource windowLineOf(QObject* owner)
{
    return [owner] { return platform::lifeline(owner); };
}

} // namespace lanque
