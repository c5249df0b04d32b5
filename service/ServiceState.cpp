/*
 * Keeps the service's data behind one mutex. The named methods lock it, do their work and hand out
 * copies, so what a caller gets stays valid while other threads change the data. The mutex is not
 * recursive: a named method must not be called from inside locked() or from another method that
 * holds the lock. Announced version, update package and signing seed feed one signature, and each
 * setter that changes one of them makes the signature anew.
 */
#include "ServiceState.h"

#include "Money.h"

#include "OrderBook.h"
#include "ZipBuilder.h"
#include "core/service/AnnouncedVersion.h"
#include <lanque/BuildConfig.h>

#include <algorithm>

namespace lanque::service {

ServiceState::ServiceState()
{
    // A small package that installs nothing harmful, so "/xjkhd.zip" answers from the start.
    m_data.site.updatePackage =
        ZipBuilder()
            .add("README.txt", (QStringLiteral("岚雀接码用户端 ") + QString::fromLatin1(buildconfig::clientVersion) +
                                QStringLiteral("\n"))
                                   .toUtf8())
            .build();
    // No lock is needed here, because no other thread can know the object yet. The announced
    // version is already set by its default initializer.
    signUpdate();
}

// Takes no lock itself; locking here would deadlock the setters, which call it with the mutex
// held.
void ServiceState::signUpdate()
{
    // The signature covers the announced version with the package, as the client checks it.
    m_data.site.updateSignature =
        m_signer.sign(updateSignedBytes(m_data.site.announcedVersion, m_data.site.updatePackage));
}

void ServiceState::addAccount(const Account& account)
{
    std::lock_guard lock(m_mutex);
    // Only the account is replaced. Orders, favourites and records are kept in maps of their own
    // under the user name and stay as they are.
    m_data.accounts[account.userName] = account;
}

std::optional<Account> ServiceState::account(const QString& userName) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_data.accounts.find(userName);
    if (it == m_data.accounts.end())
        return std::nullopt;
    return it->second;
}

bool ServiceState::setBalance(const QString& userName, const QString& amount)
{
    // Parsing needs no shared data, so it is done before the lock is taken. An amount that does
    // not parse leaves the balance unchanged.
    const auto cents = parseCents(amount);
    std::lock_guard lock(m_mutex);
    const auto it = m_data.accounts.find(userName);
    if (!cents || it == m_data.accounts.end())
        return false;
    it->second.balanceCents = *cents;
    return true;
}

std::vector<JoinedDocking> ServiceState::joinedDockings(const QString& userName) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_data.joinedDockings.find(userName);
    return it == m_data.joinedDockings.end() ? std::vector<JoinedDocking>() : it->second;
}

bool ServiceState::setDockingState(const QString& userName, const QString& code, const QString& dockingState)
{
    std::lock_guard lock(m_mutex);
    // The lookup with [] adds an empty list for a user without dockings; joinedDockings() gives
    // the same answer for that as for a missing user.
    for (JoinedDocking& joined : m_data.joinedDockings[userName])
        if (joined.code == code) {
            joined.state = dockingState;
            return true;
        }
    return false;
}

void ServiceState::addProject(const Project& project)
{
    std::lock_guard lock(m_mutex);
    auto& list = m_data.projects;
    // An existing project is overwritten in its place, so the catalogue order holds; a new one
    // goes to the end.
    const auto it = std::find_if(list.begin(), list.end(), [&](const Project& p) { return p.id == project.id; });
    if (it != list.end())
        *it = project;
    else
        list.push_back(project);
}

std::optional<Project> ServiceState::project(const QString& id) const
{
    std::lock_guard lock(m_mutex);
    for (const Project& p : m_data.projects)
        if (p.id == id)
            return p;
    return std::nullopt;
}

std::vector<Project> ServiceState::projects() const
{
    std::lock_guard lock(m_mutex);
    return m_data.projects;
}

QStringList ServiceState::favourites(const QString& userName) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_data.favourites.find(userName);
    return it == m_data.favourites.end() ? QStringList() : it->second;
}

bool ServiceState::deliverChannelSmsNow(const QString& number, const QString& text)
{
    std::lock_guard lock(m_mutex);
    for (auto& [id, order] : m_data.channels.orders) {
        // A released order is passed over, since its number may be held by a later order that
        // should get the SMS.
        if (order.number != number || order.released)
            continue;
        if (!text.isEmpty())
            order.sms = text;
        // Moving the arrival time to now makes the SMS due at once, even when the delay is
        // negative. With an empty text the order keeps the SMS it already has.
        order.arrivesAt = ChannelOrder::Clock::now();
        return true;
    }
    return false;
}

std::vector<ChannelOrder> ServiceState::channelOrders() const
{
    std::lock_guard lock(m_mutex);
    std::vector<ChannelOrder> result;
    for (const auto& [id, order] : m_data.channels.orders)
        result.push_back(order);
    return result;
}

void ServiceState::setSmsDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_data.smsDelay = delay;
}

std::vector<Order> ServiceState::orders(const QString& userName) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Order> result;
    // The map sorts its ids as text, so the result comes in that order.
    for (const auto& [id, order] : m_data.orders)
        if (userName.isEmpty() || order.user == userName)
            result.push_back(order);
    return result;
}

std::optional<Order> ServiceState::order(const QString& orderId) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_data.orders.find(orderId);
    if (it == m_data.orders.end())
        return std::nullopt;
    return it->second;
}

std::optional<Order> ServiceState::activeOrderForNumber(const QString& number) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& [id, order] : m_data.orders)
        if (order.isActive() && order.number == number)
            return order;
    return std::nullopt;
}

bool ServiceState::deliverSmsNow(const QString& orderOrNumber, const QString& text)
{
    std::lock_guard lock(m_mutex);
    // The OrderBook works directly on the data and is gone before the lock is released, as the
    // lock was declared first.
    return OrderBook(m_data).deliverNow(orderOrNumber, text, Order::Clock::now());
}

bool ServiceState::receiveSmsNow(const QString& orderOrNumber, const QString& text)
{
    std::lock_guard lock(m_mutex);
    return OrderBook(m_data).receiveNow(orderOrNumber, text, Order::Clock::now());
}

void ServiceState::setAnnouncedVersion(const QString& version)
{
    std::lock_guard lock(m_mutex);
    m_data.site.announcedVersion = version;
    // The signature covers the version, so an old one would no longer match. This also overwrites
    // a signature set by setUpdateSignature().
    signUpdate();
}

void ServiceState::setAnnouncementBytes(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    // No new signature is made: it covers announcedVersion, not these bytes, even when they name
    // another version.
    m_data.site.announcementBytes = bytes;
}

void ServiceState::setUpdatePackage(const QByteArray& package)
{
    std::lock_guard lock(m_mutex);
    m_data.site.updatePackage = package;
    signUpdate();
}

void ServiceState::setUpdateSignature(const QByteArray& signature)
{
    std::lock_guard lock(m_mutex);
    // Lasts only until the version, package or seed is next set, so a test that wants a bad
    // signature must set it last.
    m_data.site.updateSignature = signature;
}

bool ServiceState::setSigningSeed(const QByteArray& seed)
{
    std::lock_guard lock(m_mutex);
    // A refused seed leaves both key and signature alone. After an accepted one the public key
    // differs too, so read updatePublicKey() again.
    if (!m_signer.setSeed(seed))
        return false;
    signUpdate();
    return true;
}

QByteArray ServiceState::updatePublicKey() const
{
    std::lock_guard lock(m_mutex);
    return m_signer.publicKey();
}

SiteContent ServiceState::site() const
{
    std::lock_guard lock(m_mutex);
    // The copy is cheap although it holds the package: Qt's strings and byte arrays share their
    // contents until one side writes.
    return m_data.site;
}

} // namespace lanque::service
