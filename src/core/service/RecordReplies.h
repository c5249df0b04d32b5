#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lanque::records {

// The rows of the record lists, each beginning with its row number ("1", "2", ...) in the order
// shown. A record that passes a list's field-count test but lacks a field the list reads gives an
// empty cell there.

// "/tx_mx/": records separated by ",", fields by "|"; a record of more than 5 fields gives name,
// account, amount, time of the request, result.
QList<QStringList> withdrawalRows(const QString& reply);

// "/tj_mx/": "#c+" and "#c-"; more than 2 fields give invited user, content, reward, time.
QList<QStringList> referralRows(const QString& reply);

// "/cz_mx/": records separated by "|", fields by ","; more than 3 fields give card key, amount,
// time (field 4) and result (field 5); the last record comes first.
QList<QStringList> rechargeRows(const QString& reply);

// "/yh_mx/": "#c+" and "#c-"; more than 5 fields give order, project id, project name, number,
// price, time, SMS.
QList<QStringList> smsRows(const QString& reply);

// "/cxjl/": the lines of the list box. A reply without "</tf>" is one line as it stands (an empty
// reply one empty line); otherwise every piece between the markers, in order.
QStringList channelSmsLines(const QString& reply);

// "/tglj/": level, withdrawable balance, invited users, total reward, explanation text.
struct ReferralSummary {
    QString line; // what the summary label shows
    // Field 5, when the reply has one; a reply without it leaves the explanation as it was.
    std::optional<QString> explanation;
};
ReferralSummary referralSummary(const QString& reply, const QString& userName);

} // namespace lanque::records
