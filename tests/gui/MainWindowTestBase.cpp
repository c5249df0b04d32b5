/*
 * Keeps one local service and one message recorder for a whole test class, while each test gets a
 * reset, signed-in client and a window of its own. A test opens the window, clicks buttons by
 * object name, waits with settled() and then reads what the service recorded. `window` is shared
 * by nearly all helpers, so it has to be set before they are used; cleanup() deletes whatever it
 * still points to.
 */
#include "MainWindowTestBase.h"

#include "app/MainWindowLauncher.h"
#include "core/Timing.h"
#include "service/DemoData.h"
#include "ui/main/AccountStatusBar.h"
#include "ui/main/SendPage.h"
#include "ui/main/TakePage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace lanque::test {

MainWindowTestBase::MainWindowTestBase(int speedUp) : m_speedUp(speedUp) {}

void MainWindowTestBase::initTestCase()
{
    env = std::make_unique<ClientEnvironment>();
    messages = std::make_unique<MessageRecorder>();
    timing::setSpeedUp(m_speedUp);
}

void MainWindowTestBase::init()
{
    // Set again for each test, so a test that changes the factor does not affect the next one.
    timing::setSpeedUp(m_speedUp);
    env->resetClient();
    signInDirectly(service());
    setFavourites({});
    messages->clear();
}

void MainWindowTestBase::cleanup()
{
    // Null if the test has already closed or deleted the window, and deleting null does nothing.
    delete window;
}

void MainWindowTestBase::cleanupTestCase()
{
    messages.reset();
    env.reset();
}

MainWindow* MainWindowTestBase::openActivatedMainWindow(int timeoutMs)
{
    auto* opened = createMainWindow();
    opened->show();
    opened->activateWindow();
    // Assigned before the waits, because waitUntilIdle() looks at `window` and not at `opened`.
    window = opened;
    // The status bar names the user once the first activation has run.
    if (!QTest::qWaitFor([opened] { return opened->accountStatusBar()->partText(0).size() > 3; }, timeoutMs) ||
        !waitUntilIdle(timeoutMs)) {
        delete opened;
        return nullptr;
    }
    // The channel notice of its creation has been fetched and answered.
    if (!settle(timeoutMs)) {
        delete opened;
        return nullptr;
    }
    return opened;
}

bool MainWindowTestBase::waitUntilIdle(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] {
            // `window` is tested on every poll, as the window can be deleted while the event loop
            // runs.
            return window && !window->takePage()->favouritesLoaderRunning() &&
                   !window->sendPage()->favouritesLoaderRunning() && window->isEnabled();
        },
        timeoutMs);
}

bool MainWindowTestBase::settled(int timeoutMs)
{
    // An open menu has to go first, since its choice may start the requests that settle() waits
    // for. Each wait has the full time-out.
    return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, timeoutMs) && settle(timeoutMs);
}

QLineEdit* MainWindowTestBase::edit(const char* name) const
{
    return findControl<QLineEdit>(window, QString::fromUtf8(name));
}

QPlainTextEdit* MainWindowTestBase::box(const char* name) const
{
    return findControl<QPlainTextEdit>(window, QString::fromUtf8(name));
}

QComboBox* MainWindowTestBase::combo(const char* name) const
{
    return findControl<QComboBox>(window, QString::fromUtf8(name));
}

void MainWindowTestBase::click(const char* name)
{
    click(QString::fromUtf8(name));
}

void MainWindowTestBase::click(const QString& name)
{
    auto* button = findControl<QAbstractButton>(window, name);
    // QVERIFY2 leaves only this function: the test is marked as failed, but its next lines still
    // run.
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

int MainWindowTestBase::requests(const std::string& endpoint) const
{
    return static_cast<int>(env->service().requestsTo(endpoint).size());
}

QStringList MainWindowTestBase::keysOf(const std::string& endpoint) const
{
    QStringList keys;
    for (const auto& request : env->service().requestsTo(endpoint))
        keys << request.keysText();
    return keys;
}

void MainWindowTestBase::setFavourites(const QStringList& ids)
{
    // Changed under the lock, as the service answers requests from the same data.
    service().state().locked(
        [&ids](service::ServiceData& data) { data.favourites[service::DemoData::DemoUser] = ids; });
}

void MainWindowTestBase::releaseHeldNumbers()
{
    service().state().locked([](service::ServiceData& data) {
        for (auto& [id, order] : data.orders)
            if (order.isActive())
                order.state = service::Order::State::Released;
    });
}

void MainWindowTestBase::reseedRentals()
{
    service().state().locked([](service::ServiceData& data) {
        // Starting from empty data keeps repeated calls from piling up offers and rented numbers.
        data.rental = service::RentalData();
        service::DemoData::seedRentalOffer(data.rental);
        service::DemoData::seedRentedNumbers(data.rental);
    });
}

} // namespace lanque::test
