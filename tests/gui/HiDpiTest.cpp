// The windows at 150 % (QT_SCALE_FACTOR=1.5, set by the test's registration) in the client's skin:
// every caption, label, check box and button shows its whole text.
#include "MainWindowTestBase.h"

#include "app/RegistrationWindow.h"
#include "app/SignInWindow.h"
#include "platform/Skin.h"
#include "ui/channels/ChannelWindow.h"
#include "ui/main/MainPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace lanque;
using namespace lanque::test;

namespace {

// The controls of `window` on screen whose text is wider than the control: narrower than the size
// they ask for, or than their text itself (a style that asks for too little).
QStringList clippedTexts(const QWidget* window)
{
    // Collects every clipped control instead of stopping at the first, so one failure lists them
    // all with the width they have and the width they need.
    QStringList clipped;
    const auto check = [&clipped](const QWidget* control, const QString& text) {
        // Controls on tab pages not in front are not visible and are skipped, which is why each
        // page needs its own data row.
        if (!control->isVisible() || text.isEmpty())
            return;
        QString shown = text;
        // Removes the mnemonic mark, which takes no width: "&Take" becomes "Take". Of a doubled
        // mark only the second goes, so "A&&B" becomes "A&B", as it is drawn.
        shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        // With a size hint of 76 and a text 84 wide, 84 is needed, so a control 80 wide is
        // reported as "80 < 84".
        const int needed = std::max(control->sizeHint().width(), control->fontMetrics().horizontalAdvance(shown));
        if (control->width() >= needed)
            return;
        clipped << control->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\" ") +
                       QString::number(control->width()) + QStringLiteral(" < ") + QString::number(needed);
    };
    // Labels with word wrap continue on further lines, so their width says nothing about lost
    // text.
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (!label->wordWrap())
            check(label, label->text());
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        check(button, button->text());
    return clipped;
}

} // namespace

class HiDpiTest : public MainWindowTestBase {
    Q_OBJECT
  public:
    // The windows are drawn with the client's own skin, as the program draws them.
    HiDpiTest() : MainWindowTestBase(50) { platform::applySkin(*qApp); }

  private Q_SLOTS:
    // Qt reads this variable when the application starts, so a test cannot set it later. Without
    // it the other tests would measure at the normal scale and prove little.
    void scaledToOneAndAHalf() { QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5")); }

    void mainWindowPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("取号") << int(MainPage::Take);
        QTest::newRow("发短信") << int(MainPage::Send);
        QTest::newRow("项目列表") << int(MainPage::Catalogue);
        QTest::newRow("专属对接") << int(MainPage::Docking);
        QTest::newRow("短信明细") << int(MainPage::SmsRecords);
        QTest::newRow("提现记录") << int(MainPage::WithdrawalRecords);
        QTest::newRow("推荐人明细") << int(MainPage::Referral);
        QTest::newRow("充值记录") << int(MainPage::RechargeRecords);
        QTest::newRow("公开专属") << int(MainPage::PublicDocking);
    }

    void mainWindowPages()
    {
        QFETCH(int, page);
        QVERIFY(openActivatedMainWindow());
        window->pages()->setCurrentIndex(page);
        // Gives the page just brought to the front time to be laid out, so that visibility and
        // widths are final.
        QTest::qWait(50);
        const QStringList clipped = clippedTexts(window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }

    void signInAndRegistration()
    {
        SignInWindow signIn;
        signIn.show();
        QVERIFY(QTest::qWaitForWindowExposed(&signIn));
        QStringList clipped = clippedTexts(&signIn);
        RegistrationWindow registration(nullptr, nullptr);
        registration.show();
        QVERIFY(QTest::qWaitForWindowExposed(&registration));
        // Added to the sign-in window's findings, so one failure reports both windows.
        clipped << clippedTexts(&registration);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }

    void channelWindows_data()
    {
        QTest::addColumn<QString>("title");
        for (const char* title : {"通道2", "通道3", "通道4", "通道6", "通道2[专属项目]", "国外号", "国内号"})
            QTest::newRow(title) << QString::fromUtf8(title);
    }

    void channelWindows()
    {
        QFETCH(QString, title);
        // The title is looked up and the result dereferenced, so every title in the data must be
        // one that channels::byTitle() knows.
        ChannelWindow channel(*channels::byTitle(title));
        // The window lives on the stack; deleting itself on close would free memory it does not
        // own.
        channel.setAttribute(Qt::WA_DeleteOnClose, false);
        channel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&channel));
        const QStringList clipped = clippedTexts(&channel);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }
};

QTEST_MAIN(HiDpiTest)
#include "HiDpiTest.moc"
