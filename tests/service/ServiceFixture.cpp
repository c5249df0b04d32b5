/*
 * Runs one service per test and gives the tests ways to query it. SetUp starts the service that
 * the constructor only builds, and every request helper turns a base port into an address by
 * asking that service. text() goes through call(), and take() through text(), while open() joins
 * its path by hand and sends no credentials.
 */
#include "ServiceFixture.h"

#include "service/ServicePorts.h"

using namespace lanque;
using namespace lanque::service;

LocalServiceOptions ServiceFixture::manualSms()
{
    LocalServiceOptions options;
    options.smsDelayMs = -1;
    return options;
}

ServiceFixture::ServiceFixture(LocalServiceOptions options) : service(options) {}

void ServiceFixture::SetUp()
{
    QString error;
    // A fatal failure here makes gtest skip the test body, so no test calls a service that did not
    // start.
    ASSERT_TRUE(service.start(&error)) << error.toStdString();
}

Credentials ServiceFixture::demo()
{
    return {DemoData::DemoUser, DemoData::DemoPassword};
}

HttpReply ServiceFixture::call(int basePort, const QString& path, const RequestKeys& keys, const Credentials& user)
{
    return httpGet(requestUrl(service.address(basePort), path, user, keys));
}

QString ServiceFixture::text(int basePort, const QString& path, const RequestKeys& keys, const Credentials& user)
{
    return call(basePort, path, keys, user).text();
}

HttpReply ServiceFixture::open(int basePort, const QString& pathAndQuery, int timeoutMs)
{
    return httpGet(QStringLiteral("http://") + service.address(basePort) + pathAndQuery, timeoutMs);
}

Fields ServiceFixture::take(const QString& projectId, const RequestKeys& options)
{
    RequestKeys keys{{QStringLiteral("id"), projectId}};
    // Passing any option drops all the defaults, so such a caller must also give "loop" itself.
    if (options.isEmpty())
        keys += RequestKeys{{QStringLiteral("operator"), QString()},
                            {QStringLiteral("region"), QString()},
                            {QStringLiteral("card"), QString()},
                            {QStringLiteral("loop"), QStringLiteral("1")},
                            {QStringLiteral("filter"), QString()}};
    else
        keys += options;
    return Fields(text(ports::NumberServers[0], QStringLiteral("/yh_qh/"), keys));
}
