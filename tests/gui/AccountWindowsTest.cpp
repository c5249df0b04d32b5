// The account and money windows against the local service: the settings dialogs, the recharge
// window, the referral withdrawal and the balance-to-card-key window.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "core/Globals.h"
#include "core/Timing.h"
#include "core/text/Gbk.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "service/DemoData.h"
#include "ui/account/QrRechargePage.h"
#include "ui/main/AccountRefresher.h"
#include "ui/main/AccountStatusBar.h"
#include "ui/main/ReferralPage.h"

#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace lanque;
using namespace lanque::test;

// Drives the account and money windows of the real main window through their controls and checks
// what reaches the local service, what the user sees and what the client keeps. A test opens the
// main window, reaches a dialog through its buttons and menus, fills boxes by object name,
// presses, and then compares recorded requests, messages, clipboard, status bar and service state.
// The service, the signed-in user and the link recorder are shared by the tests, so init() puts
// them back to known values first. Helpers that wait for requests to end are kept apart from plain
// clicks, which the tests of pending requests need.
class AccountWindowsTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    AccountWindowsTest() : MainWindowTestBase(50) {}

  private:
    // Stands in as the handler for http, https and file links between initTestCase() and
    // cleanupTestCase(), so an opened address is recorded instead of starting a browser.
    LinkRecorder links;

    bool openWindow()
    {
        // Messages and requests of the start-up are dropped once the window is active, so a test's
        // counts begin at zero. The periodic account refresh can still add requests later.
        window = openActivatedMainWindow();
        messages->clear();
        service().clearRequests();
        return window;
    }
    template <class T = QWidget> static T* in(const QWidget* parent, const QString& name)
    {
        // T defaults to QWidget for calls that only need something to click or to compare with the
        // focus widget. Give the real type to reach text, items or tabs.
        return findControl<T>(parent, name);
    }
    // A click, and what it started has ended.
    static void press(const QWidget* parent, const QString& name)
    {
        auto* button = in<QAbstractButton>(parent, name);
        // A failed check in a helper returns from the helper alone: the test is marked as failed,
        // but its caller goes on with the next line.
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        // Waiting here lets callers compare the message and the requests on the next line. A test
        // that needs the request still pending must use QTest::mouseClick directly, as this wait
        // would last until the reply.
        QVERIFY(settle());
    }
    // An item of a super button's menu, then the window it opened.
    QWidget* fromMenu(const QString& button, const QString& item, const QString& windowName)
    {
        // Armed before the click, so that the watcher is already waiting when the menu comes up.
        whenPopup(item);
        click(button);
        // The menu pops up and returns at once; the item acts once the watcher has chosen it.
        if (!settled())
            return nullptr;
        return findWindow(windowName);
    }
    // For the settings dialogs the menu item and the window it opens have the same name, so one
    // argument serves as both.
    QWidget* settings(const QString& item) { return fromMenu(u"超级按钮_安全中心"_s, item, item); }
    QWidget* recharge()
    {
        click(u"超级按钮_启动服务1"_s);
        // Once the wait is over, the requests the window makes on opening have been answered, so
        // tests can check shop addresses, payee and request order straight away. The result is
        // null if the wait fails.
        return settle() ? findWindow(u"支付宝充值"_s) : nullptr;
    }
    QWidget* withdrawalDialog() { return fromMenu(u"超级按钮_启动服务5"_s, u"提现"_s, u"用户推广奖励分成提现"_s); }
    // Gives an empty string when nothing was shown, so a comparison fails with a readable
    // difference instead of calling last() on an empty list.
    QString lastMessage() const { return messages->texts().isEmpty() ? QString() : messages->texts().last(); }
    // Part 1 of the status bar holds the balance ("余额:"); part 2, read in
    // aLateOutcomeStillRefreshesTheAccount, holds the withdrawable amount ("可提现:").
    QString statusBalance() const { return window->accountStatusBar()->partText(1); }

    // The window of a money request (see moneyCases), its boxes filled for a request the service
    // accepts.
    QWidget* moneyWindow(const QString& kind)
    {
        if (kind == u"withdrawal"_s) {
            QWidget* dialog = withdrawalDialog();
            // 10 is accepted because the seeded account has 12.50 to withdraw.
            if (dialog)
                in<QLineEdit>(dialog, u"编辑框4"_s)->setText(u"10"_s);
            return dialog;
        }
        if (kind == u"conversion"_s) {
            QWidget* dialog = withdrawalDialog();
            if (!dialog)
                return nullptr;
            // The conversion window opens from the withdrawal dialog, so two windows are up
            // afterwards. The inner one is returned, and closing the result leaves the withdrawal
            // dialog to itself.
            QTest::mouseClick(in<QPushButton>(dialog, u"按钮1"_s), Qt::LeftButton);
            QWidget* w = settle() ? findWindow(u"提现余额转卡密"_s) : nullptr;
            if (!w)
                return nullptr;
            // The answer "蓝色" belongs to the question at index 1, "你喜欢的颜色？". With index 0 the
            // service refuses the pair, as conversion() shows.
            in<QComboBox>(w, u"组合框_安全问题"_s)->setCurrentIndex(1);
            in<platform::PlaceholderEdit>(w, u"编辑框5"_s)->setText(u"蓝色"_s);
            in<platform::PlaceholderEdit>(w, u"编辑框1"_s)->setText(u"1"_s);
            return w;
        }
        QWidget* w = recharge();
        if (!w)
            return nullptr;
        // Page 0 is the transfer page and is current when the window opens, so the transfer branch
        // switches nothing. The card key page is 4, and the last branch takes QR page 1 for "qr
        // code" and for a kind not named above.
        auto* tabs = in<QTabWidget>(w, u"高级选择夹1"_s);
        if (kind == u"card key"_s) {
            tabs->setCurrentIndex(4);
            in<QLineEdit>(w, u"编辑框_充值卡密1"_s)->setText(service::DemoData::CardKey50);
        } else if (kind == u"transfer"_s) {
            in<QLineEdit>(w, u"编辑框_支付宝订单"_s)->setText(service::DemoData::TransferNumber);
        } else {
            tabs->setCurrentIndex(1);
            in<QLineEdit>(w, u"编辑框_二维码充值金额"_s)->setText(u"10"_s);
        }
        return w;
    }
    // Every money request: its window, its button and its endpoint.
    static void moneyCases()
    {
        // QFETCH finds a column by this name and type, so a renamed column must be renamed in the
        // tests as well.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::newRow("withdrawal") << u"withdrawal"_s << u"按钮5"_s << QByteArray("/tj/");
        // This "按钮1" is the submit button of the conversion window, not the button of the same
        // name in the withdrawal dialog that opens that window.
        QTest::newRow("conversion") << u"conversion"_s << u"按钮1"_s << QByteArray("/jezh/");
        QTest::newRow("card key") << u"card key"_s << u"按钮_二维码充值3"_s << QByteArray("/key/");
        QTest::newRow("transfer") << u"transfer"_s << u"按钮_支付宝充值"_s << QByteArray("/cz_tj/");
        QTest::newRow("qr code") << u"qr code"_s << u"按钮_二维码充值"_s << QByteArray("/sc/");
    }
    // Returns a copy made at the time of the call, so call it again after a request to see the
    // change. The account must exist, since the result of the lookup is dereferenced unchecked;
    // init() seeds it.
    service::Account demoAccount() const { return *env->service().state().account(service::DemoData::DemoUser); }

    static QByteArray png(QSize size)
    {
        QImage image(size, QImage::Format_Grayscale8);
        // A new QImage has uninitialised pixels. One fill value makes the bytes the same on each
        // run and lets PNG compress them well, even for a very wide picture.
        image.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

  private Q_SLOTS:
    void initTestCase()
    {
        // This slot takes the place of the base's slot of the same name, so the base's set-up has
        // to be called here; cleanupTestCase() and init() do the same.
        MainWindowTestBase::initTestCase();
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &links, "open");
    }

    void init()
    {
        // Qt Test calls init() before each test function and before each data row, so the rows of
        // a money test do not see one another's withdrawals or used keys.
        MainWindowTestBase::init();
        // Every test starts from the demo account as seeded, whatever an earlier test changed.
        service().state().locked([](service::ServiceData& data) {
            service::DemoData::seedAccounts(data);
            service::DemoData::seedRecords(data);
            // Emptied before seeding, so card keys made by conversion() are gone and the seeded 50
            // yuan key can be redeemed again.
            data.payments = {};
            service::DemoData::seedPayments(data.payments);
        });
        // The client keeps its own values of these fields, and the settings dialogs change them on
        // success. They are copied from the freshly seeded account so that both sides agree again.
        // The password is not among them, because a password change leaves the client's value
        // alone.
        currentUser().securityQuestion = demoAccount().securityQuestion;
        currentUser().contactQq = demoAccount().contactQq;
        currentUser().holderName = demoAccount().realName;
        currentUser().alipayAccount = demoAccount().alipayAccount;
        links.opened.clear();
    }

    void cleanupTestCase()
    {
        // The registrations are global to the process and point to links, so they are removed
        // before the test object is destroyed.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        MainWindowTestBase::cleanupTestCase();
    }

    // --- the settings dialogs ---

    void passwordChangeKeepsTheSignedInPasswordAndStoresNothing()
    {
        QVERIFY(openWindow());
        QWidget* dialog = settings(u"修改密码"_s);
        QVERIFY(dialog);
        QCOMPARE(items(in<QComboBox>(dialog, u"组合框_修改密码_安全问题"_s)), QStringList{u"你喜欢的颜色？"_s});
        // Focus arrives through the event loop, so this polls instead of comparing once.
        QTRY_COMPARE(QApplication::focusWidget(), in(dialog, u"编辑框_修改密码_安全答案"_s));

        // Sixteen bytes are refused without a request; blanks are removed before the checks.
        in<QLineEdit>(dialog, u"编辑框_修改密码_安全答案"_s)->setText(u" 蓝 色"_s);
        in<QLineEdit>(dialog, u"编辑框_修改密码_新密码"_s)->setText(u"1234567890123456"_s);
        in<QLineEdit>(dialog, u"编辑框_修改密码_确认码"_s)->setText(u"1234567890123456"_s);
        press(dialog, u"按钮_修改密码_保存"_s);
        QCOMPARE(lastMessage(), u"新密码长度不够或新密码长度过长"_s);
        QCOMPARE(requests("/xg_mm/"), 0);

        const QString newPassword = u"fresh pass 15b"_s; // 12 bytes once its blanks are gone
        in<QLineEdit>(dialog, u"编辑框_修改密码_新密码"_s)->setText(newPassword);
        in<QLineEdit>(dialog, u"编辑框_修改密码_确认码"_s)->setText(newPassword);
        press(dialog, u"按钮_修改密码_保存"_s);
        // The whole list is compared, so this also proves that a single request went out. The sent
        // answer has lost both blanks of " 蓝 色"; "password" is still the old password and "p" the
        // new one.
        QCOMPARE(keysOf("/xg_mm/"), QStringList{u"username=demo2026&password=lanque2026&w=蓝色&p=freshpass15b"_s});
        QCOMPARE(lastMessage(), u"修改成功,请重新登录。"_s);
        QCOMPARE(messages->messages().last().icon, platform::MessageIcon::Question);
        for (const char* box : {"编辑框_修改密码_安全答案", "编辑框_修改密码_新密码", "编辑框_修改密码_确认码"})
            QVERIFY(in<QLineEdit>(dialog, QString::fromUtf8(box))->text().isEmpty());
        // The two sides now differ on purpose: the service has the new password, while the client
        // keeps the one it signed in with until the user signs in again, as the message asks.
        QCOMPARE(demoAccount().password, u"freshpass15b"_s);
        QCOMPARE(currentUser().password, service::DemoData::DemoPassword);

        // The new password is in no file the client can write.
        const QStringList folders{app().storeFolder, QDir::homePath(),
                                  QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
        for (const QString& folder : folders) {
            // writableLocation() returns an empty string when it can determine no location; such
            // an entry names no folder to search.
            if (folder.isEmpty())
                continue;
            // Hidden files are included because settings often sit in dot files, and the search
            // goes down into subfolders.
            QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray content = file.readAll();
                // The password is plain ASCII, so the same bytes would appear whether a file is
                // written in UTF-8 or in GBK.
                QVERIFY2(!content.contains("freshpass15b"), qPrintable(file.fileName()));
            }
        }
    }

    void passwordRefusalIsShownUnchanged()
    {
        QVERIFY(openWindow());
        QWidget* dialog = settings(u"修改密码"_s);
        in<QLineEdit>(dialog, u"编辑框_修改密码_安全答案"_s)->setText(u"红色"_s);
        in<QLineEdit>(dialog, u"编辑框_修改密码_新密码"_s)->setText(u"abcdef"_s);
        in<QLineEdit>(dialog, u"编辑框_修改密码_确认码"_s)->setText(u"abcdef"_s);
        press(dialog, u"按钮_修改密码_保存"_s);
        QCOMPARE(lastMessage(), u"安全答案错误"_s);
        // A refusal leaves the boxes filled so the user can correct the answer, whereas a success
        // empties them.
        QCOMPARE(in<QLineEdit>(dialog, u"编辑框_修改密码_新密码"_s)->text(), u"abcdef"_s);
        QCOMPARE(demoAccount().password, service::DemoData::DemoPassword);
        press(dialog, u"按钮_修改密码_保存1"_s);
        QTRY_VERIFY(!findWindow(u"修改密码"_s));
    }

    void personalInfo()
    {
        QVERIFY(openWindow());
        QWidget* dialog = settings(u"个人信息"_s);
        QVERIFY(dialog);
        // The boxes start with the client's values, which init() has just copied from the seeded
        // account.
        QCOMPARE(in<QLineEdit>(dialog, u"编辑框_修改个人资_联系QQ"_s)->text(), u"123456789"_s);
        QCOMPARE(in<QLineEdit>(dialog, u"编辑框_修改个人资_真实姓名"_s)->text(), u"张三"_s);
        in<QLineEdit>(dialog, u"编辑框_修改个人资_安全答案"_s)->setText(u"蓝色"_s);
        // Five digits and a blank are refused before a request is made. Further down, "88 8888"
        // goes out as 888888, six digits without the blank.
        in<QLineEdit>(dialog, u"编辑框_修改个人资_联系QQ"_s)->setText(u"123 45"_s);
        press(dialog, u"按钮_修改个人资_保存"_s);
        QCOMPARE(lastMessage(), u"请输入正确的联系QQ"_s);
        QCOMPARE(requests("/xg_zl/"), 0);

        in<QLineEdit>(dialog, u"编辑框_修改个人资_联系QQ"_s)->setText(u"88 8888"_s);
        in<QLineEdit>(dialog, u"编辑框_修改个人资_真实姓名"_s)->setText(u"李 四"_s);
        in<QLineEdit>(dialog, u"编辑框_修改个人资_支付宝"_s)->setText(u"li@x.cn "_s);
        press(dialog, u"按钮_修改个人资_保存"_s);
        QCOMPARE(keysOf("/xg_zl/"),
                 QStringList{u"username=demo2026&password=lanque2026&w=蓝色&q=888888&z=李四&f=li@x.cn"_s});
        QCOMPARE(lastMessage(), u"修改成功"_s);
        QVERIFY(in<QLineEdit>(dialog, u"编辑框_修改个人资_安全答案"_s)->text().isEmpty());
        // Unlike the password, these fields are taken over by the client at once, so the dialog's
        // next opening and other windows need no new sign-in.
        QCOMPARE(currentUser().contactQq, u"888888"_s);
        QCOMPARE(currentUser().holderName, u"李四"_s);
        QCOMPARE(currentUser().alipayAccount, u"li@x.cn"_s);
    }

    void securityQuestionChangeShowsInThePasswordDialog()
    {
        QVERIFY(openWindow());
        QWidget* dialog = settings(u"安全设置"_s);
        QVERIFY(dialog);
        auto* newQuestion = in<QComboBox>(dialog, u"组合框_修改安全信息_新问题"_s);
        // The extra parentheses are needed: without them the preprocessor would split the braced
        // list at its commas and pass QCOMPARE too many arguments.
        QCOMPARE(items(newQuestion), (QStringList{u"你初中的老师叫什么？"_s, u"你喜欢的颜色？"_s,
                                                  u"你小学的学号是多少？"_s, u"你的梦想是什么？"_s}));
        in<QLineEdit>(dialog, u"编辑框_修改安全信息_旧答案"_s)->setText(u"蓝色"_s);
        // The new answer is still empty here. The single entry expected from keysOf() further down
        // proves that this press sent nothing.
        press(dialog, u"按钮_修改安全信息_保存"_s);
        QCOMPARE(lastMessage(), u"请输入新的安全答案"_s);

        newQuestion->setCurrentIndex(3);
        in<QLineEdit>(dialog, u"编辑框_修改安全信息_新答案"_s)->setText(u"开 店"_s);
        press(dialog, u"按钮_修改安全信息_保存"_s);
        QCOMPARE(keysOf("/xg_aq/"),
                 QStringList{u"username=demo2026&password=lanque2026&w=蓝色&xt=你的梦想是什么？&w1=开店"_s});
        QCOMPARE(lastMessage(), u"修改成功"_s);
        // After a success the dialog moves on to the new state: the old-question box offers only
        // the question just set, and the new-question box returns to its first entry.
        QCOMPARE(items(in<QComboBox>(dialog, u"组合框_修改安全信息_旧问题"_s)), QStringList{u"你的梦想是什么？"_s});
        QCOMPARE(newQuestion->currentIndex(), 0);
        QCOMPARE(demoAccount().securityAnswer, u"开店"_s);
        press(dialog, u"按钮_修改安全信息_保存1"_s);

        // Opened afresh in the same session, the password dialog must ask the new question without
        // another sign-in.
        QWidget* password = settings(u"修改密码"_s);
        QVERIFY(password);
        QCOMPARE(items(in<QComboBox>(password, u"组合框_修改密码_安全问题"_s)), QStringList{u"你的梦想是什么？"_s});
    }

    // --- the recharge window ---

    void rechargeOpensOnTheTransferPageWithShopsAndPayee()
    {
        QVERIFY(openWindow());
        QWidget* w = recharge();
        QVERIFY(w);
        QVERIFY(w->isModal());
        auto* tabs = in<QTabWidget>(w, u"高级选择夹1"_s);
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->currentIndex(), 0);
        // The shops, the fixed address, then the payee of the page shown.
        std::vector<std::string> order;
        // /yh_gx/ is the account refresh, which runs on its own timing and can fall between the
        // window's requests. It and /yh_qm/ are left out so that the order compared is the same on
        // each run.
        for (const auto& r : service().requests())
            if (r.endpoint != "/yh_gx/" && r.endpoint != "/yh_qm/")
                order.push_back(r.endpoint);
        QCOMPARE(order, (std::vector<std::string>{"/kamidizhi/", "/kamigudingdizhi/", "/cx/"}));
        QCOMPARE(service().requestsTo("/cx/").front().basePort, 16888);
        // Box i shows shop i, so row 2 of the reply ends in shop=2. Box 4 holds the fixed address,
        // which comes from a request of its own.
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(in<QLineEdit>(w, u"编辑框%1"_s.arg(i))->text(),
                     u"http://%1/kami/shop.html?shop=%2"_s.arg(service().siteHost()).arg(i));
        QVERIFY(in<QLineEdit>(w, u"编辑框4"_s)->text().endsWith(u"shop=vip"_s));
        QCOMPARE(in<QLabel>(w, u"透明标签55"_s)->text(), u"转账支付宝：pay@lanque.example （岚雀科技）"_s);
        press(w, u"按钮1"_s);
        // The button copies the payee's account alone, without the label's prefix or the name in
        // brackets.
        QCOMPARE(platform::clipboardText(), u"pay@lanque.example"_s);

        // Page 0 asks again each time it becomes the page shown.
        tabs->setCurrentIndex(4);
        tabs->setCurrentIndex(0);
        QVERIFY(settle());
        QCOMPARE(requests("/cx/"), 2);
    }

    void shopRowsAndOnlyWebAddressesOpen()
    {
        QVERIFY(openWindow());
        // Replies have to be set before recharge(), because the window asks for them while it
        // opens. The text ahead of the first <tr> is not shown as a row; the three <tb> values
        // fill boxes 1 to 3 in order.
        service().setReply(
            "/kamidizhi/",
            u"任意<tr><tb>https://a.example/1</tb><tr><tb>file:///etc/passwd</tb><tr><tb>http://c.example/3</tb>"_s);
        service().setReply("/cx/", u"查询失败"_s);
        QWidget* w = recharge();
        QVERIFY(w);
        QCOMPARE(in<QLineEdit>(w, u"编辑框1"_s)->text(), u"https://a.example/1"_s);
        // An address of another scheme is still displayed; the scheme is checked when its button
        // is pressed.
        QCOMPARE(in<QLineEdit>(w, u"编辑框2"_s)->text(), u"file:///etc/passwd"_s);
        QCOMPARE(in<QLineEdit>(w, u"编辑框3"_s)->text(), u"http://c.example/3"_s);
        // A payee reply of one field is a message and leaves "第一步：" and the copy as they were.
        QCOMPARE(lastMessage(), u"查询失败"_s);
        QCOMPARE(in<QLabel>(w, u"透明标签55"_s)->text(), u"第一步："_s);

        press(w, u"按钮6"_s);
        press(w, u"按钮7"_s);
        press(w, u"按钮8"_s);
        // Buttons 6, 7 and 8 belong to boxes 1, 2 and 3. The middle press adds no link but a
        // message, which is still the last one because opening the third address shows none.
        QCOMPARE(links.opened, (QList<QUrl>{QUrl(u"https://a.example/1"_s), QUrl(u"http://c.example/3"_s)}));
        QCOMPARE(lastMessage(), u"只能打开 http 或 https 网址"_s);
    }

    void shopMessageWithoutRows()
    {
        QVERIFY(openWindow());
        service().setReply("/kamidizhi/", u"卡密商店维护中"_s);
        QWidget* w = recharge();
        QVERIFY(w);
        QCOMPARE(messages->texts().first(), u"卡密商店维护中"_s);
        QCOMPARE(messages->messages().first().icon, platform::MessageIcon::None);
        QVERIFY(in<QLineEdit>(w, u"编辑框1"_s)->text().isEmpty());
        // A shop reply without rows does not end the sequence: the fixed address is requested all
        // the same.
        QCOMPARE(requests("/kamigudingdizhi/"), 1);
    }

    void cardKeyRechargeShowsAtOnceInTheStatusBar()
    {
        QVERIFY(openWindow());
        QWidget* w = recharge();
        QVERIFY(w);
        in<QTabWidget>(w, u"高级选择夹1"_s)->setCurrentIndex(4);
        auto* key = in<QLineEdit>(w, u"编辑框_充值卡密1"_s);
        key->setText(u"LQDEMO0000009999"_s);
        press(w, u"按钮_二维码充值3"_s);
        QCOMPARE(lastMessage(), u"卡密不存在"_s);

        // Waits for the first refresh to arrive, so that the later change from 100.00 to 150.00
        // can only come from the 50 yuan key.
        QTRY_COMPARE(statusBalance(), u"余额:100.00"_s);
        const int refreshes = requests("/yh_gx/");
        key->setText(service::DemoData::CardKey50);
        press(w, u"按钮_二维码充值3"_s);
        QCOMPARE(lastMessage(), u"充值成功！"_s);
        QCOMPARE(messages->messages().last().icon, platform::MessageIcon::None);
        // The refused key was sent as well, so the entry for this press is the last one.
        QCOMPARE(keysOf("/key/").last(), u"username=demo2026&password=lanque2026&key=LQDEMO0000005000"_s);
        // The refresh comes at once, not after the refresher's pause.
        QTRY_COMPARE_WITH_TIMEOUT(statusBalance(), u"余额:150.00"_s, 2000);
        QVERIFY(requests("/yh_gx/") > refreshes);

        // Redeemed once only; the usage text behind the help icon.
        press(w, u"按钮_二维码充值3"_s);
        // The key stays in the box after a success, so this press sends the same key a second
        // time.
        QCOMPARE(lastMessage(), u"卡密已被使用"_s);
        QTest::mouseClick(in(w, u"图片框5"_s), Qt::LeftButton);
        QVERIFY(lastMessage().startsWith(u"使用说明\r\n\r\n1.如何购买卡密?"_s));
        QCOMPARE(messages->messages().last().icon, platform::MessageIcon::None);
    }

    void transactionNumber()
    {
        QVERIFY(openWindow());
        QWidget* w = recharge();
        auto* number = in<QLineEdit>(w, u"编辑框_支付宝订单"_s);
        // The length is counted in GBK bytes, where "号" takes two. The third value has 32
        // characters but 31 + 2 = 33 bytes, and is refused like the plain 31 and 33 digits.
        for (const QString& refused : {QString(31, u'1'), QString(33, u'1'), QString(QString(31, u'1') + u"号"_s)}) {
            number->setText(refused);
            press(w, u"按钮_支付宝充值"_s);
            QCOMPARE(lastMessage(), u"支付宝订单交易号长度不符合"_s);
        }
        number->clear();
        press(w, u"按钮_支付宝充值"_s);
        QCOMPARE(lastMessage(), u"请输入支付宝订单交易号"_s);
        QCOMPARE(requests("/cz_tj/"), 0);

        // Thirty bytes and a Chinese character are 32 bytes: sent, and the reply shown as it is.
        number->setText(QString(30, u'1') + u"号"_s);
        press(w, u"按钮_支付宝充值"_s);
        QCOMPARE(lastMessage(), u"支付宝交易号格式错误"_s);
        number->setText(service::DemoData::TransferNumber);
        press(w, u"按钮_支付宝充值"_s);
        QCOMPARE(lastMessage(), u"充值成功，到账20.00元"_s);
        const auto sent = service().requestsTo("/cz_tj/");
        // The four presses above were stopped in the client; only the badly formatted number and
        // the valid one were sent.
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent.back().basePort, 8101);
        QCOMPARE(sent.back().value(u"d"_s), service::DemoData::TransferNumber);
        QTRY_COMPARE(statusBalance(), u"余额:120.00"_s);
    }

    void qrPages()
    {
        QVERIFY(openWindow());
        QWidget* w = recharge();
        auto* tabs = in<QTabWidget>(w, u"高级选择夹1"_s);
        tabs->setCurrentIndex(2);
        auto* amount = in<QLineEdit>(w, u"编辑框_二维码充值金额1"_s);
        auto* picture = in<platform::PictureBox>(w, u"图片框3"_s);
        auto* button = in<QPushButton>(w, u"按钮_二维码充值1"_s);
        auto* page = qobject_cast<QrRechargePage*>(tabs->widget(2));
        // A number below 1, text that is no number and an empty box all get the same message, and
        // none of them causes a request.
        for (const QString& refused : {u"0.5"_s, u"abc"_s, QString()}) {
            amount->setText(refused);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(lastMessage(), u"充值金额不能少于1"_s);
        }
        QCOMPARE(requests("/sc/"), 0);

        // A picture: shown, with the amount sent as typed to this page's server.
        amount->setText(u"10"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        // Both conditions are awaited, because the request has to be over and the button usable
        // again before the next press can count.
        QTRY_VERIFY(!page->requestRunning() && button->isEnabled());
        QVERIFY(!picture->pixmap().isNull());
        QVERIFY(in<QLabel>(w, u"透明标签4"_s)->isHidden());
        QCOMPARE(service().requestsTo("/sc/").back().basePort, 16888);

        // A message (the service's minimum here): shown, and the code for the earlier amount is
        // gone, so that it cannot be paid for the wrong amount.
        amount->setText(u"1"_s);
        // The count is taken before the click so that the wait ends on a new message;
        // lastMessage() alone could return one shown earlier.
        const int shown = int(messages->texts().size());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(messages->texts().size() > shown);
        QCOMPARE(lastMessage(), u"充值金额最低10.00元"_s);
        QCOMPARE(keysOf("/sc/").last(), u"username=demo2026&password=lanque2026&j=1"_s);
        QVERIFY(picture->pixmap().isNull());
        QTRY_VERIFY(button->isEnabled());

        // Bytes that are no picture, and a picture that declares a huge size: a message each.
        const auto garbled = [&](const QByteArray& body) {
            service().setRawReply("/sc/", body);
            // Both calls expect the same text, so without waiting for the count to grow the second
            // would pass on the first one's message. The QTRY checks return from this lambda only,
            // not from the test.
            const int before = int(messages->texts().size());
            amount->setText(u"10"_s);
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_VERIFY(messages->texts().size() > before);
            QCOMPARE(lastMessage(), u"二维码图片无法显示，请重新生成"_s);
            QVERIFY(picture->pixmap().isNull());
            QTRY_VERIFY(button->isEnabled());
        };
        garbled("GIF89a garbage");
        // A valid PNG exactly one pixel wider than the limit, so it is refused for its size and
        // not for broken data. The height of 8 keeps it small.
        garbled(png(QSize(platform::PictureBox::MaxImageSide + 1, 8)));
    }

    void closingDuringQrRequestEndsIt()
    {
        QVERIFY(openWindow());
        QWidget* w = recharge();
        in<QTabWidget>(w, u"高级选择夹1"_s)->setCurrentIndex(1);
        // The delay must outlast the checks and the closing below; otherwise the reply would
        // arrive while the window is still open.
        service().delayReply("/sc/", 3000);
        in<QLineEdit>(w, u"编辑框_二维码充值金额"_s)->setText(u"10"_s);
        // A plain click: the request must still wait when the window is closed.
        QTest::mouseClick(in<QPushButton>(w, u"按钮_二维码充值"_s), Qt::LeftButton);
        // Closing only tests a pending request once the service has received it, so this waits for
        // its arrival.
        QTRY_COMPARE(requests("/sc/"), 1);
        QVERIFY(!in<QPushButton>(w, u"按钮_二维码充值"_s)->isEnabled());
        QVERIFY(in<QLabel>(w, u"透明标签2"_s)->isVisible());
        const int shown = int(messages->texts().size());
        w->close();
        QTRY_VERIFY(!findWindow(u"支付宝充值"_s));
        QCOMPARE(int(messages->texts().size()), shown);
    }

    // --- withdrawal and conversion ---

    void acceptedWithdrawalClosesAndRefreshesTheList()
    {
        QVERIFY(openWindow());
        // Remembered to show later that refreshing the withdrawal list does not switch the main
        // window to another page.
        const int takePage = window->pages()->currentIndex();
        QWidget* dialog = withdrawalDialog();
        QVERIFY(dialog);
        auto* amount = in<QLineEdit>(dialog, u"编辑框4"_s);
        // 50 is more than the 12.50 available. The refusal leaves the dialog open and does not ask
        // for the withdrawal list.
        amount->setText(u"50"_s);
        press(dialog, u"按钮5"_s);
        QCOMPARE(lastMessage(), u"可提现余额不足"_s);
        QVERIFY(findWindow(u"用户推广奖励分成提现"_s));
        QCOMPARE(requests("/tx_mx/"), 0);

        amount->setText(u"10"_s);
        press(dialog, u"按钮5"_s);
        QCOMPARE(lastMessage(), u"提现申请已提交，处理中"_s);
        QTRY_VERIFY(!findWindow(u"用户推广奖励分成提现"_s));
        // The withdrawal list refreshes after its progress steps.
        QVERIFY(settle());
        QCOMPARE(requests("/tx_mx/"), 1);
        QCOMPARE(window->pages()->currentIndex(), takePage);
        auto* list = findControl<platform::ReportView>(window, u"超级列表框_提现明细"_s);
        // The new withdrawal is the last of three rows, at index 2; column 3 holds its amount and
        // column 5 its state.
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->cell(2, 3), u"10.00"_s);
        QCOMPARE(list->cell(2, 5), u"处理中"_s);
        // 12.50 - 10.00 = 2.50 yuan, kept by the service as 250 cents.
        QCOMPARE(demoAccount().withdrawableCents, 250);
    }

    void referralPageOpensTheWithdrawal()
    {
        QVERIFY(openWindow());
        click(u"超级按钮_启动服务2"_s);
        // The page's refresh holds the window; the button works once it has ended.
        QVERIFY(settle());
        QTest::mouseClick(window->referralPage()->withdrawButton(), Qt::LeftButton);
        QVERIFY(findWindow(u"用户推广奖励分成提现"_s));
    }

    void conversion()
    {
        QVERIFY(openWindow());
        QWidget* dialog = withdrawalDialog();
        press(dialog, u"按钮1"_s);
        QWidget* w = findWindow(u"提现余额转卡密"_s);
        QVERIFY(w);
        QCOMPARE(in<QLabel>(w, u"标签1"_s)->text(), u"可生成卡密的余额:12.50元"_s);
        auto* answer = in<platform::PlaceholderEdit>(w, u"编辑框5"_s);
        auto* amount = in<platform::PlaceholderEdit>(w, u"编辑框1"_s);
        // The placeholder is the box's real text, so text() returns it. The window has to treat it
        // as empty, which the press below confirms: it reports a missing answer instead of sending
        // the hint.
        QCOMPARE(answer->text(), u"输入安全答案"_s);
        QCOMPARE(amount->text(), u"输入需要转换为密钥的金额"_s);
        press(w, u"按钮1"_s);
        QCOMPARE(lastMessage(), u"安全答案不能为空"_s);

        // The placeholder goes on focus and comes back when the box is left empty.
        answer->setFocus();
        QTRY_VERIFY(answer->text().isEmpty());
        press(w, u"按钮1"_s);
        QCOMPARE(answer->text(), u"输入安全答案"_s);
        QCOMPARE(lastMessage(), u"安全答案不能为空"_s);

        answer->setText(u"蓝色"_s);
        // The answer now passes, so the check moves on to the amount, which still holds its
        // placeholder and counts as empty.
        press(w, u"按钮1"_s);
        QCOMPARE(lastMessage(), u"不能为空"_s);
        amount->setText(u"0.5"_s);
        press(w, u"按钮1"_s);
        QCOMPARE(lastMessage(), u"转换金额不能少于1元"_s);
        QCOMPARE(requests("/jezh/"), 0);

        in<QComboBox>(w, u"组合框_安全问题"_s)->setCurrentIndex(1);
        amount->setText(u"1"_s);
        const int balanceRequests = requests("/yh_gx/");
        const int shown = int(messages->texts().size());
        press(w, u"按钮1"_s);
        QCOMPARE(keysOf("/jezh/"),
                 QStringList{u"username=demo2026&password=lanque2026&je=1&problem=你喜欢的颜色？&answer=蓝色"_s});
        const QString made = in<QPlainTextEdit>(w, u"编辑框2"_s)->toPlainText();
        QVERIFY2(made.startsWith(u"生成成功"_s), qPrintable(made));
        // Unlike the other money windows, this one shows its outcome in the text box, so the
        // number of messages must not change.
        QCOMPARE(int(messages->texts().size()), shown);
        // 12.50 - 1.00 = 11.50: the label follows the conversion while the window stays open.
        QCOMPARE(in<QLabel>(w, u"标签1"_s)->text(), u"可生成卡密的余额:11.50元"_s);
        QVERIFY(requests("/yh_gx/") > balanceRequests);
        // "复制密钥" copies the key alone, not the whole answer.
        const QString key = made.mid(made.indexOf(u"卡密:"_s) + 3, 16);
        // Emptied first, so the comparison cannot pass on something copied earlier.
        platform::setClipboardText(QString());
        press(w, u"按钮3"_s);
        QCOMPARE(platform::clipboardText(), key);
        QCOMPARE(lastMessage(), u"复制成功"_s);

        // A refusal only goes into the box; "清空信息" empties it.
        in<QComboBox>(w, u"组合框_安全问题"_s)->setCurrentIndex(0);
        press(w, u"按钮1"_s);
        QCOMPARE(in<QPlainTextEdit>(w, u"编辑框2"_s)->toPlainText(), u"安全问题或安全答案错误"_s);
        const int beforeCopy = int(messages->texts().size());
        // With a refusal in the box there is no key to copy: the clipboard keeps the earlier key
        // and no message appears.
        press(w, u"按钮3"_s);
        QCOMPARE(platform::clipboardText(), key);
        QCOMPARE(int(messages->texts().size()), beforeCopy);
        press(w, u"按钮4"_s);
        QVERIFY(in<QPlainTextEdit>(w, u"编辑框2"_s)->toPlainText().isEmpty());

        // Each press on the "生成记录" header asks for the list; choosing a line copies its key.
        QTabBar* bar = in<QTabWidget>(w, u"高级选择夹1"_s)->tabBar();
        // Real clicks on the header are needed: the second one lands on the page already shown,
        // where QTabWidget emits no currentChanged, yet it has to ask again.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QVERIFY(settle());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QVERIFY(settle());
        QCOMPARE(requests("/cxjl/"), 2);
        auto* keys = in<QListWidget>(w, u"列表框1"_s);
        // Two replies have arrived but there is one line, so a new list replaces the old one
        // instead of being added to it.
        QCOMPARE(keys->count(), 1);
        platform::setClipboardText(QString());
        keys->setCurrentRow(0);
        QCOMPARE(platform::clipboardText(), key);
        QCOMPARE(lastMessage(), u"复制成功"_s);

        // The key made is a card key the recharge window takes.
        QCOMPARE(
            service().state().locked([&](const service::ServiceData& d) { return d.payments.cardKeys.count(key); }),
            size_t(1));
    }

    // --- money requests while the service has them ---

    void aSecondPressWhileTheRequestWaitsSendsNothing_data() { moneyCases(); }
    void aSecondPressWhileTheRequestWaitsSendsNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(QByteArray, endpoint);
        QVERIFY(openWindow());
        QWidget* w = moneyWindow(kind);
        QVERIFY(w);
        auto* submit = in<QPushButton>(w, button);
        // Set before the click so that the first request is held for a second, which leaves time
        // for the further presses.
        service().delayReply(endpoint.toStdString(), 1000);
        QTest::mouseClick(submit, Qt::LeftButton);
        QTRY_COMPARE(requests(endpoint.toStdString()), 1);
        // The button is unusable while the service has the request, so Qt drops a second click
        // or key; a press that reaches the handler all the same sends nothing either.
        QVERIFY(!submit->isEnabled());
        QTest::mouseClick(submit, Qt::LeftButton);
        QTest::keyClick(submit, Qt::Key_Space);
        // Emitting the signal skips the button's disabled state and runs the connected handler
        // directly, so this checks the handler's own guard.
        Q_EMIT submit->clicked();
        // Waits until the held reply has come, so that a request sent late by one of the extra
        // presses would be counted too.
        QVERIFY(settle());
        QCOMPARE(requests(endpoint.toStdString()), 1);
    }

    void closingWhileTheRequestWaitsEndsItAndFreesTheWindow_data() { moneyCases(); }
    void closingWhileTheRequestWaitsEndsItAndFreesTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(QByteArray, endpoint);
        constexpr int Held = 1500;
        QVERIFY(openWindow());
        // A QPointer turns null when its widget is destroyed, so the check after closing proves
        // that the window is gone and not merely hidden.
        QPointer<QWidget> w = moneyWindow(kind);
        QVERIFY(w);
        service().delayReply(endpoint.toStdString(), Held);
        QTest::mouseClick(in<QPushButton>(w, button), Qt::LeftButton);
        QTRY_COMPARE(requests(endpoint.toStdString()), 1);
        // Counted while the request is pending; the same number after the wait at the end shows
        // that the late reply brought up no message.
        const qsizetype shown = messages->texts().size();
        QElapsedTimer closing;
        closing.start();
        w->close();
        QVERIFY(settle());
        QVERIFY(!w);
        // At once, not when the reply comes; and nothing is shown for it.
        QVERIFY2(closing.elapsed() < Held, qPrintable(QString::number(closing.elapsed())));
        // The main window has to be usable again as soon as the money window is closed, although
        // the service still holds the request.
        QVERIFY(window && window->isEnabled());
        // The service acts on the request once it has held it: the next test starts after that.
        QTest::qWait(int(Held - closing.elapsed()) + 300);
        QCOMPARE(messages->texts().size(), shown);
    }

    void aLateOutcomeStillRefreshesTheAccount_data()
    {
        // The column "part" picks the status bar field that the request changes: 1 for the
        // balance, 2 for the withdrawable amount. The expected values follow from the seeded
        // account: 12.50 - 10, 12.50 - 1, 100 + 50 and 100 + 20.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("withdrawal") << u"withdrawal"_s << u"按钮5"_s << QByteArray("/tj/") << 2 << u"可提现:12.50"_s
                                    << u"可提现:2.50"_s;
        QTest::newRow("conversion") << u"conversion"_s << u"按钮1"_s << QByteArray("/jezh/") << 2 << u"可提现:12.50"_s
                                    << u"可提现:11.50"_s;
        QTest::newRow("card key") << u"card key"_s << u"按钮_二维码充值3"_s << QByteArray("/key/") << 1
                                  << u"余额:100.00"_s << u"余额:150.00"_s;
        QTest::newRow("transfer") << u"transfer"_s << u"按钮_支付宝充值"_s << QByteArray("/cz_tj/") << 1
                                  << u"余额:100.00"_s << u"余额:120.00"_s;
    }
    void aLateOutcomeStillRefreshesTheAccount()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(QByteArray, endpoint);
        QFETCH(int, part);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // At full speed the refresher pauses at least 7 s after its first refresh: a change of the
        // status bar before then comes from the outcome, not from the periodic refresh.
        timing::setSpeedUp(1);
        QElapsedTimer sinceOpened;
        // Started before the window opens, and so before the first refresh. The time measured is
        // therefore never shorter than the time since that refresh, which makes the comparison
        // with MinPauseMs at the end strict enough.
        sinceOpened.start();
        QVERIFY(openWindow());
        const auto shown = [this, part] { return window->accountStatusBar()->partText(part); };
        // The first refresh must have filled the status bar, or its late arrival could be taken
        // for the effect of the request.
        QTRY_COMPARE(shown(), before);
        QPointer<QWidget> w = moneyWindow(kind);
        QVERIFY(w);
        service().delayReply(endpoint.toStdString(), 1000);
        QTest::mouseClick(in<QPushButton>(w, button), Qt::LeftButton);
        QTRY_COMPARE(requests(endpoint.toStdString()), 1);
        w->close();
        // The window goes at once; its request runs on (settle() would wait for it).
        QTRY_VERIFY(!w);
        // The old value must still be there after closing, which shows that the change awaited
        // next comes after the window is gone.
        QCOMPARE(shown(), before);
        QTRY_COMPARE_WITH_TIMEOUT(shown(), after, 5000);
        QVERIFY2(sinceOpened.elapsed() < AccountRefresher::MinPauseMs,
                 qPrintable(QString::number(sinceOpened.elapsed())));
        if (kind == u"withdrawal"_s) {
            // The withdrawal list shows the request too.
            auto* list = findControl<platform::ReportView>(window, u"超级列表框_提现明细"_s);
            QTRY_COMPARE(list->rowCount(), 3);
            QCOMPARE(list->cell(2, 5), u"处理中"_s);
        }
    }
};

// Supplies main() with a QApplication and runs the private slots as tests, taking rows from the
// slots ending in _data. The .moc include below is needed because a Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(AccountWindowsTest)
#include "AccountWindowsTest.moc"
