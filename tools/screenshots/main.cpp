// Takes the README's screenshots: the main window's pages with a signed-in demo user against the
// local service, two numbers taken and one code received, each page saved as a PNG.
#include "GuiTestSupport.h"

#include "app/MainWindowLauncher.h"
#include "app/SignInWindow.h"
#include "core/numbers/NumberRows.h"
#include "core/service/ProjectItem.h"
#include "platform/MessageBox.h"
#include "platform/Skin.h"
#include "service/DemoData.h"
#include "ui/main/MainPage.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TakePage.h"
#include "ui/numbers/NumberRowModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

using namespace lanque;

namespace {

// Returns false when the picture can't be written, and main() turns that into the exit code. The
// path goes to stdout on success, the failure to stderr.
bool save(QWidget* window, const QString& folder, const QString& name)
{
    // qWait keeps the event loop running, so pending layout and painting finish before the grab.
    QTest::qWait(300);
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(file)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The default is relative to the working directory, not to the program.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(folder);
    platform::applySkin(app);
    // The main channel's notice would stand in front of the window.
    platform::setMessageBoxHandler([](QWidget*, const platform::ShownMessage&) { return platform::MessageAnswer::Ok; });

    service::LocalServiceOptions options = test::ClientEnvironment::quietOptions();
    test::ClientEnvironment env(options);
    test::signInDirectly(env.service());
    // Set before any window is created, so the demo user's favourites are already there when the
    // main window loads.
    env.service().state().locked([](service::ServiceData& data) {
        data.favourites[service::DemoData::DemoUser] = QStringList{QStringLiteral("1001"), QStringLiteral("1003")};
    });

    // The sign-in window as a returning user sees it.
    bool ok = true;
    {
        SignInWindow signIn;
        signIn.userNameBox()->setText(service::DemoData::DemoUser);
        signIn.passwordBox()->setText(service::DemoData::DemoPassword);
        signIn.show();
        ok = save(&signIn, folder, QStringLiteral("sign-in"));
    }

    MainWindow* window = createMainWindow();
    window->show();
    window->activateWindow();
    // Both conditions count: an enabled window may still have an empty project list. The wait
    // processes events and gives up after 10 seconds.
    if (!QTest::qWaitFor([window] { return window->isEnabled() && window->takePage()->projectList()->count() > 0; },
                         10000))
        return 1;

    // Two numbers taken; the first one's SMS arrives.
    window->findChild<QLineEdit*>(QStringLiteral("编辑框_取号_获取数量"))->setText(QStringLiteral("2"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮_取号_获取号码")), Qt::LeftButton);
    NumberRowModel* numbers = window->takePage()->numbers();
    if (!QTest::qWaitFor([numbers] { return numbers->count() == 2; }, 15000))
        return 1;
    // Only row 0 gets a message, so the picture can show a number with its code next to one
    // without.
    env.service().state().deliverSmsNow(numbers->at(0).number);
    if (!QTest::qWaitFor([numbers] { return numbers->at(0).state == rowState::Arrived; }, 15000))
        return 1;

    // save() stands before "&& ok" on purpose: the other way round, one failed picture would skip
    // all later ones.
    ok = save(window, folder, QStringLiteral("take")) && ok;
    window->pages()->setCurrentIndex(static_cast<int>(MainPage::Send));
    ok = save(window, folder, QStringLiteral("send")) && ok;
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("超级按钮_项目列表")), Qt::LeftButton);
    ok = save(window, folder, QStringLiteral("catalogue")) && ok;
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("超级按钮_专属对接")), Qt::LeftButton);
    if (!QTest::qWaitFor([window] { return window->isEnabled(); }, 10000))
        return 1;
    ok = save(window, folder, QStringLiteral("docking")) && ok;
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("超级按钮_公开对接")), Qt::LeftButton);
    // A fixed wait rather than a condition; with the 300 ms in save() the page has 1.8 seconds to
    // fill.
    QTest::qWait(1500);
    ok = save(window, folder, QStringLiteral("public-docking")) && ok;
    window->pages()->setCurrentIndex(static_cast<int>(MainPage::Take));
    // The window must go before env and app, which are destroyed when main() returns.
    delete window;
    // Reset after the window is gone, so a message box raised while it closes is still answered
    // with Ok instead of waiting for a user.
    platform::setMessageBoxHandler({});
    return ok ? 0 : 1;
}
