// The send page against the local service: taking one number, following the result of its send
// with sendResultPoller, the send and its checks, release and blacklist.
#include "GuiTestSupport.h"
#include "MainWindowTestBase.h"

#include "core/Timing.h"
#include "core/service/ServiceCalls.h"
#include "platform/Desktop.h"
#include "service/DemoData.h"
#include "ui/main/SendPage.h"
#include "ui/main/SendResultPoller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace lanque;
using namespace lanque::test;

// Drives the real main window by its widgets' object names and compares what the page shows with
// what the local service recorded. A test first calls openWith, because the other helpers look
// their controls up in the window it creates; takeNumber then adds an order where one is needed.
// Clicks go to the page, requests are read back from the service, and message boxes land in a
// recorder whose answers can be queued. These three objects come from the base class and are
// shared by the steps of a test, so message and request counts build up until cleared.
class SendPageTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // Passes of 5 s take 250 ms; the 180 s after a take last 9 s.
    SendPageTest() : MainWindowTestBase(20) {}

  private:
    SendPage* page() const { return window->sendPage(); }
    QString number() const { return edit("编辑框_发短信_获取号码")->text(); }
    QString status() const { return edit("编辑框_发短信_取码状态")->text(); }

    // The main window with the sending project as the send page's only favourite, chosen, with its
    // send-to numbers listed.
    bool openWith(const QString& projectId)
    {
        // The favourites go in before the window is made, so that it opens with them in place.
        setFavourites({projectId});
        window = openActivatedMainWindow();
        // The tests compare the whole list of messages, so a notice left over from opening would
        // break their counts.
        messages->clear(); // the main channel's notice
        // False if the window did not open or no send-to number was listed; callers wrap it in
        // QVERIFY, so the test stops before it touches a missing control.
        return window && combo("组合框_发送号码")->count() > 0;
    }
    bool takeNumber()
    {
        click("按钮_发短信_获取号码");
        // Waits for three signs together: a number, its take time and an enabled window. The
        // number alone would not do, since the next step usually clicks again and a disabled
        // window ignores clicks. A refused take fills no number and ends as false after 10 s of
        // real time.
        return QTest::qWaitFor(
            [this] {
                return !number().isEmpty() && !edit("编辑框_发短信_取号时间")->text().isEmpty() && window->isEnabled();
            },
            10000);
    }
    // The numbers the service holds for the user.
    QStringList heldNumbers() const
    {
        // Read from the service's own orders and not from the page, so that a number the page has
        // lost sight of still shows up here.
        QStringList held;
        for (const auto& order : env->service().state().orders(service::DemoData::DemoUser))
            if (order.isActive())
                held << order.number;
        return held;
    }
    // Waits until the poller has ended `count` more passes.
    bool waitPasses(int count)
    {
        // The target is relative: with 7 passes done and a count of 2 it returns at 9. A pass
        // already under way counts as the first, so a caller that must see a whole pass begun
        // after the call has to ask for at least 2.
        const int target = page()->resultPoller().passes() + count;
        return QTest::qWaitFor([&] { return page()->resultPoller().passes() >= target; }, 10000);
    }

  private Q_SLOTS:

    void resultStopsPollingWhileOtherTextsFillTheSmsBox_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("result");
        QTest::newRow("sent") << service::DemoData::SendingProjectId << "发送成功";
        QTest::newRow("refused") << service::DemoData::FailingSendProjectId << "发送失败";
    }

    // Follows one order from idle polling to its final result. Both rows take the same path and
    // differ in the project, which decides whether the service reports the send as done or
    // refused.
    void resultStopsPollingWhileOtherTextsFillTheSmsBox()
    {
        QFETCH(QString, project);
        QFETCH(QString, result);
        QVERIFY(openWith(project));
        // Before any take the poller only waits.
        QVERIFY(waitPasses(2));
        QCOMPARE(requests("/yh_qm/"), 0);

        QVERIFY(takeNumber());
        const QString order = page()->sendOrderId();
        // Waiting for the status also guarantees that a poll has reached the service, without
        // which front() below would be called on an empty list.
        QTRY_VERIFY(status().contains(QStringLiteral("没有收到短信")));
        const auto poll = service().requestsTo("/yh_qm/").front();
        QCOMPARE(poll.basePort, 8101);
        QCOMPARE(poll.keysText(), QStringLiteral("username=demo2026&password=lanque2026&order=") + order);

        // An SMS on the number fills the SMS box; the status stays and polling goes on.
        const QString sms = QStringLiteral("【营业厅】请回复 确认 办理");
        // receiveSmsNow puts a text on the number without settling the order, whereas
        // deliverSmsNow further down brings the final result. The two together show that a text
        // alone does not end the polling.
        QVERIFY(service().state().receiveSmsNow(number(), sms));
        QTRY_COMPARE(box("编辑框_发短信_短信内容")->toPlainText(), sms);
        QVERIFY(status().contains(QStringLiteral("没有收到短信")));
        // The count is taken after the text has been shown, so a higher one can come only from a
        // poll made later.
        const int polled = requests("/yh_qm/");
        QTRY_VERIFY(requests("/yh_qm/") > polled);
        click("按钮_发短信_复制短信");
        QCOMPARE(platform::clipboardText(), sms);

        // The result is final: no poll after it.
        QVERIFY(service().state().deliverSmsNow(order));
        QTRY_COMPARE(status(), result);
        const int final = requests("/yh_qm/");
        QVERIFY(waitPasses(3));
        QCOMPARE(requests("/yh_qm/"), final);
        // The result goes to the status box and leaves the received text alone.
        QCOMPARE(box("编辑框_发短信_短信内容")->toPlainText(), sms);
        QVERIFY(messages->texts().isEmpty());
    }

    void designatedNumberLengthCheck_data()
    {
        QTest::addColumn<QString>("designated");
        QTest::addColumn<QString>("message"); // "" : none
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("held");
        // Seven bytes without the blank pass the check; the number goes as typed.
        QTest::newRow("138 1234") << "138 1234"
                                  << "号码格式错误" << true << false;
        QTest::newRow("123456") << "123456"
                                << "指定手机号码错误" << false << false;
        // Ten characters as typed but six without the blanks, so a check on the raw length would
        // wrongly let it through.
        QTest::newRow("blanks do not count") << " 12 34 56 "
                                             << "指定手机号码错误" << false << false;
        QTest::newRow("a whole number") << "13912345678" << QString() << true << true;
    }

    void designatedNumberLengthCheck()
    {
        QFETCH(QString, designated);
        QFETCH(QString, message);
        QFETCH(bool, sent);
        QFETCH(bool, held);
        QVERIFY(openWith(service::DemoData::SendingProjectId));
        // A known number is planted first, so that a failed take can be told from one that cleared
        // or overwrote the box.
        edit("编辑框_发短信_获取号码")->setText(QStringLiteral("13800000000"));
        edit("编辑框_发短信_指定")->setText(designated);
        click("按钮_发短信_指定");
        QVERIFY(settle());
        // No expected message means an empty list, which differs from a list holding one empty
        // text: the latter is a message box shown with nothing in it.
        QCOMPARE(messages->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        const auto takes = service().requestsTo("/yh_qh/");
        QCOMPARE(int(takes.size()), sent ? 1 : 0);
        // Rows stopped by the length check leave no request, and front() needs one.
        if (sent)
            QCOMPARE(takes.front().keysText(),
                     QStringLiteral("username=demo2026&password=lanque2026&id=2001&phone=") + designated);
        // The number box changes only with a success; the designated number stays in its box.
        QCOMPARE(number(), held ? designated : QStringLiteral("13800000000"));
        QCOMPARE(edit("编辑框_发短信_取号时间")->text().isEmpty(), !held);
        QCOMPARE(edit("编辑框_发短信_指定")->text(), designated);
        QVERIFY(window->isEnabled());
        QVERIFY(findControl<QPushButton>(window, QStringLiteral("按钮_发短信_指定"))->isEnabled());
    }

    void takeRequestValues_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("reply"); // "" : the service's own
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message");
        // With nothing chosen the three filters are still sent, as empty values, and loop is 1.
        QTest::newRow("defaults") << false << QString() << "id=2001&operator=&region=&card=&loop=1" << QString();
        // The operator and the card type go out as numbers, 3 and 2 here, while the region goes as
        // its own text.
        QTest::newRow("电信 实卡 广东, not filtered")
            << true << QString() << "id=2001&operator=3&region=广东&card=2&loop=2" << QString();
        QTest::newRow("a refusal is shown whole") << false << "0|余额不足"
                                                  << "id=2001&operator=&region=&card=&loop=1"
                                                  << "0|余额不足";
    }

    void takeRequestValues()
    {
        QFETCH(bool, choose);
        QFETCH(QString, reply);
        QFETCH(QString, keys);
        QFETCH(QString, message);
        QVERIFY(openWith(service::DemoData::SendingProjectId));
        if (choose) {
            combo("组合框_运营商1")->setCurrentText(QStringLiteral("电信"));
            combo("组合框_卡型1")->setCurrentText(QStringLiteral("实卡"));
            combo("组合框_地区1")->setCurrentText(QStringLiteral("广东"));
            QTest::mouseClick(findControl<QCheckBox>(window, QStringLiteral("选择框_发短信_不过滤")), Qt::LeftButton);
            QCOMPARE(page()->sendLoopValue(), QStringLiteral("2"));
        }
        if (!reply.isEmpty())
            service().setReply("/yh_qh/", reply);
        // Old text is planted so that the check at the end proves a clearing; it applies to the
        // refused take as well.
        box("编辑框_发短信_发送内容")->setPlainText(QStringLiteral("旧内容"));
        click("按钮_发短信_获取号码");
        QVERIFY(settle());
        const auto takes = service().requestsTo("/yh_qh/");
        QCOMPARE(int(takes.size()), 1);
        QCOMPARE(takes.front().basePort, 8001);
        QCOMPARE(takes.front().keysText(), QStringLiteral("username=demo2026&password=lanque2026&") + keys);
        QCOMPARE(messages->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // The number box is filled exactly when no message is expected.
        QCOMPARE(number().isEmpty(), !message.isEmpty());
        QVERIFY(box("编辑框_发短信_发送内容")->toPlainText().isEmpty());
        QVERIFY(window->isEnabled());
    }

    void sendRequestKeepsTheSpacesOfItsText()
    {
        QVERIFY(openWith(service::DemoData::SendingProjectId));
        QComboBox* sendTo = combo("组合框_发送号码");
        QCOMPARE(sendTo->count(), 2);
        QCOMPARE(sendTo->currentText(), QStringLiteral("10690000123"));
        QVERIFY(takeNumber());
        // The second entry is picked because the first is already current: the request must carry
        // 10690000456, the choice, and not the default 10690000123.
        sendTo->setCurrentIndex(1);
        // A leading blank, a double one and a trailing one: trimming or collapsing would each
        // change the text, which is compared both in the request and in the order the service
        // keeps.
        const QString text = QStringLiteral(" 解绑  123 ");
        typeText(box("编辑框_发短信_发送内容"), text);
        click("按钮_发短信_提交发短信内容");
        QVERIFY(settle());
        const auto sends = service().requestsTo("/fdx_tj/");
        QCOMPARE(int(sends.size()), 1);
        QCOMPARE(sends.front().basePort, 1780);
        QCOMPARE(sends.front().keysText(), QStringLiteral("username=demo2026&password=lanque2026&id=2001&send="
                                                          "10690000456&phone=") +
                                               number() + QStringLiteral("&content=") + text);
        QCOMPARE(service().state().order(page()->sendOrderId())->sentContent, text);
        const auto shown = messages->messages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().text, QStringLiteral("提交成功，请等待发送结果"));
        QCOMPARE(shown.front().buttons, platform::MessageButtons::Ok);
        QVERIFY(window->isEnabled());
        QVERIFY(findControl<QPushButton>(window, QStringLiteral("按钮_发短信_提交发短信内容"))->isEnabled());
        QTRY_VERIFY(status().contains(QStringLiteral("正在等待发送结果")));
    }

    void sendOnASilentServiceGivesUpAfterFiveSeconds()
    {
        QVERIFY(openWith(service::DemoData::SendingProjectId));
        QVERIFY(takeNumber());
        typeText(box("编辑框_发短信_发送内容"), QStringLiteral("DL"));
        // Set after the take and for the send endpoint alone, so that the take is answered as
        // usual and the silence meets just the send.
        service().answerNothing("/fdx_tj/");
        QElapsedTimer waited;
        waited.start();
        click("按钮_发短信_提交发短信内容");
        QVERIFY(settle());
        // The send has a 5-second time-out of its own (network time is never sped up), where
        // every other call waits 15 seconds.
        const qint64 ms = waited.elapsed();
        // With the 5-second time-out the accepted range is 4500 ms up to, but not including, 8000
        // ms. An early failure falls below it, and the general 15-second time-out would land far
        // above.
        QVERIFY2(ms >= calls::SendTimeoutMs - 500 && ms < calls::SendTimeoutMs + 3000, qPrintable(QString::number(ms)));
        QCOMPARE(messages->texts(), QStringList{QString()}); // an unanswered send reads as an empty reply
        QVERIFY(window->isEnabled());
        QVERIFY(findControl<QPushButton>(window, QStringLiteral("按钮_发短信_提交发短信内容"))->isEnabled());
    }

    // Each row spoils one input and keeps those checked before it good, so the message tells which
    // check stopped the send. "123 456" has seven characters but six digits, while "138 1234" has
    // seven digits and gets past the number check.
    void sendChecks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("sendTo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << QString() << true << "解绑"
                                   << "手机号码错";
        QTest::newRow("six digits") << "123 456" << true << "解绑"
                                    << "手机号码错";
        QTest::newRow("no send-to number") << "138 1234" << false << "解绑"
                                           << "请选择发送号码";
        QTest::newRow("only blanks") << "13800000000" << true << "   "
                                     << "请输入发送内容";
    }

    void sendChecks()
    {
        QFETCH(QString, number);
        QFETCH(bool, sendTo);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QVERIFY(openWith(service::DemoData::SendingProjectId));
        // The number is written straight into the box without a take, so these checks work on the
        // box's text and need no order.
        edit("编辑框_发短信_获取号码")->setText(number);
        // Cleared after openWith, which itself fails when the list is empty.
        if (!sendTo)
            combo("组合框_发送号码")->clear();
        box("编辑框_发短信_发送内容")->setPlainText(text);
        click("按钮_发短信_提交发短信内容");
        // Compared right after the click with no waiting, so the message must have been raised by
        // the time the click returns.
        QCOMPARE(messages->texts(), QStringList{message});
        QCOMPARE(messages->messages().front().icon, platform::MessageIcon::Question);
        QCOMPARE(requests("/fdx_tj/"), 0);
    }

    void releaseAndBlacklist_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("yes");
        QTest::newRow("release, No") << "按钮_发短信_全部释放"
                                     << "释放号码"
                                     << "/yh_sf/" << false;
        QTest::newRow("blacklist, No") << "按钮_发短信_全部加黑"
                                       << "拉黑号码"
                                       << "/yh_lh/" << false;
        QTest::newRow("release, Yes") << "按钮_发短信_全部释放"
                                      << "释放号码"
                                      << "/yh_sf/" << true;
        QTest::newRow("blacklist, Yes") << "按钮_发短信_全部加黑"
                                        << "拉黑号码"
                                        << "/yh_lh/" << true;
    }

    void releaseAndBlacklist()
    {
        QFETCH(QString, button);
        QFETCH(QString, question);
        QFETCH(QString, endpoint);
        QFETCH(bool, yes);
        QVERIFY(openWith(service::DemoData::SendingProjectId));
        QVERIFY(takeNumber());
        // Kept now because a successful release or blacklisting empties the number box, and the
        // expected request below still needs the number.
        const QString held = number();
        edit("编辑框_发短信_指定")->setText(QStringLiteral("13900000000"));
        // The boxes must hold something before the click, or finding them empty afterwards would
        // prove nothing.
        QTRY_VERIFY(!status().isEmpty());
        if (yes) {
            // A poll is under way when the number goes: its late reply must not come back.
            const int before = requests("/yh_qm/");
            // The delay is set before the wait for a new poll, so that its reply can still be
            // pending when the button is clicked.
            service().delayReply("/yh_qm/", 500);
            QTRY_VERIFY(requests("/yh_qm/") > before);
        }
        // Queued before the click, since the question is asked while the click is being handled.
        messages->answerNext(yes ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
        click(button.toUtf8().constData());
        QVERIFY(settle());
        QCOMPARE(messages->texts(), QStringList{question});
        QCOMPARE(messages->messages().front().buttons, platform::MessageButtons::YesNo);
        const auto sent = service().requestsTo(endpoint.toStdString());
        // Answering No must leave everything as it was: no request, the same number and both
        // send-to numbers.
        if (!yes) {
            QCOMPARE(int(sent.size()), 0);
            QCOMPARE(number(), held);
            QCOMPARE(combo("组合框_发送号码")->count(), 2);
            return;
        }
        QCOMPARE(int(sent.size()), 1);
        QCOMPARE(sent.front().basePort, 107);
        QCOMPARE(sent.front().keysText(),
                 QStringLiteral("username=demo2026&password=lanque2026&id=2001&phone=") + held);
        for (const char* name :
             {"编辑框_发短信_获取号码", "编辑框_发短信_指定", "编辑框_发短信_取号时间", "编辑框_发短信_取码状态"})
            QVERIFY2(edit(name)->text().isEmpty(), name);
        QCOMPARE(combo("组合框_发送号码")->count(), 0);
        // Nothing is polled any more.
        const int polled = requests("/yh_qm/");
        QVERIFY(waitPasses(2));
        QCOMPARE(requests("/yh_qm/"), polled);
        QVERIFY(status().isEmpty());
        // A second try finds no number: nothing is asked.
        click(button.toUtf8().constData());
        // The list still holds the first question; asking again would make it 2.
        QCOMPARE(messages->texts().size(), 1);
        // The number box is copied even when empty.
        platform::setClipboardText(QStringLiteral("旧的"));
        click("按钮_发短信_复制手机号码");
        QCOMPARE(platform::clipboardText(), QString());
    }

    void secondClickWhileATakeWaitsSendsNothingAndKeepsTheNumber_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("designated"); // "" : none typed
        QTest::newRow("获取手机号") << "按钮_发短信_获取号码" << QString();
        QTest::newRow("指定取号") << "按钮_发短信_指定"
                                  << "13912345678";
    }

    void secondClickWhileATakeWaitsSendsNothingAndKeepsTheNumber()
    {
        QFETCH(QString, button);
        QFETCH(QString, designated);
        // Numbers left active by an earlier test would also appear in heldNumbers, and the
        // comparison with a single number would fail.
        releaseHeldNumbers();
        QVERIFY(openWith(service::DemoData::SendingProjectId));
        // Starts the count at zero, so the exact value 1 below stands for the first click alone.
        service().clearRequests();
        edit("编辑框_发短信_指定")->setText(designated);
        service().delayReply("/yh_qh/", 800);
        click(button);
        // The second click has to wait until the service has the first request. From then on the
        // 800 ms delay keeps the take open, which is the state under test.
        QTRY_COMPARE(requests("/yh_qh/"), 1);
        click(button);
        QVERIFY(settle());
        QCOMPARE(requests("/yh_qh/"), 1);
        // The number taken is shown, and it is the only one the service holds for the user.
        QVERIFY(!number().isEmpty());
        // A second take slipping through would leave two numbers held, one of them unknown to the
        // page.
        QCOMPARE(heldNumbers(), QStringList{number()});
        QVERIFY(!page()->sendOrderId().isEmpty());
        QVERIFY(window->isEnabled());
        QVERIFY(findControl<QPushButton>(window, button)->isEnabled());
    }

    void closingWhileAPollWaitsEndsPromptly()
    {
        QVERIFY(openWith(service::DemoData::SendingProjectId));
        // Silenced before the take, so that the very first poll already hangs.
        service().answerNothing("/yh_qm/");
        QVERIFY(takeNumber());
        QTRY_COMPARE(requests("/yh_qm/"), 1);
        QElapsedTimer closing;
        closing.start();
        // Destroying the window must end the pending poll. The 3-second limit is well under the 15
        // seconds an unanswered call may wait, so sitting out the time-out would fail.
        delete window;
        QVERIFY2(closing.elapsed() < 3000, qPrintable(QString::number(closing.elapsed())));
    }
};

QTEST_MAIN(SendPageTest)
#include "SendPageTest.moc"
