#pragma once
#include <QObject>

class QWidget;

namespace lanque {

// What the money windows report to the window that opened them: a withdrawal the service took,
// balance turned into a card key, a recharge booked. One per outermost window (the main window),
// a child of it, so that it outlives the money windows: a withdrawal, conversion or recharge
// whose reply comes after its window closed is reported here all the same, and its owner
// refreshes the account summary and the records page it belongs to.
class MoneyOutcomes : public QObject {
    Q_OBJECT
  public:
    // The reporter of the outermost window above `widget` (created at the first call).
    static MoneyOutcomes* of(QWidget* widget);

  Q_SIGNALS:
    // The service took a withdrawal ("处理中"): the withdrawal records have changed.
    void withdrawalAccepted();
    // Balance turned into a card key: the withdrawable balance has changed.
    void converted();
    // The service accepted a recharge: the balance has changed.
    void recharged();

  private:
    using QObject::QObject;
};

} // namespace lanque
