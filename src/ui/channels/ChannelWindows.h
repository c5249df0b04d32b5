#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

namespace lanque {

class ChannelWindow;
class RentalWindow;

// The channel windows opened from one main window (and from the windows that open "国外号"), with the
// foreign-number rental window the foreign channel opens: not modal, at most one per title (asking
// for an open one brings it to the front), and all closed, through their own close, when the set
// goes with its main window.
class ChannelWindows : public QObject {
    Q_OBJECT
  public:
    explicit ChannelWindows(QObject* parent = nullptr);
    ~ChannelWindows() override;

    // Whether a channel window has that title.
    static bool serves(const QString& title);
    // Opens the window of that title, or brings the open one to the front; null for a title no
    // channel window has.
    ChannelWindow* open(const QString& title);
    ChannelWindow* window(const QString& title) const;
    // Opens the foreign-number rental window ("国外号[租用]", which the foreign-number channel
    // asks for), or brings the open one to the front.
    RentalWindow* openRental();
    RentalWindow* rentalWindow() const;
    void closeAll();

  private:
    std::map<QString, QPointer<ChannelWindow>> m_windows;
    QPointer<RentalWindow> m_rental;
};

} // namespace lanque
