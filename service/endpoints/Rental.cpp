// Foreign-number rental on 19001 (its notice on 82) and the project applications on 83. Lists
// answer records "seq|...|..." each followed by "<br/>", or a message without "<br/>" when there
// is nothing to list. Rented numbers expire, receive an SMS a while after they are rented, and
// renewals move their expiry; rental orders and project applications stay "审核中" for a while.
#include "Endpoints.h"

#include "core/text/DateTimeText.h"
#include "service/Dispatcher.h"
#include "service/Money.h"
#include "service/ServiceState.h"

#include <QRegularExpression>

#include <algorithm>

namespace lanque::service {
namespace {

constexpr int RentalPort = 19001;
const QString RecordEnd = QStringLiteral("<br/>");
// Shown to the user and also compared by numberSms to recognise an expired number, so expiryText
// must return exactly this text.
const QString Expired = QStringLiteral("已到期");
const QString UnderReview = QStringLiteral("审核中");
const QString NoSuchNumber = QStringLiteral("号码不存在");

QDateTime now()
{
    return QDateTime::currentDateTime();
}

// Also decides whether an SMS has arrived. An invalid time means never, and the moment itself
// already counts. Nothing has to run when the time comes, as the answer is worked out at each
// request.
bool reviewed(const QDateTime& reviewedAt)
{
    return reviewedAt.isValid() && reviewedAt <= now();
}

// When an SMS or a review comes: the service's SMS delay from now; never for a negative delay.
QDateTime afterDelay(const ServiceData& data)
{
    // The count goes to addMSecs as milliseconds. A delay of 0 gives the current time, which
    // reviewed accepts at once; -1 gives an invalid time, which it never accepts.
    return data.smsDelay.count() < 0 ? QDateTime() : now().addMSecs(data.smsDelay.count());
}

// Numbers the rows by their position in this reply, starting at 1, so a number is no lasting id.
// The rows {a, b} and {c} give "1|a|b<br/>2|c<br/>". Without rows the caller's message is returned
// as it is.
QString records(const QList<QStringList>& rows, const QString& none)
{
    if (rows.isEmpty())
        return none;
    QString reply;
    for (qsizetype i = 0; i < rows.size(); ++i)
        reply += QString::number(i + 1) + QLatin1Char('|') + rows.at(i).join(QLatin1Char('|')) + RecordEnd;
    return reply;
}

// A number whose expiry is exactly now already counts as expired.
QString expiryText(const RentedNumber& rented)
{
    return rented.expiry > now() ? dateTimeText(rented.expiry) : Expired;
}

// The user must match as well, so another user's number looks like one that does not exist. The
// pointer leads into the shared list and may be used only under the lock.
RentedNumber* findNumber(ServiceData& data, const QString& user, const QString& number)
{
    for (RentedNumber& rented : data.rental.numbers)
        if (rented.user == user && rented.number == number)
            return &rented;
    return nullptr;
}

const RentalDuration* findDuration(const ServiceData& data, const QString& name)
{
    for (const RentalDuration& duration : data.rental.durations)
        if (duration.name == name)
            return &duration;
    return nullptr;
}

// Takes the amount from the user's balance; false when it does not reach.
bool charge(ServiceData& data, const QString& user, qint64 cents)
{
    // Check and deduction belong together under the caller's lock. A balance equal to the amount
    // is enough, and a refusal leaves the balance untouched.
    const auto it = data.accounts.find(user);
    if (it == data.accounts.end() || it->second.balanceCents < cents)
        return false;
    it->second.balanceCents -= cents;
    return true;
}

QString freshNumber(ServiceData& data, const RentalCountry& country)
{
    // Draws digits until no rented number equals the result, whatever its user or country and
    // whether or not it has expired. It ends only while the country has free combinations: 8
    // digits allow 100 million.
    for (;;) {
        QString number = country.prefix;
        for (int i = 0; i < country.digits; ++i)
            number += QLatin1Char(static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(data.random)));
        const bool taken = std::any_of(data.rental.numbers.begin(), data.rental.numbers.end(),
                                       [&](const RentedNumber& r) { return r.number == number; });
        if (!taken)
            return number;
    }
}

EndpointReply notice(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::text(state.locked([](const ServiceData& data) { return data.rental.notice; }));
}

EndpointReply durations(const ServiceRequest&, ServiceState& state)
{
    return EndpointReply::text(state.locked([](const ServiceData& data) {
        QList<QStringList> rows;
        // The last field is a ready label of days and price; renting and renewing identify the
        // duration by its name, the first field.
        for (const RentalDuration& d : data.rental.durations)
            rows.append({d.name, QString::number(d.days),
                         QStringLiteral("%1天 %2元/个").arg(d.days).arg(formatCents(d.priceCents))});
        return records(rows, QStringLiteral("暂无可租用时长"));
    }));
}

EndpointReply rentedNumbers(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        QList<QStringList> rows;
        // Expired numbers stay in the list, marked as such, and can still be renewed.
        for (const RentedNumber& rented : data.rental.numbers)
            if (rented.user == request.userName())
                rows.append({rented.country, rented.number, expiryText(rented)});
        return records(rows, QStringLiteral("暂无租用号码"));
    }));
}

// Leaves out SMS whose time has not come, although they are stored from the moment of renting.
// Shared by numberSms and smsRecords, so both show the same rows for a number.
QList<QStringList> arrivedSms(const RentedNumber& rented)
{
    QList<QStringList> rows;
    for (const RentalSms& sms : rented.sms)
        if (reviewed(sms.arrivesAt))
            rows.append({rented.number, sms.text, dateTimeText(sms.arrivesAt)});
    return rows;
}

EndpointReply numberSms(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](ServiceData& data) {
        // "numer" is the parameter's spelling in the requests; renew reads the same name.
        const RentedNumber* rented = findNumber(data, request.userName(), request.value(QStringLiteral("numer")));
        if (!rented)
            return NoSuchNumber;
        // An expired number withholds even SMS that arrived earlier, until it is renewed.
        if (expiryText(*rented) == Expired)
            return QStringLiteral("号码已到期，请续费后再获取短信");
        return records(arrivedSms(*rented), QStringLiteral("暂无短信，请稍后..."));
    }));
}

EndpointReply smsRecords(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        QList<QStringList> rows;
        // Goes number by number without looking at the expiry, so SMS of expired numbers are still
        // listed here, unlike in numberSms. The rows are numbered through across all numbers.
        for (const RentedNumber& rented : data.rental.numbers)
            if (rented.user == request.userName())
                rows.append(arrivedSms(rented));
        return records(rows, QStringLiteral("暂无短信记录"));
    }));
}

EndpointReply rent(const ServiceRequest& request, ServiceState& state)
{
    const QString user = request.userName();
    const QString countryName = request.value(QStringLiteral("zyname"));
    const QString countText = request.value(QStringLiteral("number"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        const auto country = std::find_if(data.rental.countries.begin(), data.rental.countries.end(),
                                          [&](const RentalCountry& c) { return c.name == countryName; });
        if (country == data.rental.countries.end())
            return QStringLiteral("请选择正确的国家");
        const RentalDuration* duration = findDuration(data, request.value(QStringLiteral("yfname")));
        if (!duration)
            return QStringLiteral("租用时长不存在");
        // At most four digits keep toInt from overflowing, and signs or other characters do not
        // match. "0012" gives 12; an empty text, "-1" and "0" all end as an invalid count.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
        const int count = digits.match(countText).hasMatch() ? countText.toInt() : 0;
        if (count <= 0)
            return QStringLiteral("租用数量错误");
        if (count > RentalData::MaxCountPerRent)
            return QStringLiteral("单次最多租用%1个号码").arg(RentalData::MaxCountPerRent);
        // Price per number times count: 3 numbers at 1500 cents cost 4500.
        const qint64 amount = duration->priceCents * count;
        // The last check, because it takes the money: nothing after it refuses the request.
        if (!charge(data, user, amount))
            return QStringLiteral("余额不足，请先充值");
        RentalOrder order;
        // Rentals and renewals draw on one counter and differ in the prefix, so ZY7 may be
        // followed by XF8, and each kind can have gaps.
        order.id = QStringLiteral("ZY") + QString::number(data.rental.nextOrderNumber++);
        order.user = user;
        order.country = country->name;
        order.duration = duration->name;
        order.count = count;
        order.amountCents = amount;
        order.placed = now();
        // Affects only the status shown by orderRecords; the numbers below are added at once.
        order.reviewedAt = afterDelay(data);
        data.rental.orders.push_back(order);
        // Each number is added to the list before the next one is drawn, so freshNumber also keeps
        // the numbers of one order apart. The country and the duration belong to other lists and
        // stay valid while this one grows.
        for (int i = 0; i < count; ++i) {
            RentedNumber rented;
            rented.user = user;
            rented.country = country->name;
            rented.number = freshNumber(data, *country);
            rented.expiry = now().addDays(duration->days);
            // The first SMS reaches a new number a while after it is rented.
            rented.sms.push_back({QStringLiteral("Your verification code is %1. Do not share it.")
                                      .arg(std::uniform_int_distribution<int>(100000, 999999)(data.random)),
                                  afterDelay(data)});
            data.rental.numbers.push_back(rented);
        }
        return QStringLiteral("租用成功，订单号%1，共租用%2个号码，扣费%3元")
            .arg(order.id)
            .arg(count)
            .arg(formatCents(amount));
    }));
}

EndpointReply renew(const ServiceRequest& request, ServiceState& state)
{
    const QString user = request.userName();
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        RentedNumber* rented = findNumber(data, user, request.value(QStringLiteral("numer")));
        if (!rented)
            return NoSuchNumber;
        const RentalDuration* duration = findDuration(data, request.value(QStringLiteral("yfname")));
        if (!duration)
            return QStringLiteral("续费时长不存在");
        // Number and duration are checked first, so a refused renewal costs nothing.
        if (!charge(data, user, duration->priceCents))
            return QStringLiteral("余额不足，请先充值");
        // An expired number is renewed from now, a running one from its expiry.
        rented->expiry = std::max(rented->expiry, now()).addDays(duration->days);
        // Stores copies of the country, number and duration name, so the record does not depend on
        // the rented number later on.
        data.rental.renewals.push_back({user, QStringLiteral("XF") + QString::number(data.rental.nextOrderNumber++),
                                        rented->country, rented->number, duration->name, now()});
        return QStringLiteral("续费成功，到期时间：") + dateTimeText(rented->expiry);
    }));
}

EndpointReply renewalRecords(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        QList<QStringList> rows;
        for (const RentalRenewal& r : data.rental.renewals)
            if (r.user == request.userName())
                rows.append({r.user, r.orderId, r.country, r.number, r.duration, dateTimeText(r.renewed)});
        return records(rows, QStringLiteral("暂无续费记录"));
    }));
}

EndpointReply orderRecords(const ServiceRequest& request, ServiceState& state)
{
    return EndpointReply::text(state.locked([&](const ServiceData& data) {
        QList<QStringList> rows;
        // The status is worked out at each request: an order reads "审核中" until reviewedAt and
        // "已开通" from then on, with no stored flag to update.
        for (const RentalOrder& o : data.rental.orders)
            if (o.user == request.userName())
                rows.append({o.id, o.user, o.country, o.duration, QString::number(o.count), formatCents(o.amountCents),
                             reviewed(o.reviewedAt) ? QStringLiteral("已开通") : UnderReview, dateTimeText(o.placed)});
        return records(rows, QStringLiteral("暂无申请记录"));
    }));
}

// "审核中" when the application is taken for review; a refusal may span lines ("</br>").
EndpointReply applyProject(const ServiceRequest& request, ServiceState& state)
{
    const QString name = request.value(QStringLiteral("m"));
    const QString kindText = request.value(QStringLiteral("l"));
    // Kind "2" describes the project by a number to send to (hm), kind "1" by an SMS template
    // (dx). Any other kind reads dx too, but is refused below before the value is used.
    const QString detail = request.value(kindText == QStringLiteral("2") ? QStringLiteral("hm") : QStringLiteral("dx"));
    return EndpointReply::text(state.locked([&](ServiceData& data) -> QString {
        if (kindText != QStringLiteral("1") && kindText != QStringLiteral("2"))
            return QStringLiteral("参数错误");
        if (name.trimmed().isEmpty())
            return QStringLiteral("项目名称不能为空");
        if (detail.trimmed().isEmpty())
            return kindText == QStringLiteral("1") ? QStringLiteral("短信模板不能为空")
                                                   : QStringLiteral("发送号码不能为空");
        for (const Project& project : data.projects)
            if (project.name == name)
                return QStringLiteral("该项目已存在</br>请在项目列表中搜索使用");
        // Applications of all users are searched, so someone who asks for a name that is already
        // applied for learns its status and adds no second entry.
        for (const ProjectApplication& application : data.rental.applications)
            if (application.name == name)
                return reviewed(application.reviewedAt)
                           ? QStringLiteral("该项目已审核通过</br>将在近期上线，请留意公告")
                           : QStringLiteral("该项目已提交申请</br>正在审核中，请耐心等待");
        // The kind is known to be "1" or "2" here, so toInt cannot fail.
        data.rental.applications.push_back({request.userName(), name, detail, kindText.toInt(), afterDelay(data)});
        return UnderReview;
    }));
}

} // namespace

void registerRentalEndpoints(Dispatcher& dispatcher)
{
    // Open without signing in, as the notice is the same for everyone; the other handlers filter
    // or store by the user's name and need one.
    dispatcher.add({"/xm_gwzy/", {82}, Access::Open, false, notice});
    // The country list is the card-type list of the foreign-number keyword channel ("/jmss/" on
    // the same port), served with the channels.
    const std::vector<int> rental{RentalPort};
    dispatcher.add({"/zyhm/", rental, Access::SignedIn, false, rentedNumbers});
    dispatcher.add({"/cxzyhm/", rental, Access::SignedIn, false, durations});
    dispatcher.add({"/syzyhm/", rental, Access::SignedIn, false, numberSms});
    dispatcher.add({"/qdzyhm/", rental, Access::SignedIn, false, rent});
    dispatcher.add({"/xfzyhm/", rental, Access::SignedIn, false, renew});
    dispatcher.add({"/cxzdxfjl/", rental, Access::SignedIn, false, renewalRecords});
    dispatcher.add({"/cxdxjl/", rental, Access::SignedIn, false, smsRecords});
    dispatcher.add({"/cxsqjl/", rental, Access::SignedIn, false, orderRecords});
    dispatcher.add({"/sq_dx/", {83}, Access::SignedIn, false, applyProject});
}

} // namespace lanque::service
