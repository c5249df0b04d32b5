#include "OrderBook.h"

#include <random>

namespace lanque::service {

const Project* OrderBook::project(const QString& id) const
{
    for (const Project& p : m_data.projects)
        if (p.id == id)
            return &p;
    return nullptr;
}

Order* OrderBook::activeOrder(const QString& user, const QString& projectId, const QString& number)
{
    for (auto& [id, order] : m_data.orders)
        if (order.isActive() && order.user == user && order.projectId == projectId && order.number == number)
            return &order;
    return nullptr;
}

Order* OrderBook::activeOrderForNumber(const QString& number)
{
    for (auto& [id, order] : m_data.orders)
        if (order.isActive() && order.number == number)
            return &order;
    return nullptr;
}

Order* OrderBook::find(const QString& orderOrNumber)
{
    const auto it = m_data.orders.find(orderOrNumber);
    if (it != m_data.orders.end())
        return &it->second;
    return activeOrderForNumber(orderOrNumber);
}

qint64 OrderBook::reservedCents(const QString& user) const
{
    qint64 reserved = 0;
    for (const auto& [id, order] : m_data.orders)
        if (order.user == user && order.state == Order::State::Waiting)
            if (const Project* p = project(order.projectId))
                reserved += p->priceCents;
    return reserved;
}

Order::Clock::time_point OrderBook::arrivalAfter(Order::Clock::time_point now) const
{
    if (m_data.smsDelay.count() < 0)
        return Order::Clock::time_point::max();
    return now + m_data.smsDelay;
}

Order& OrderBook::open(const QString& user, const Project& p, const QString& number, const QString& province,
                       Order::Clock::time_point now)
{
    Order order;
    order.id = QString::number(m_data.nextOrderNumber++);
    order.user = user;
    order.projectId = p.id;
    order.number = number;
    order.takenAt = now;
    // A sending project's number waits for its first send before anything can arrive.
    order.arrivesAt = p.isSending() ? Order::Clock::time_point::max() : arrivalAfter(now);
    m_data.history[user].insert({p.id, number});
    m_data.provinces[number] = province;
    return m_data.orders[order.id] = order;
}

QString OrderBook::arrivalText(const Order& order, const Project& p)
{
    if (!order.scriptedText.isEmpty())
        return order.scriptedText;
    if (p.isSending())
        return p.sendSucceeds ? QStringLiteral("短信发送成功") : QStringLiteral("短信发送失败，对方号码拒收");
    std::uniform_int_distribution<int> code(100000, 999999);
    QString text =
        p.smsTemplate.isEmpty() ? QStringLiteral("【%1】您的验证码是{code}，5分钟内有效。").arg(p.name) : p.smsTemplate;
    return text.replace(QStringLiteral("{code}"), QString::number(code(m_data.random)));
}

void OrderBook::settle(Order& order, Order::Clock::time_point now)
{
    if (order.state != Order::State::Waiting || now < order.arrivesAt)
        return;
    const Project* p = project(order.projectId);
    if (!p)
        return;
    order.arrivedText = arrivalText(order, *p);
    order.scriptedText.clear();
    order.state = Order::State::Arrived;
    order.sendPending = false;
    // A receiving project is paid for by its SMS, a sending project by a send that went through.
    const bool billable = !p->isSending() || order.arrivedText.contains(QStringLiteral("成功"));
    const auto account = m_data.accounts.find(order.user);
    if (billable && !order.charged && account != m_data.accounts.end()) {
        account->second.balanceCents -= p->priceCents;
        order.charged = true;
    }
}

void OrderBook::submitSend(Order& order, const QString& sendTo, const QString& content, Order::Clock::time_point now)
{
    order.state = Order::State::Waiting;
    order.sendPending = true;
    order.sentTo = sendTo;
    order.sentContent = content;
    order.arrivedText.clear();
    order.charged = false;
    order.arrivesAt = arrivalAfter(now);
}

bool OrderBook::deliverNow(const QString& orderOrNumber, const QString& text, Order::Clock::time_point now)
{
    Order* order = find(orderOrNumber);
    if (!order || order->state != Order::State::Waiting)
        return false;
    order->scriptedText = text;
    order->arrivesAt = now;
    settle(*order, now);
    return order->state == Order::State::Arrived;
}

} // namespace lanque::service
