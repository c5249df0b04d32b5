// A streamed body: the pieces reach the sink as they come, and every limit of the transport still
// holds (the cap, error replies, a sink that refuses).
#include "RecordingServer.h"
#include "Wait.h"
#include "net/PlatformRequest.h"

#include <gtest/gtest.h>

using namespace lanque;
using lanque::test::RecordingServer;
using lanque::test::wait;

namespace {

// Requests a 300 KiB body by several routes, and one missing page, each with its own byte cap and
// a sink that accepts or refuses. It then compares what reached the sink, the size announced and
// whether the request failed.
TEST(BodySink, TheBodyStreamsIntoTheSinkWithinItsLimits)
{
    RecordingServer server;
    const std::string body(300 * 1024, 'p');
    server.server().Get("/file", [&body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/zip");
    });
    // The same body without a size announced.
    server.server().Get("/stream", [&body](const httplib::Request&, httplib::Response& res) {
        // Called with a growing offset until done(): four pieces of 64 KiB and a last one of 44
        // KiB make up the 300.
        res.set_chunked_content_provider("application/zip", [&body](size_t offset, httplib::DataSink& sink) {
            const size_t n = std::min<size_t>(body.size() - offset, 64 * 1024);
            sink.write(body.data() + offset, n);
            if (offset + n >= body.size())
                sink.done();
            return true;
        });
    });
    server.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/file"); });
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    const qint64 size = static_cast<qint64>(body.size());
    // A cap equal to the body passes and one byte less fails, with or without an announced size; a
    // redirect is followed to its target.
    struct Case {
        const char* path;
        qint64 cap;
        bool sinkRefuses;
        bool passes;
    } cases[] = {
        {"/file", size, false, true},  {"/stream", size, false, true},    {"/stream", size - 1, false, false},
        {"/moved", size, false, true}, {"/file", size - 1, false, false}, {"/missing", size, false, false},
        {"/file", size, true, false},
    };
    for (const Case& c : cases) {
        std::string got;
        // Stays at -1 when the reply states no length.
        qint64 announced = -1;
        int sizeReports = 0;
        PlatformRequest request;
        request.setMaxReplyBytes(c.cap);
        // Keeps the piece before it answers, so even a refusing sink holds what it was handed;
        // false makes the request fail.
        request.setBodySink({[&](const char* data, qsizetype n) {
                                 got.append(data, static_cast<size_t>(n));
                                 return !c.sinkRefuses;
                             },
                             [&](qint64 total) {
                                 announced = total;
                                 ++sizeReports;
                             }});
        request.open(QStringLiteral("GET"), QString::fromStdString(server.base() + c.path));
        wait(request.send());
        const std::string what = std::string(c.path) + " cap " + std::to_string(c.cap);
        EXPECT_EQ(request.lastErrorCode() == 0, c.passes) << what;
        // The sink takes the place of the buffered body, so this is empty on success and on
        // failure.
        EXPECT_TRUE(request.responseBody().isEmpty()) << what;
        if (c.passes) {
            EXPECT_EQ(got, body) << what;
            // The chunked reply has no length to report, and the redirected request reports just
            // once, with the size of its target.
            const bool announces = std::string(c.path) != "/stream";
            EXPECT_EQ(announced, announces ? size : -1) << what;
            EXPECT_EQ(sizeReports, announces ? 1 : 0) << what;
        } else {
            // Never all of it; an error page never reaches the sink.
            EXPECT_LT(got.size(), body.size()) << what;
            EXPECT_EQ(got.find("not here"), std::string::npos) << what;
        }
    }
}

} // namespace
