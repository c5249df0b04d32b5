/*
 * Checks that message text is escaped before it is shown as a notification, first on the
 * conversion alone and then over D-Bus. For the second part a fake service takes the well-known
 * notification name on the session bus and records what it is sent. Without a bus, or when another
 * service owns the name, that test is skipped instead of failing.
 */
#include "platform/Notification.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace lanque;

namespace {

// Stands in for the desktop's notification service on a connection of its own.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    QStringList summaries;
    QStringList bodies;

  public slots:
    // The parameter types make up the D-Bus signature of the call, so the unused ones must stay
    // for a caller's message to match this slot.
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(appName);
        Q_UNUSED(replacesId);
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        summaries << summary;
        bodies << body;
        // The size after appending serves as the id, so the first is 1 and none is 0.
        return uint(bodies.size());
    }
};

TEST(NotificationTest, bodyMarkupIsEscapedSoAnSmsShowsAsWritten)
{
    // The ampersand is escaped too, so text that already looks escaped, such as &lt;, becomes
    // &amp;lt; and still shows as it was written.
    const struct {
        QString sms;
        QString body;
    } cases[] = {
        {QStringLiteral("您的验证码是 123456"), QStringLiteral("您的验证码是 123456")},
        {QStringLiteral("<b>123456</b>"), QStringLiteral("&lt;b&gt;123456&lt;/b&gt;")},
        {QStringLiteral("A&B <a href=\"http://x\">点此</a>"),
         QStringLiteral("A&amp;B &lt;a href=&quot;http://x&quot;&gt;点此&lt;/a&gt;")},
        {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::notificationBody(c.sms), c.body) << c.sms.toStdString();
}

TEST(NotificationTest, theDesktopServiceGetsTheEscapedBody)
{
    // A named connection keeps the fake service apart from the shared session connection of the
    // process.
    QDBusConnection service =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications"));
    if (!service.isConnected())
        GTEST_SKIP() << "no session bus";
    FakeNotifications fake;
    // The object is registered before the name is taken, so a call that finds the name also finds
    // the object.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                       QDBusConnection::ExportAllSlots));
    if (!service.registerService(QStringLiteral("org.freedesktop.Notifications")))
        GTEST_SKIP() << "a notification service already runs on this bus";

    platform::showNotification(QStringLiteral("短信已达到"),
                               QStringLiteral("<i>13800000000</i>: 验证码 4321 & 勿告诉他人"));
    // The slot is called from the event loop, so the wait must keep it running.
    EXPECT_TRUE(QTest::qWaitFor([&fake] { return !fake.bodies.isEmpty(); }, 5000));
    ASSERT_EQ(fake.bodies.size(), 1);
    EXPECT_EQ(fake.summaries.first(), QStringLiteral("短信已达到"));
    EXPECT_EQ(fake.bodies.first(), QStringLiteral("&lt;i&gt;13800000000&lt;/i&gt;: 验证码 4321 &amp; 勿告诉他人"));

    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
}

} // namespace

#include "NotificationTest.moc"
