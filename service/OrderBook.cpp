/*
 * Takes orders from opening to arrival and charging, all inside the shared ServiceData. No timer
 * runs: open() and submitSend() only note when something is due, and settle() compares that with
 * the time it is given, so an order changes only when someone settles it. A waiting order's price
 * counts as reserved; on arrival a billable one is deducted from the balance instead. deliverNow()
 * and receiveNow() bring an arrival forward and rely on settle() for the rest.
 */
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

// Should several active orders share the number, the first in the map's order is returned.
Order* OrderBook::activeOrderForNumber(const QString& number)
{
    for (auto& [id, order] : m_data.orders)
        if (order.isActive() && order.number == number)
            return &order;
    return nullptr;
}

// An id finds an order in any state, even a released one; a number finds active orders only.
Order* OrderBook::find(const QString& orderOrNumber)
{
    const auto it = m_data.orders.find(orderOrNumber);
    if (it != m_data.orders.end())
        return &it->second;
    return activeOrderForNumber(orderOrNumber);
}

// Arrived orders are left out because settle() has already dealt with their charge; counting them
// would hold the price back twice. An order whose project is unknown reserves nothing.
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
    // A negative delay means the SMS never comes: max() is the time settle() does not reach.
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
    // A sending project's number waits for its first send before a result can arrive; the
    // project's own SMS, if it has one, reaches the number meanwhile.
    order.arrivesAt = p.isSending() ? Order::Clock::time_point::max() : arrivalAfter(now);
    if (p.isSending() && !p.smsTemplate.isEmpty())
        order.receivesAt = arrivalAfter(now);
    m_data.history[user].insert({p.id, number});
    m_data.provinces[number] = province;
    // The reference returned is to the order stored in the map, not to the local one, so callers'
    // changes last.
    return m_data.orders[order.id] = order;
}

QString OrderBook::arrivalText(const Order& order, const Project& p)
{
    // Scripted text wins even for a sending project, where settle() then looks for 成功 in it to
    // decide on the charge.
    if (!order.scriptedText.isEmpty())
        return order.scriptedText;
    if (p.isSending())
        return p.sendSucceeds ? QStringLiteral("短信发送成功") : QStringLiteral("短信发送失败，对方号码拒收");
    return withFreshCode(p.smsTemplate.isEmpty() ? QStringLiteral("【%1】您的验证码是{code}，5分钟内有效。").arg(p.name)
                                                 : p.smsTemplate);
}

QString OrderBook::withFreshCode(QString smsTemplate)
{
    // Starting at 100000 keeps the code at six digits without leading zeros. Every {code} in one
    // text gets the same value, and the project's template stays unchanged because it was passed
    // by value.
    std::uniform_int_distribution<int> code(100000, 999999);
    return smsTemplate.replace(QStringLiteral("{code}"), QString::number(code(m_data.random)));
}

QString OrderBook::receivedText(const Project& p)
{
    return withFreshCode(p.smsTemplate.isEmpty()
                             ? QStringLiteral("【%1】您的验证码是{code}，请按提示回复。").arg(p.name)
                             : p.smsTemplate);
}

// Can be called repeatedly: once the order has arrived, further calls return at once and charge
// nothing.
void OrderBook::settle(Order& order, Order::Clock::time_point now)
{
    if (order.state != Order::State::Waiting)
        return;
    const Project* p = project(order.projectId);
    if (!p)
        return;
    // Comes before the arrivesAt check, since a sending order has max() there until its first
    // send. Resetting receivesAt keeps later polls from replacing the SMS with one holding a new
    // code.
    if (now >= order.receivesAt) {
        order.receivedSms = receivedText(*p);
        order.receivesAt = Order::Clock::time_point::max();
    }
    if (now < order.arrivesAt)
        return;
    order.arrivedText = arrivalText(order, *p);
    order.scriptedText.clear();
    order.state = Order::State::Arrived;
    order.sendPending = false;
    // A receiving project is paid for by its SMS, a sending project by a send that went through.
    const bool billable = !p->isSending() || order.arrivedText.contains(QStringLiteral("成功"));
    // A failed send still becomes Arrived but costs nothing.
    const auto account = m_data.accounts.find(order.user);
    if (billable && !order.charged && account != m_data.accounts.end()) {
        account->second.balanceCents -= p->priceCents;
        order.charged = true;
    }
}

void OrderBook::submitSend(Order& order, const QString& sendTo, const QString& content, Order::Clock::time_point now)
{
    // Back to Waiting, as settle() skips other states; this also reserves the price again.
    // Clearing charged lets each successful send be billed.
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
    // Makes the order due at once, even for a sending project without a send. With an unknown
    // project settle() leaves it waiting, and the result is false.
    order->arrivesAt = now;
    settle(*order, now);
    return order->state == Order::State::Arrived;
}

bool OrderBook::receiveNow(const QString& orderOrNumber, const QString& text, Order::Clock::time_point now)
{
    Order* order = find(orderOrNumber);
    if (!order || !order->isActive())
        return false;
    const Project* p = project(order->projectId);
    if (!p || !p->isSending())
        return false;
    // Settles first so that a send result already due is not lost. The new text then replaces any
    // SMS that was due, and resetting receivesAt cancels one still to come.
    settle(*order, now);
    order->receivedSms = text.isEmpty() ? receivedText(*p) : text;
    order->receivesAt = Order::Clock::time_point::max();
    return true;
}

} // namespace lanque::service
