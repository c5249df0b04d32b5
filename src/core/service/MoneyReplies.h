#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace lanque {

// The replies and input checks of the recharge window.
namespace recharge {

// A "/sc/" body that holds these three bytes is a message (the GBK text after them); any other
// body is the QR code picture itself.
QByteArray qrMessageMarker();

// The three card-key shop addresses of a "/kamidizhi/" reply: rows split at "<tr>", the text
// before the first "<tr>" ignored, rows 2 to 4 each holding one address between "<tb>" and
// "</tb>" (an address the reply lacks stays ""). Nothing for a reply without "<tr>", which is a
// message.
std::optional<QStringList> shopAddresses(const QString& reply);

// The service's Alipay account, from "/cx/": name "|" account. Nothing for a reply of fewer
// than two fields, which is a message.
struct Payee {
    QString name;
    QString account;
};
std::optional<Payee> readPayee(const QString& reply);
// "转账支付宝：" + account + " （" + name + "）", the line that replaces "第一步：".
QString payeeLine(const Payee& payee);

// The complaint about an Alipay transaction number (exactly 32 GBK bytes, any characters), or
// "" when it may be sent.
QString transactionNumberError(const QString& number);

// An amount text as a number: a plain decimal number, blanks around it allowed; nothing for any
// other text.
std::optional<double> amountValue(const QString& text);
// Whether the amount is refused for being below 1: a text that is no number counts as 0, and 1
// itself passes (a tolerance of 1e-7).
bool amountBelowOne(const QString& text);
// The complaint of a QR page about its amount, or "".
QString qrAmountError(const QString& amount);

// A "/sc/" body: the picture, or the message the service sent instead.
struct QrReply {
    bool isMessage = false;
    QString message;    // GBK-decoded, when isMessage
    QByteArray picture; // the body, when not
};
QrReply readQrReply(const QByteArray& body);

// What the card-key page shows for a "/key/" reply: "充值成功！" when it contains "成功",
// else the reply unchanged.
QString cardKeyOutcome(const QString& reply);
// The usage text behind the card-key page's help icon.
QString cardKeyUsage();

} // namespace recharge

// The replies and input checks of the referral withdrawal and the balance-to-card-key windows.
namespace withdrawal {

// A "/tj/" reply that holds "处理中": the service has taken the request.
bool accepted(const QString& reply);

// The complaint about a conversion (the answer and amount boxes' values, "" while they show their
// placeholders), or "" when it may be sent.
QString conversionError(const QString& answer, const QString& amount);

// "可生成卡密的余额:" + the withdrawable balance + "元" from a "/yh_gx/" reply; nothing for a
// reply without a second field.
std::optional<QString> convertibleBalanceLine(const QString& reply);

// The lines of the generated-keys list ("/cxjl/"): the pieces between "<tr>" markers, the piece
// before the first one included; the whole reply as the only line when it has no "<tr>".
QStringList generatedKeyLines(const QString& reply);
// The card key of a line: the text between the first "卡密:" and the first "--金额:" after it;
// "" when the line lacks either.
QString cardKeyOfLine(const QString& line);

} // namespace withdrawal
} // namespace lanque
