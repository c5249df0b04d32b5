/*
 * Reads the service's money replies and checks what the user typed before a request is made. The
 * input checks return a complaint to show, or an empty text when the value may be sent. The reply
 * readers return nothing, or a message, when the reply lacks the expected shape, so the caller can
 * show the service's own words instead. Both the QR pages and the card-key conversion rest on the
 * same amount test, amountBelowOne.
 */
#include "core/service/MoneyReplies.h"

#include "core/service/AccountSummary.h"
#include "core/text/Gbk.h"
#include "core/text/Text.h"

#include <QRegularExpression>

namespace lanque {

namespace recharge {

namespace {
constexpr int TransactionNumberBytes = 32;
constexpr double AmountTolerance = 1e-7;
const QString RowMarker = QStringLiteral("<tr>");
} // namespace

QByteArray qrMessageMarker()
{
    return QByteArray("\xFF\x7B\xE7", 3);
}

std::optional<QStringList> shopAddresses(const QString& reply)
{
    if (!reply.contains(RowMarker))
        return std::nullopt;
    const QStringList rows = reply.split(RowMarker);
    QStringList addresses;
    // Piece 0 is the text before the first marker, so the addresses start at piece 1. The result
    // holds three entries even for a shorter reply, which lets callers index it without checking.
    for (int row = 1; row <= 3; ++row)
        addresses << (row < rows.size() ? textBetween(rows[row], QStringLiteral("<tb>"), QStringLiteral("</tb>"))
                                        : QString());
    return addresses;
}

std::optional<Payee> readPayee(const QString& reply)
{
    const Fields fields(reply);
    if (fields.count() < 2)
        return std::nullopt;
    return Payee{fields.at(1), fields.at(2)};
}

QString payeeLine(const Payee& payee)
{
    return QStringLiteral("转账支付宝：") + payee.account + QStringLiteral(" （") + payee.name + QStringLiteral("）");
}

QString transactionNumberError(const QString& number)
{
    if (number.isEmpty())
        return QStringLiteral("请输入支付宝订单交易号");
    // Counts bytes, not characters: 32 digits pass, and so would 16 Chinese characters.
    if (gbkLength(number) != TransactionNumberBytes)
        return QStringLiteral("支付宝订单交易号长度不符合");
    return {};
}

std::optional<double> amountValue(const QString& text)
{
    static const QRegularExpression plainNumber(QStringLiteral("^\\s*\\+?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\s*$"));
    if (!plainNumber.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A digit string too large for a double fails here and is then treated like any other text
    // that is no number.
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool amountBelowOne(const QString& text)
{
    // The limit is 0.9999999, so "0.99999995" passes and "0.99" is refused. Empty or unreadable
    // text becomes 0 and is refused too.
    return amountValue(text).value_or(0.0) < 1.0 - AmountTolerance;
}

QString qrAmountError(const QString& amount)
{
    return amountBelowOne(amount) ? QStringLiteral("充值金额不能少于1") : QString();
}

QrReply readQrReply(const QByteArray& body)
{
    QrReply read;
    const qsizetype marker = body.indexOf(qrMessageMarker());
    if (marker < 0) {
        read.picture = body;
        return read;
    }
    // The message is the piece after the first marker, up to a second one if any.
    const qsizetype start = marker + qrMessageMarker().size();
    // Searching from start keeps the first marker from being found again. Without a second one,
    // end is negative and the length -1 makes mid take everything to the end of the body.
    const qsizetype end = body.indexOf(qrMessageMarker(), start);
    read.isMessage = true;
    read.message = gbkDecode(body.mid(start, end < 0 ? -1 : end - start));
    return read;
}

QString cardKeyOutcome(const QString& reply)
{
    return replySucceeded(reply) ? QStringLiteral("充值成功！") : reply;
}

QString cardKeyUsage()
{
    return QStringLiteral(
        "使用说明\r\n\r\n1.如何购买卡密?\r\n答:选择以下任意卡密购买地址的地址并且打开选择面额进行购买，支付成功网页会"
        "返回给您卡密，将卡密复制粘贴到这里进行充值兑换即可。\r\n\r\n2.卡密提示不存在？\r\n答:如果提示卡密不存在，请"
        "检查你的密钥或者卡密正确不，前后不要有空格,大小写区分,列如:LQ7K2M9XW4TB8R6N,将此卡密复制至该框内点击确定"
        "充值即可。遇到充值不到账，请联系在线客服。\r\n\r\n3.我支付了但是我把网页不小心关掉了怎么查卡密？\r\n答:打开你"
        "支付的账单(微信/支付宝)点开付钱的那个详情里面有一个订单编号，然后到您刚刚付款的网址里面有【订单查询】去查询"
        "卡密即可。");
}

} // namespace recharge

namespace withdrawal {

bool accepted(const QString& reply)
{
    return reply.contains(QStringLiteral("处理中"));
}

QString conversionError(const QString& answer, const QString& amount)
{
    if (answer.isEmpty())
        return QStringLiteral("安全答案不能为空");
    if (amount.isEmpty())
        return QStringLiteral("不能为空");
    // Must follow the empty test: an empty amount counts as 0 and would otherwise get this message
    // instead of its own.
    if (recharge::amountBelowOne(amount))
        return QStringLiteral("转换金额不能少于1元");
    return {};
}

std::optional<QString> convertibleBalanceLine(const QString& reply)
{
    const auto refresh = accountSummary::parseRefresh(reply);
    if (!refresh)
        return std::nullopt;
    return QStringLiteral("可生成卡密的余额:") + refresh->withdrawable + QStringLiteral("元");
}

QStringList generatedKeyLines(const QString& reply)
{
    // Empty pieces are kept, so a reply ending in the marker gives an empty last line.
    return reply.split(QStringLiteral("<tr>"));
}

QString cardKeyOfLine(const QString& line)
{
    return textBetween(line, QStringLiteral("卡密:"), QStringLiteral("--金额:"));
}

} // namespace withdrawal
} // namespace lanque
