// The download streams into "<file>.part" on the window thread's event loop and puts the file in
// place only when all of it came; a refused or stopped download leaves nothing behind.
#include "platform/base/Download.h"

#include "RecordingServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace lanque::platform;

namespace {

// An empty result means that the end was not reported yet, which differs from a reported failure.
// The size starts at -1, a value that no announced total can match.
struct Outcome {
    std::optional<bool> ok;
    qint64 announced = -1;
};

TEST(DownloadTest, TheFileIsInPlaceOnlyWhenAllOfItCame)
{
    lanque::test::RecordingServer server;
    const std::string body(200 * 1024, 'z');
    server.server().Get("/package.zip", [&body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/zip");
    });
    QTemporaryDir dir;
    const QString url = QString::fromStdString(server.base() + "/package.zip");
    struct Case {
        const char* what;
        qint64 cap;
        bool passes;
    } cases[] = {{"whole", qint64(body.size()), true}, {"above the cap", qint64(body.size()) - 1, false}};
    for (const Case& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.what));
        // Declared before the download, so it is destroyed after it and the callbacks that refer
        // to it stay valid.
        Outcome outcome;
        QObject receiver;
        Download download;
        Download::Events events;
        events.totalSizeKnown = [&outcome](qint64 total) { outcome.announced = total; };
        events.finished = [&outcome](bool ok, const QString&) { outcome.ok = ok; };
        download.start(url, file, &receiver, std::move(events), c.cap);
        // Must hold straight after the start, before the event loop has had a turn.
        EXPECT_TRUE(download.isRunning()) << c.what;
        QDeadlineTimer deadline(10000);
        // The wait has to run the event loop, since the download makes its progress there.
        while (!outcome.ok && !deadline.hasExpired())
            QTest::qWait(5);
        ASSERT_TRUE(outcome.ok.has_value()) << c.what;
        EXPECT_EQ(*outcome.ok, c.passes) << c.what;
        EXPECT_EQ(QFile::exists(file), c.passes) << c.what;
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part"))) << c.what;
        if (c.passes) {
            EXPECT_EQ(outcome.announced, qint64(body.size()));
            EXPECT_EQ(download.receivedBytes(), qint64(body.size()));
            QFile got(file);
            ASSERT_TRUE(got.open(QIODevice::ReadOnly));
            EXPECT_EQ(got.readAll().toStdString(), body);
        }
    }
}

TEST(DownloadTest, AStoppedDownloadReportsNothingAndLeavesNothing)
{
    // Promises 100 bytes but supplies only the 7 of "partial", so the download can neither finish
    // nor count as whole.
    lanque::test::SilentServer silent("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("package.zip"));
    bool reported = false;
    QObject receiver;
    Download download;
    Download::Events events;
    events.finished = [&reported](bool, const QString&) { reported = true; };
    download.start(QStringLiteral("http://127.0.0.1:%1/").arg(silent.port()), file, &receiver, std::move(events));
    QDeadlineTimer deadline(5000);
    // Stopping only makes the point once bytes have arrived: before that there might be no partial
    // file to clear away.
    while (download.receivedBytes() == 0 && !deadline.hasExpired())
        QTest::qWait(5);
    EXPECT_EQ(download.receivedBytes(), 7);
    download.stop();
    EXPECT_FALSE(download.isRunning());
    // Gives a report still queued at the moment of the stop the time to arrive, so that the check
    // below would notice it.
    QTest::qWait(50);
    EXPECT_FALSE(reported);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
}

} // namespace
