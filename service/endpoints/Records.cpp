// The account's records: SMS, withdrawals, recharges, referral rewards, the referral summary and
// the SMS records of the alternative channels.
#include "Endpoints.h"

#include "service/Dispatcher.h"
#include "service/Money.h"
#include "service/ServiceState.h"

#include <QStringList>

#include <functional>

namespace lanque::service {
namespace {

// The records of the requesting user joined with the separator of their endpoint.
EndpointHandler recordList(std::function<QStringList(const AccountRecords&)> pick, QString separator)
{
    // Both arguments are captured by value because the handler is called long after recordList has
    // returned.
    return [pick, separator](const ServiceRequest& request, ServiceState& state) {
        return EndpointReply::text(state.locked([&](const ServiceData& data) {
            // A user without records and one with an empty list both get an empty text, not a
            // message.
            const auto it = data.records.find(request.userName());
            return it == data.records.end() ? QString() : pick(it->second).join(separator);
        }));
    };
}

EndpointReply referralSummary(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        const auto account = data.accounts.find(request.userName());
        if (account == data.accounts.end())
            return Dispatcher::WrongCredentials;
        const auto it = data.records.find(request.userName());
        // A user without records gets the default values, so the reply keeps its five fields.
        const AccountRecords records = it == data.records.end() ? AccountRecords() : it->second;
        // The withdrawable amount comes from the account, the other personal values from the
        // records, and the explanation is the same for all users.
        return QStringList{records.level, formatCents(account->second.withdrawableCents),
                           QString::number(records.invited), records.totalReward, data.referralExplanation}
            .join(QLatin1Char('|'));
    }));
}

EndpointReply channelSms(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        const auto it = data.records.find(request.userName());
        if (it == data.records.end())
            return QStringLiteral("暂无短信记录");
        // Lines are kept per port, so the same user sees a different list on 18902 than on 18903.
        const auto lines = it->second.channelSms.find(request.basePort);
        // A port without an entry and one with an empty list are answered like a user without
        // records.
        if (lines == it->second.channelSms.end() || lines->second.isEmpty())
            return QStringLiteral("暂无短信记录");
        return lines->second.join(QStringLiteral("</tf>"));
    }));
}

} // namespace

void registerRecordEndpoints(Dispatcher& dispatcher)
{
    // Shared by the SMS and the reward lists. The separator of each list must differ from the one
    // inside its records: withdrawals have "|" between fields and are joined with ",", recharges
    // the other way round.
    const QString hashRecords = QStringLiteral("#c+");
    dispatcher.add({"/yh_mx/",
                    {130},
                    Access::SignedIn,
                    false,
                    recordList([](const AccountRecords& r) { return r.sms; }, hashRecords)});
    dispatcher.add({"/tx_mx/",
                    {130},
                    Access::SignedIn,
                    false,
                    recordList([](const AccountRecords& r) { return r.withdrawals; }, QStringLiteral(","))});
    dispatcher.add({"/cz_mx/",
                    {130},
                    Access::SignedIn,
                    false,
                    recordList([](const AccountRecords& r) { return r.recharges; }, QStringLiteral("|"))});
    dispatcher.add({"/tj_mx/",
                    {130},
                    Access::SignedIn,
                    false,
                    recordList([](const AccountRecords& r) { return r.rewards; }, hashRecords)});
    dispatcher.add({"/tglj/", {82}, Access::SignedIn, false, referralSummary});
    // Payments registers "/cxjl/" too, on 16866; only the port tells the two handlers apart, so
    // the port lists must not overlap.
    dispatcher.add({"/cxjl/", {18902, 18903, 18905, 18906, 18907, 19001}, Access::SignedIn, false, channelSms});
}

} // namespace lanque::service
