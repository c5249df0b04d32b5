#pragma once
#include "ServiceData.h"
#include "UpdateSigner.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace lanque::service {

// The service's state behind one lock. Endpoints work on it through locked(); tests read and
// change it through the named methods (each takes the lock itself).
class ServiceState {
  public:
    ServiceState();

    // Runs `f` with the data while holding the lock; returns what `f` returns.
    template <class F> decltype(auto) locked(F&& f)
    {
        std::lock_guard lock(m_mutex);
        return f(m_data);
    }
    template <class F> decltype(auto) locked(F&& f) const
    {
        std::lock_guard lock(m_mutex);
        return f(static_cast<const ServiceData&>(m_data));
    }

    // Accounts.
    void addAccount(const Account& account); // replaces an account of the same name
    std::optional<Account> account(const QString& userName) const;
    bool setBalance(const QString& userName, const QString& amount); // "12.50"

    // Catalogue and favourites.
    void addProject(const Project& project); // replaces a project of the same id
    std::optional<Project> project(const QString& id) const;
    std::vector<Project> projects() const;
    QStringList favourites(const QString& userName) const;

    // Orders. The SMS of a receiving project (or the result of a send) arrives the SMS delay
    // after the take (or the send); a negative delay means only when a test makes it arrive.
    void setSmsDelay(std::chrono::milliseconds delay);
    std::vector<Order> orders(const QString& userName = {}) const; // every user's when empty
    std::optional<Order> order(const QString& orderId) const;
    std::optional<Order> activeOrderForNumber(const QString& number) const;
    // Makes the SMS (or send result) of an active order arrive now, found by order id or by
    // number; `text` replaces the project's own text when not empty. False when there is no
    // such active order or its SMS has already arrived.
    bool deliverSmsNow(const QString& orderOrNumber, const QString& text = {});
    // Makes an SMS reach the number of a sending project's active order now (`text`, else the
    // project's own SMS); polls show it until a send result comes. False for any other order.
    bool receiveSmsNow(const QString& orderOrNumber, const QString& text = {});

    // Dockings: the ones a user joined, in the order joined; the merchant's side pauses them.
    std::vector<JoinedDocking> joinedDockings(const QString& userName) const;
    bool setDockingState(const QString& userName, const QString& code, const QString& dockingState);
    // The alternative channels: makes the SMS of a number taken on a channel arrive now (`text`,
    // else the project's own SMS). False when no unreleased channel order holds the number.
    bool deliverChannelSmsNow(const QString& number, const QString& text = {});
    std::vector<ChannelOrder> channelOrders() const;

    // Web-site files.
    void setAnnouncedVersion(const QString& version);
    void setAnnouncementBytes(const QByteArray& bytes);   // served as they stand; empty: announce the version
    void setUpdatePackage(const QByteArray& package);     // also signs it
    void setUpdateSignature(const QByteArray& signature); // replaces the signature (a bad one)
    bool setSigningSeed(const QByteArray& seed);          // 32 bytes; re-signs the update
    QByteArray updatePublicKey() const;                   // raw 32 bytes
    SiteContent site() const;

  private:
    void signUpdate(); // with m_mutex held

    mutable std::mutex m_mutex;
    ServiceData m_data;
    UpdateSigner m_signer;
};

} // namespace lanque::service
