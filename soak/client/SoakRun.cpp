#include "SoakRun.h"

#include "Driver.h"
#include "ProcessMemory.h"

#include "GuiTestSupport.h"

#include "core/Timing.h"
#include "core/numbers/NumberRows.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TakePage.h"
#include "ui/numbers/CodePoller.h"
#include "ui/numbers/NumberListView.h"
#include "ui/numbers/NumberRowModel.h"

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace lanque::soak {

using bench::Driver;

namespace {
constexpr int MaxBatch = 5;
// How often the loop looks at the rows (the poller works meanwhile).
constexpr int StepMs = 50;
// A code must be in its row before the poller has ended this many passes after the SMS came: the
// pass under way may already have asked for that row, the next one asks again.
constexpr int PassBudget = 2;
constexpr int ReleaseTimeoutMs = 30000;
// Longer than a pass over a full batch of silent polls, each until its time-out, even unscaled.
constexpr qint64 PollerStallMs = 180000;
constexpr qint64 MinuteMs = 60000;
// How the numbers of a batch are planned: an SMS for most, nothing for the others, and now and
// then one held until the client gives it up.
constexpr double SmsShare = 0.6;
constexpr double GiveUpShare = 0.05;
} // namespace

qint64 SoakRun::warmUpMs(qint64 runMs)
{
    return std::min({std::max(2 * MinuteMs, runMs / 10), 5 * MinuteMs, runMs / 2});
}

SoakRun::SoakRun(Driver& driver, double minutes, unsigned seed)
    : m_driver(driver), m_runMs(static_cast<qint64>(minutes * MinuteMs)), m_random(seed)
{
    m_figures.minutes = minutes;
    m_figures.warmUpMinutes = static_cast<double>(warmUpMs(m_runMs)) / MinuteMs;
}

void SoakRun::fault(const QString& text)
{
    m_figures.faults << text;
    std::printf("fault: %s\n", qPrintable(text));
    std::fflush(stdout);
}

qint64 SoakRun::randomMs(qint64 upToMs)
{
    return std::uniform_int_distribution<qint64>(0, std::max<qint64>(upToMs, 0))(m_random);
}

QString SoakRun::nextCode()
{
    // Eight digits, one code per SMS of the run: a code in the wrong row can only have come from
    // another number.
    return QString::number(30000000 + ++m_codeSerial);
}

SoakRun::Held* SoakRun::heldFor(const QString& order, const QString& number)
{
    for (Held& held : m_held)
        if (held.order == order && held.number == number)
            return &held;
    return nullptr;
}

void SoakRun::sample()
{
    const ProcessMemory memory = processMemory();
    m_figures.rssPeakKb = std::max(m_figures.rssPeakKb, memory.peakKb);
    if (m_clock.elapsed() < m_nextReportMs)
        return;
    m_nextReportMs += MinuteMs;
    std::printf("minute %lld: rss %lld kB, taken %d, codes %d, released %d, held %zu, one pass %lld ms\n",
                static_cast<long long>(m_clock.elapsed() / MinuteMs), static_cast<long long>(memory.residentKb),
                m_figures.taken, m_figures.codesReceived, m_figures.released, m_held.size(),
                static_cast<long long>(m_passMs));
    std::fflush(stdout);
}

bool SoakRun::run()
{
    m_window = m_driver.signIn();
    if (!m_window) {
        fault(QStringLiteral("the sign-in did not open the main window"));
        return false;
    }
    m_take = m_window->takePage();
    m_rows = m_take->numbers();
    m_poller = m_take->codePoller();
    m_clock.start();
    m_lastPasses = m_poller->passes();
    // Until a pass has been measured: one pass over a full batch as the client's constants make it.
    m_passMs = timing::scaled(CodePoller::PassPauseMs + MaxBatch * 600);

    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &sampler, [this] { sample(); });
    sampler.start(1000);

    bool going = true;
    while (going) {
        if (m_held.empty()) {
            // Start and end are measured in the same state: no number held, between two batches.
            if (m_figures.rssStartKb == 0 && m_clock.elapsed() >= warmUpMs(m_runMs)) {
                m_figures.rssStartKb = processMemory().residentKb;
                std::printf("warm-up over after %.1f min: rss %lld kB\n",
                            static_cast<double>(m_clock.elapsed()) / MinuteMs,
                            static_cast<long long>(m_figures.rssStartKb));
                std::fflush(stdout);
            }
            if (m_clock.elapsed() >= m_runMs)
                break;
            if (!takeBatch())
                return false;
        }
        Driver::idle(StepMs);
        going = step();
    }
    sampler.stop();
    const ProcessMemory memory = processMemory();
    m_figures.rssEndKb = memory.residentKb;
    m_figures.rssPeakKb = std::max(m_figures.rssPeakKb, memory.peakKb);
    return going;
}

bool SoakRun::takeBatch()
{
    if (m_rows->count() != 0) {
        fault(QStringLiteral("%1 rows stayed in the list after every number was released").arg(m_rows->count()));
        return false;
    }
    const int count = std::uniform_int_distribution<int>(1, MaxBatch)(m_random);
    if (!m_driver.takeNumbers(m_window, count)) {
        fault(QStringLiteral("a take of %1 numbers did not end with %1 numbers polled").arg(count));
        return false;
    }
    m_figures.taken += count;
    const qint64 now = m_clock.elapsed();
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (const NumberRow& row : m_rows->rows()) {
        Held held;
        held.order = row.order;
        held.number = row.number;
        const double roll = share(m_random);
        if (roll < SmsShare) {
            // At a random moment within the next three passes, not in step with the poller.
            held.plan = Held::Plan::Sms;
            held.smsAtMs = now + randomMs(3 * m_passMs);
        } else if (roll < SmsShare + GiveUpShare) {
            held.plan = Held::Plan::GiveUp;
            held.giveUpByMs = now + timing::scaled(GiveUpSeconds * 1000) + 3 * m_passMs;
        } else {
            held.plan = Held::Plan::Silent;
            held.releaseAtMs = now + randomMs(4 * m_passMs);
        }
        m_held.push_back(held);
    }
    return true;
}

void SoakRun::checkRows()
{
    for (const NumberRow& row : m_rows->rows()) {
        Held* held = heldFor(row.order, row.number);
        if (!held) {
            if (!m_foreignOrders.contains(row.order)) {
                m_foreignOrders.insert(row.order);
                ++m_figures.mixed;
                fault(QStringLiteral("a row nobody took: order %1, number %2").arg(row.order, row.number));
            }
            continue;
        }
        if (!row.code.isEmpty() && row.code != held->code && !held->counted) {
            held->counted = true;
            ++m_figures.mixed;
            fault(QStringLiteral("number %1 shows the code %2, its SMS brought %3")
                      .arg(row.number, row.code, held->code.isEmpty() ? QStringLiteral("none") : held->code));
        }
    }
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (m_rows->rowOf(it->order, it->number) >= 0) {
            ++it;
            continue;
        }
        ++m_figures.lost;
        fault(QStringLiteral("number %1 (order %2) left the list without a release").arg(it->number, it->order));
        it = m_held.erase(it);
    }
}

bool SoakRun::step()
{
    const qint64 now = m_clock.elapsed();
    const int passes = m_poller->passes();
    if (passes != m_lastPasses) {
        // Measured over the passes since the last look, so that a pass that ends between two
        // looks still counts once.
        m_passMs = (now - m_lastPassAtMs) / std::max(1, passes - m_lastPasses);
        m_lastPasses = passes;
        m_lastPassAtMs = now;
    }
    if (now - m_lastPassAtMs > PollerStallMs) {
        fault(QStringLiteral("the code poller ended no pass for %1 s").arg((now - m_lastPassAtMs) / 1000));
        return false;
    }
    checkRows();

    std::vector<Held> due;
    for (auto it = m_held.begin(); it != m_held.end();) {
        Held& held = *it;
        const int row = m_rows->rowOf(held.order, held.number);
        const NumberRow shown = m_rows->at(row);
        if (held.plan == Held::Plan::Sms && held.sentAtPass < 0 && now >= held.smsAtMs) {
            held.code = nextCode();
            if (!Driver::control(QStringLiteral("/soak/deliver?number=%1&code=%2").arg(held.number, held.code))) {
                fault(QStringLiteral("the service did not deliver the SMS of %1").arg(held.number));
                return false;
            }
            held.sentAtPass = passes;
            ++m_figures.smsSent;
        } else if (held.sentAtPass >= 0 && !held.codeShown && !held.counted) {
            if (shown.code == held.code && shown.state == rowState::Arrived) {
                held.codeShown = true;
                ++m_figures.codesReceived;
                // Some are released at once, others stay a while with their code.
                held.releaseAtMs = now + randomMs(m_passMs);
            } else if (passes >= held.sentAtPass + PassBudget + 1) {
                held.counted = true;
                ++m_figures.mixed;
                fault(QStringLiteral("the code of %1 was not shown within %2 passes (state \"%3\", code \"%4\")")
                          .arg(held.number)
                          .arg(PassBudget)
                          .arg(shown.state, shown.code));
            }
        }
        if (held.plan == Held::Plan::GiveUp && held.releaseAtMs < 0 && shown.state == rowState::Stopped)
            held.releaseAtMs = now;
        if (held.plan == Held::Plan::GiveUp && held.releaseAtMs < 0 && now > held.giveUpByMs) {
            fault(QStringLiteral("%1 was not given up %2 seconds after its take (state \"%3\")")
                      .arg(held.number)
                      .arg(GiveUpSeconds)
                      .arg(shown.state));
            held.releaseAtMs = now;
        }
        // A number counted as mixed up goes back at once: the run goes on with the others.
        if (held.counted && held.releaseAtMs < 0)
            held.releaseAtMs = now;
        const bool settled = held.plan != Held::Plan::Sms || held.codeShown || held.counted;
        if (settled && held.releaseAtMs >= 0 && now >= held.releaseAtMs) {
            due.push_back(held);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    for (const Held& held : due)
        if (!release(held))
            return false;
    return true;
}

bool SoakRun::release(const Held& held)
{
    const int row = m_rows->rowOf(held.order, held.number);
    if (row < 0) {
        ++m_figures.lost;
        fault(QStringLiteral("number %1 (order %2) left the list without a release").arg(held.number, held.order));
        return true;
    }
    const NumberRow before = m_rows->at(row);
    // The user's way: a right click on the row, "释放号码" in its menu, Yes in the question.
    NumberListView* list = m_take->numberList();
    const QModelIndex index = m_rows->index(row, 0);
    list->scrollTo(index);
    test::whenPopup(QStringLiteral("释放号码"));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualRect(index).center());
    if (!Driver::waitUntil([&] { return m_rows->rowOf(held.order, held.number) < 0; }, ReleaseTimeoutMs)) {
        fault(QStringLiteral("the release of %1 did not remove its row").arg(held.number));
        return false;
    }
    ++m_figures.released;
    if (!before.code.isEmpty())
        ++m_figures.releasedWithCode;
    if (before.state == rowState::Stopped)
        ++m_figures.releasedGivenUp;
    return true;
}

} // namespace lanque::soak
