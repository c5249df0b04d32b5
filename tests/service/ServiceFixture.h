#pragma once
#include "HttpGet.h"

#include "core/service/RequestUrl.h"
#include "core/text/Text.h"
#include "service/DemoData.h"
#include "service/LocalService.h"

#include <gtest/gtest.h>

// A started service on a free port offset, with SMS arriving only when a test makes them arrive,
// and helpers that call it the way the client does.
class ServiceFixture : public ::testing::Test {
  protected:
    static lanque::service::LocalServiceOptions manualSms();

    explicit ServiceFixture(lanque::service::LocalServiceOptions options = manualSms());
    void SetUp() override;

    // GET of an endpoint with credentials (the demo user's unless given) and keys.
    HttpReply call(int basePort, const QString& path, const lanque::RequestKeys& keys = {},
                   const lanque::Credentials& user = demo());
    QString text(int basePort, const QString& path, const lanque::RequestKeys& keys = {},
                 const lanque::Credentials& user = demo());
    // GET of an endpoint without credentials, or of a web-site path with its query.
    HttpReply open(int basePort, const QString& pathAndQuery, int timeoutMs = 5000);

    static lanque::Credentials demo();
    // Takes a number for a project on the first number server; the reply's fields.
    lanque::Fields take(const QString& projectId, const lanque::RequestKeys& options = {});

    lanque::service::LocalService service;
};
