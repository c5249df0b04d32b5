#pragma once
#include "ServiceData.h"

#include <QString>

namespace lanque::service {

// The life of an order, shared by the number endpoints and the test controls. Works on the data
// of a ServiceState whose lock the caller holds.
class OrderBook {
  public:
    explicit OrderBook(ServiceData& data) : m_data(data) {}

    const Project* project(const QString& id) const;
    // The user's active order for that project and number, if any.
    Order* activeOrder(const QString& user, const QString& projectId, const QString& number);
    Order* activeOrderForNumber(const QString& number);
    // By order id, else by the number of an active order.
    Order* find(const QString& orderOrNumber);

    // What the user's waiting orders hold back from the balance: their prices.
    qint64 reservedCents(const QString& user) const;

    // A new waiting order; its SMS is scheduled for a receiving project.
    Order& open(const QString& user, const Project& project, const QString& number, const QString& province,
                Order::Clock::time_point now);
    // Lets the SMS or send result arrive when its time has come, and charges for it.
    void settle(Order& order, Order::Clock::time_point now);
    // A send from a sending project's number: the result arrives the SMS delay later.
    void submitSend(Order& order, const QString& sendTo, const QString& content, Order::Clock::time_point now);
    bool deliverNow(const QString& orderOrNumber, const QString& text, Order::Clock::time_point now);
    // An SMS reaches the number of a sending project's active order: `text`, else the project's
    // own SMS. False for a receiving project's number (deliverNow serves those).
    bool receiveNow(const QString& orderOrNumber, const QString& text, Order::Clock::time_point now);

  private:
    Order::Clock::time_point arrivalAfter(Order::Clock::time_point now) const;
    QString arrivalText(const Order& order, const Project& project);
    QString withFreshCode(QString smsTemplate);
    QString receivedText(const Project& project);

    ServiceData& m_data;
};

} // namespace lanque::service
