/*
 * Builds the window around an empty list and leaves the first load to a zero timer, whose start()
 * awaits fill() and from there reload().
 */
#include "ui/common/RecordListWindow.h"

#include "platform/Controls.h"
#include "ui/common/ClientWindow.h"

#include <QTimer>
#include <QVBoxLayout>

namespace lanque {

RecordListWindow::RecordListWindow(RecordListSpec spec, QWidget* parent)
    : QWidget(parent, Qt::Window), m_spec(std::move(spec))
{
    setUpWindow(this, m_spec.title, m_spec.width, m_spec.height);
    m_layout = new QVBoxLayout(this);
    m_list = platform::named(new platform::ReportView(this), QStringLiteral("超级列表框_取码_列表框"));
    m_list->setColumns(m_spec.columns);
    m_layout->addWidget(m_list, 1);
    // Filled once the window is up, so that it shows while it waits for the service.
    QTimer::singleShot(0, this, [this] { start(); });
}

// Runs from the event loop, after construction has finished, so an override of fill() in a derived
// class is the one called.
QCoro::Task<> RecordListWindow::start()
{
    const bool filled = co_await fill();
    if (filled)
        Q_EMIT created();
}

QCoro::Task<bool> RecordListWindow::fill()
{
    return reload();
}

QCoro::Task<bool> RecordListWindow::reload()
{
    return loadRows(this, m_list, m_spec.call, m_spec.rows);
}

} // namespace lanque
