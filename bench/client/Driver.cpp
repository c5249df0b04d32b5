#include "Driver.h"

#include "core/Globals.h"
#include "core/numbers/NumberRows.h"
#include "core/numbers/TakeOptions.h"
#include "engine/NumberTake.h"
#include "platform/MessageBox.h"
#include "platform/base/ServiceCall.h"
#include "ui/main/AccountStatusBar.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SendPage.h"
#include "ui/main/TakeOptionsBar.h"
#include "ui/main/TakePage.h"
#include "ui/numbers/NumberRowModel.h"
#include "ui/parts/ProjectPicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace lanque::bench {

namespace {
constexpr int SignInTimeoutMs = 30000;
constexpr int TakeTimeoutMs = 60000;
} // namespace

Driver::Driver(QString userName, QString password) : m_userName(std::move(userName)), m_password(std::move(password))
{
    // Message boxes are answered at once (the main channel's notice, a failed sign-in), and
    // said on stderr.
    platform::setMessageBoxHandler([](QWidget*, const platform::ShownMessage& message) {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        return message.buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::Yes
                                                                  : platform::MessageAnswer::Ok;
    });
}

Driver::~Driver()
{
    platform::setMessageBoxHandler({});
}

QWidget* Driver::topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

bool Driver::waitUntil(const std::function<bool()>& done, int timeoutMs, int checkMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    bool met = false;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            met = true;
            loop.quit();
        }
    });
    check.start(checkMs);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return met;
}

void Driver::idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

std::optional<LaunchOptions> Driver::clientOptions(const QStringList& arguments)
{
    QString error;
    std::optional<LaunchOptions> options = parseLaunchOptions(arguments, error);
    if (options && (options->help || options->quitWhenShown))
        options.reset();
    if (!options)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return options;
}

bool Driver::control(const QString& pathAndQuery)
{
    // The driver may wait here: it is the bench's harness, not the client.
    const QString url = QStringLiteral("http://") + app().siteHost + pathAndQuery;
    const std::optional<QByteArray> reply = QCoro::waitFor(platform::getBytes(platform::Lifeline(), url));
    return reply && *reply == QByteArrayLiteral("1");
}

void Driver::clickSignIn()
{
    QWidget* window = topLevel(QStringLiteral("登录岚雀接码"));
    if (!window)
        return;
    window->findChild<QLineEdit*>(QStringLiteral("编辑框_用户名"))->setText(m_userName);
    window->findChild<QLineEdit*>(QStringLiteral("编辑框_密码"))->setText(m_password);
    window->findChild<QAbstractButton*>(QStringLiteral("按钮1"))->click();
}

MainWindow* Driver::signIn()
{
    // The notice window opens once the service has answered the sign-in, and the main window
    // only when it is closed: close it as soon as it shows, for as long as the wait lasts.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &closer, [] {
        if (QWidget* notice = topLevel(QStringLiteral("公告")))
            notice->close();
    });
    closer.start(50);
    clickSignIn();

    MainWindow* window = nullptr;
    const bool ready = waitUntil(
        [&window] {
            window = qobject_cast<MainWindow*>(topLevel(QStringLiteral("岚雀平台用户端")));
            return window && window->accountStatusBar()->partText(0).size() > 3 &&
                   !window->takePage()->favouritesLoaderRunning() && !window->sendPage()->favouritesLoaderRunning() &&
                   window->isEnabled() && window->takePage()->projectList()->count() > 0;
        },
        SignInTimeoutMs);
    closer.stop();
    return ready ? window : nullptr;
}

int Driver::waitingRows(const NumberRowModel* rows)
{
    int waiting = 0;
    for (const NumberRow& row : rows->rows())
        waiting += row.state == rowState::Reading ? 1 : 0;
    return waiting;
}

bool Driver::takeNumbers(MainWindow* window, int count)
{
    TakePage* take = window->takePage();
    NumberRowModel* rows = take->numbers();
    // A click takes at most five numbers, after releasing what the list holds, as for a user.
    const int clicked = std::min(count, TakeOptionsBar::MaxTypedCount);
    take->findChild<QLineEdit*>(QStringLiteral("编辑框_取号_获取数量"))->setText(QString::number(clicked));
    take->findChild<QAbstractButton*>(QStringLiteral("按钮_取号_获取号码"))->click();
    const auto listed = [take, rows](int expected) {
        return waitUntil([take, rows, expected] { return !take->takeWorkerRunning() && waitingRows(rows) == expected; },
                         TakeTimeoutMs);
    };
    if (!listed(clicked)) {
        std::fprintf(stderr, "take: %d numbers waiting, %d expected\n", waitingRows(rows), clicked);
        return false;
    }
    // More than a click can hold (the many-numbers figure): each further number is taken as the
    // page's batch takes one, with the page's project and options, and listed on the same page,
    // where the page's poller and region lookup find it as they find the others.
    TakeOptions options;
    options.projectItem = take->projectPicker()->currentItem();
    options.loop = take->takeLoopValue();
    options.count = 1;
    const QString projectId = options.projectId();
    for (int taken = clicked; taken < count; ++taken) {
        const TakeOutcome outcome = QCoro::waitFor(takeNumber(platform::Lifeline(), calls::take(options), projectId));
        if (outcome.kind != TakeOutcome::Kind::Taken) {
            std::fprintf(stderr, "take: number %d not taken: %s\n", taken + 1, qPrintable(outcome.reply));
            return false;
        }
        rows->addTaken(outcome.order, outcome.number, projectId);
    }
    if (!listed(count)) {
        std::fprintf(stderr, "take: %d numbers waiting, %d expected\n", waitingRows(rows), count);
        return false;
    }
    return true;
}

} // namespace lanque::bench
