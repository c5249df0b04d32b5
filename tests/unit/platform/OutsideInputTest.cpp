// What comes from outside the client never changes what it does: a value the user or the service
// gave reaches the service as one value, and a link from the service opens only on the web.
#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "platform/Desktop.h"
#include "platform/base/ServiceCall.h"
#include "service/LocalService.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

using namespace lanque;

namespace {

TEST(OutsideInput, EveryCharacterOfAValueReachesTheServiceInThatValue)
{
    service::LocalService local;
    QString error;
    ASSERT_TRUE(local.start(&error)) << error.toStdString();
    // The host is set before the fixed addresses are formed, and the port offset leads them to the
    // local service.
    ServerTable servers;
    servers.host = local.host();
    servers.formFixedAddresses(local.portOffset());
    // The credentials hold separators as well: sent raw, de&mo=1 would arrive as the user de and a
    // further field mo.
    const Credentials user{QStringLiteral("de&mo=1"), QStringLiteral("p#w%2B+ 1")};
    // Each value would change if sent raw: %41%26 would be decoded to A&, a plus could turn into a
    // space, # would cut off the rest, and a line break could begin a header of its own.
    const QString values[] = {
        QStringLiteral("a&lx=2"),   QStringLiteral("#fragment"),
        QStringLiteral("100%"),     QStringLiteral("%41%26"),
        QStringLiteral("1+1 2"),    QStringLiteral("line\r\nHost: x"),
        QStringLiteral("微信验证"), QStringLiteral("&#%+\r\n中文?=|/"),
    };
    for (const QString& value : values) {
        // Clears the earlier requests so that the count of one below belongs to this value alone.
        local.clearRequests();
        const QString url = calls::projectSearch(value).url(servers, user);
        const std::optional<QByteArray> reply = QCoro::waitFor(platform::getBytes(platform::Lifeline(), url));
        ASSERT_TRUE(reply.has_value());
        const auto seen = local.requestsTo("/liebiao_xm/");
        ASSERT_EQ(seen.size(), 1u) << value.toStdString();
        // The fields are compared in order and as decoded text, so an added, lost or split field
        // shows even when the searched value itself is right.
        const QStringList expected{QStringLiteral("username=") + user.userName,
                                   QStringLiteral("password=") + user.password, QStringLiteral("lx=1"),
                                   QStringLiteral("ss=") + value};
        EXPECT_EQ(seen.front().keysText(), expected.join(QLatin1Char('&'))) << value.toStdString();
        EXPECT_EQ(seen.front().value(QStringLiteral("ss")), value);
    }
    local.stop();
}

// Records every address the desktop is asked to open, whatever its scheme.
class OpenedLinks : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public Q_SLOTS:
    // Called by its name through the URL handler, so it must remain a slot that takes a QUrl.
    void open(const QUrl& url) { opened << url; }
};

TEST(OutsideInput, OnlyWebLinksFromTheServiceAreOpened)
{
    OpenedLinks links;
    const QStringList schemes{QStringLiteral("http"),    QStringLiteral("https"),  QStringLiteral("file"),
                              QStringLiteral("ftp"),     QStringLiteral("smb"),    QStringLiteral("javascript"),
                              QStringLiteral("tencent"), QStringLiteral("mailto"), QStringLiteral("data")};
    // With a handler for each scheme, an address that is wrongly let through lands in the list
    // instead of starting a program on the desktop.
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &links, "open");
    // Blanks around the address and capitals in the scheme are accepted, but a web scheme alone is
    // not enough: an address without a host is refused, as are relative and empty ones.
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"http://pay.example.com/qr?id=1", true},
        {"  HTTPS://pay.example.com/  ", true},
        {"file:///etc/passwd", false},
        {"ftp://example.com/x", false},
        {"smb://host/share", false},
        {"javascript:alert(1)", false},
        {"tencent://message/?uin=1", false},
        {"mailto:a@b.c", false},
        {"data:text/html,<b>x</b>", false},
        {"http:///no-host", false},
        {"/relative/path", false},
        {"", false},
    };
    for (const auto& c : cases) {
        links.opened.clear();
        EXPECT_EQ(platform::openServiceUrl(QString::fromUtf8(c.address)), c.opens) << c.address;
        // Checks the effect besides the returned value: a refused address must not reach the
        // desktop at all.
        EXPECT_EQ(links.opened.size(), c.opens ? 1 : 0) << c.address;
    }
    // The handlers apply to the whole process, so they are removed before the object that receives
    // them goes.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace

#include "OutsideInputTest.moc"
