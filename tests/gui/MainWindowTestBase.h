#pragma once
// The base of the main window's window tests: a local service, a signed-in client, the main
// window opened and activated, message boxes recorded, and finders by control name.
#include "GuiTestSupport.h"

#include "ui/main/MainWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace lanque::test {

class MainWindowTestBase : public QObject {
    Q_OBJECT
  public:
    // The timing seam's speed-up for every test of the program.
    explicit MainWindowTestBase(int speedUp);

  protected:
    std::unique_ptr<ClientEnvironment> env;
    std::unique_ptr<MessageRecorder> messages;
    QPointer<MainWindow> window;

    service::LocalService& service() { return env->service(); }

    // A main window for the signed-in client, shown and activated; returns once its first
    // activation has run and both favourites loaders have ended. Null when that did not happen
    // within `timeoutMs`.
    MainWindow* openActivatedMainWindow(int timeoutMs = 10000);
    // Waits until neither favourites loader runs and the window is usable.
    bool waitUntilIdle(int timeoutMs = 10000);
    // Waits until the popup menu a click opened has been answered (see whenPopup) and every
    // handler the click started has ended.
    bool settled(int timeoutMs = 10000);

    QLineEdit* edit(const char* name) const;
    QPlainTextEdit* box(const char* name) const;
    QComboBox* combo(const char* name) const;
    // Clicks the button (push, tool or check) of that name.
    void click(const char* name);
    void click(const QString& name);

    int requests(const std::string& endpoint) const;
    // The keys of every request to `endpoint`, in the order the service got them.
    QStringList keysOf(const std::string& endpoint) const;
    void setFavourites(const QStringList& ids);
    // Every number earlier tests took goes back, so that the user never holds too many.
    void releaseHeldNumbers();
    // The demo's rental offer and rented numbers, whatever earlier tests rented or renewed.
    void reseedRentals();

    // The fixture of every test: a fresh client signed in against the service, no favourites,
    // no messages; the window of the test is deleted afterwards. A test class that needs more
    // declares the slot of the same name and calls these first.
  protected Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

  private:
    int m_speedUp;
};

} // namespace lanque::test
