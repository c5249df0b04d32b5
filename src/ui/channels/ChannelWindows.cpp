#include "ui/channels/ChannelWindows.h"

#include "core/service/ChannelCalls.h"
#include "ui/channels/ChannelWindow.h"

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

ChannelWindow* ChannelWindows::open(const QString& title)
{
    if (ChannelWindow* open = window(title)) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return open;
    }
    const ChannelSpec* spec = channels::byTitle(title);
    if (!spec)
        return nullptr;
    auto* opened = new ChannelWindow(*spec);
    connect(opened, &ChannelWindow::windowRequested, this, [this](const QString& other) {
        if (serves(other))
            open(other);
        else
            Q_EMIT otherWindowRequested(other);
    });
    m_windows[title] = opened;
    opened->show();
    opened->activateWindow();
    return opened;
}

ChannelWindow* ChannelWindows::window(const QString& title) const
{
    const auto it = m_windows.find(title);
    return it == m_windows.end() ? nullptr : it->second.data();
}

void ChannelWindows::closeAll()
{
    for (auto& [title, window] : m_windows)
        if (window)
            window->close();
    m_windows.clear();
}

} // namespace lanque
