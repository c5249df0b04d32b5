// Where a redirect may lead, and what goes with it: only http and https addresses are followed, and
// nothing that carries the address asked for (its query holds the user's name and password) goes
// on to another host. Another port on loopback is another host here.
#include "RecordingServer.h"
#include "Wait.h"
#include "net/HttpRequest.h"
#include "net/WebFetch.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace lanque;
using lanque::test::RecordingServer;
using lanque::test::SilentServer;
using lanque::test::wait;

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

class Redirects : public ::testing::Test {
  protected:
    void SetUp() override
    {
        landing.server().Get(
            "/land", [](const httplib::Request&, httplib::Response& res) { res.set_content("landed", "text/plain"); });
        const std::string elsewhere = landing.base() + "/land";
        first.server().Get(
            "/away", [elsewhere](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere); });
        first.server().Get("/stay", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/land"); });
        first.server().Get(
            "/land", [](const httplib::Request&, httplib::Response& res) { res.set_content("landed", "text/plain"); });
        first.server().Get("/leave", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"));
        });
    }

    QString asked(const char* path) const
    {
        return q(first.base()) + QString::fromLatin1(path) +
               QStringLiteral("?username=%1&password=%2").arg(User, Secret);
    }

    // Every header the other host saw, none of which may carry the address or the credentials.
    void expectNothingCarried(const std::string& what) const
    {
        const auto seen = landing.requests();
        ASSERT_EQ(seen.size(), 1u) << what;
        for (const auto& [name, value] : seen.front().headers)
            for (const std::string& carried :
                 {Secret.toStdString(), User.toStdString(), first.base(), "127.0.0.1:" + std::to_string(first.port())})
                EXPECT_EQ(value.find(carried), std::string::npos) << what << ": " << name << ": " << value;
    }

    static inline const QString User = QStringLiteral("someone");
    static inline const QString Secret = QStringLiteral("s3cret-pw");
    RecordingServer landing;
    RecordingServer first;
};

TEST_F(Redirects, NothingCarryingTheAddressGoesToAnotherHost)
{
    enum class Via { WebFetch, EngineFollows, ObjectFollows };
    for (const Via via : {Via::WebFetch, Via::EngineFollows, Via::ObjectFollows}) {
        landing.clear();
        const QString url = asked("/away");
        QByteArray body;
        if (via == Via::WebFetch) {
            // Its default headers name the address as the Referer.
            body = wait(WebFetch(url));
        } else {
            HttpRequest r;
            r.setCookieMode(via == Via::ObjectFollows ? 1 : 0);
            r.open(url);
            r.setReferer();
            r.setOrigin();
            r.setRequestHeader(QStringLiteral("X-Came-From"), url);
            wait(r.send());
            EXPECT_EQ(r.status(), 200);
            body = r.responseBody();
        }
        const std::string what = via == Via::WebFetch        ? "WebFetch"
                                 : via == Via::EngineFollows ? "the engine following"
                                                             : "the object following";
        EXPECT_EQ(body, QByteArray("landed")) << what;
        expectNothingCarried(what);
    }

    // On the same host the Referer stays: it is dropped for the other host only.
    first.clear();
    EXPECT_EQ(wait(WebFetch(asked("/stay"))), QByteArray("landed"));
    EXPECT_NE(first.last().header("Referer").find(Secret.toStdString()), std::string::npos);
}

TEST_F(Redirects, OnlyHttpAndHttpsAreFollowed)
{
    SilentServer otherScheme;
    for (const QString& target :
         {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1:%1/x").arg(otherScheme.port()),
          QStringLiteral("gopher://127.0.0.1:%1/").arg(otherScheme.port())}) {
        int status = -1;
        WebFetchRequest fetch;
        fetch.url =
            q(first.base()) + QStringLiteral("/leave?to=") + QString::fromLatin1(QUrl::toPercentEncoding(target));
        fetch.status = &status;
        fetch.timeout = 2;
        EXPECT_TRUE(wait(WebFetch(fetch)).isEmpty()) << target.toStdString();
        EXPECT_EQ(status, 0) << target.toStdString();
        EXPECT_FALSE(otherScheme.waitForClient(std::chrono::milliseconds(0))) << target.toStdString();
    }
}

} // namespace
