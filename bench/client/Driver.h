#pragma once
#include "app/LaunchOptions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace lanque {
class MainWindow;
class NumberRowModel;
} // namespace lanque

namespace lanque::bench {

// Drives the client's own windows the way a user does (boxes filled, buttons clicked), in the
// client's process, against lanque-bench-service. Every wait runs the event loop.
class Driver {
  public:
    Driver(QString userName, QString password);
    ~Driver();

    // Signs in through the sign-in window, closes the notice and waits until the main window is
    // open and idle, with its take page's project list filled. Null on failure.
    MainWindow* signIn();
    // Clicks the sign-in button with the user's values and returns when its handler has ended.
    void clickSignIn();
    // Releases what the take page holds and takes `count` numbers on it (the first five with a
    // click, any more one request at a time into the same list), then waits until every row is
    // being polled.
    bool takeNumbers(MainWindow* window, int count);
    // The rows waiting for their SMS.
    static int waitingRows(const NumberRowModel* rows);

    // The client's launch options of a driven run; none (what is wrong said on stderr) for options
    // the client does not know, and for --help and --quit-when-shown, which would end the run.
    static std::optional<LaunchOptions> clientOptions(const QStringList& arguments);

    // A control call of lanque-bench-service; true when it answered "1".
    static bool control(const QString& pathAndQuery);

    // Runs the event loop until `done` holds (checked every `checkMs`), at most `timeoutMs`.
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs, int checkMs = 10);
    // Runs the event loop for `ms` without any timer of its own but the one that ends it.
    static void idle(int ms);
    // The visible top-level window of that name.
    static QWidget* topLevel(const QString& name);

  private:
    QString m_userName;
    QString m_password;
};

} // namespace lanque::bench
