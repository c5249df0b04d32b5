/*
 * Keeps channel windows in a map by title, beside a single rental window. The windows get no
 * parent, so the set reaches them through QPointers, which turn null once a window is destroyed. A
 * channel window's request for another window arrives as a signal and goes through the same open
 * calls.
 */
#include "ui/channels/ChannelWindows.h"

#include "core/service/ChannelCalls.h"
#include "ui/channels/ChannelWindow.h"
#include "ui/channels/rental/RentalWindow.h"

namespace lanque {

ChannelWindows::ChannelWindows(QObject* parent) : QObject(parent) {}

ChannelWindows::~ChannelWindows()
{
    closeAll();
}

bool ChannelWindows::serves(const QString& title)
{
    return channels::byTitle(title) != nullptr;
}

namespace {
void bringToFront(QWidget* window)
{
    // Raising alone would leave a minimized window minimized.
    window->showNormal();
    window->raise();
    window->activateWindow();
}
} // namespace

ChannelWindow* ChannelWindows::open(const QString& title)
{
    if (ChannelWindow* open = window(title)) {
        bringToFront(open);
        return open;
    }
    const ChannelSpec* spec = channels::byTitle(title);
    if (!spec)
        return nullptr;
    // Nothing here waits: the window fetches its notice once it is shown, so this set may go with
    // its main window at any time without a call of it still running.
    auto* opened = new ChannelWindow(*spec);
    // With this as the context object, the connection ends with the set, so a window that outlives
    // it cannot call into it.
    connect(opened, &ChannelWindow::windowRequested, this, [this](const QString& other) {
        if (serves(other))
            open(other);
        else if (other == RentalWindow::Title)
            openRental();
    });
    m_windows[title] = opened;
    opened->show();
    opened->activateWindow();
    return opened;
}

ChannelWindow* ChannelWindows::window(const QString& title) const
{
    const auto it = m_windows.find(title);
    // Null for a title never opened and for a window since destroyed; open() then creates a new
    // one and overwrites the stale entry.
    return it == m_windows.end() ? nullptr : it->second.data();
}

RentalWindow* ChannelWindows::openRental()
{
    if (m_rental) {
        bringToFront(m_rental);
        return m_rental;
    }
    m_rental = new RentalWindow;
    m_rental->show();
    m_rental->activateWindow();
    return m_rental;
}

RentalWindow* ChannelWindows::rentalWindow() const
{
    return m_rental.data();
}

void ChannelWindows::closeAll()
{
    if (m_rental)
        m_rental->close();
    for (auto& [title, window] : m_windows)
        if (window)
            window->close();
    m_windows.clear();
}

} // namespace lanque
