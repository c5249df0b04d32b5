/*
 * Fills the service's tables with the catalogue, dockings, accounts, records and rentals that a
 * demo starts from. Each function writes only into the structure it is given. What ties the tables
 * together is repeated text: project ids, docking codes, user names and country names. seedRecords
 * reads the public docking list, so seedDockings must have filled it before. Only the rented
 * numbers and their order are dated from the clock; the other dates are fixed text.
 */
#include "DemoData.h"

#include "Money.h"

#include <lanque/BuildConfig.h>

namespace lanque::service {
namespace {

// Builds an SMS from the name when none is passed, so a catalogue line needs its own text only
// where the wording matters.
Project receiving(const char* id, const QString& name, const char* price, int stock, const QString& sms = {})
{
    Project p;
    p.id = QString::fromLatin1(id);
    p.name = name;
    // The text is turned into whole cents, "0.35" into 35. A price that does not parse becomes 0
    // and the seeding goes on, so a mistyped one shows as a project that costs nothing.
    p.priceCents = parseCents(QString::fromLatin1(price)).value_or(0);
    p.stock = stock;
    p.kind = Project::ReceivingKind;
    // The name is copied before its blanks are removed, because remove works in place and p.name
    // must keep them: 番茄 小说 signs its SMS as 【番茄小说】. The {code} mark is no % place, so arg leaves
    // it standing in the template.
    p.smsTemplate =
        sms.isEmpty()
            ? QStringLiteral("【%1】您的验证码是{code}，5分钟内有效。").arg(QString(name).remove(QLatin1Char(' ')))
            : sms;
    return p;
}

// Unlike receiving, this keeps an empty sms as it is: a sending project has SMS text only when the
// caller gives one, as 2002 does.
Project sending(const char* id, const QString& name, const char* price, int stock, const QStringList& sendTo,
                bool succeeds, const QString& sms = {})
{
    Project p;
    p.id = QString::fromLatin1(id);
    p.name = name;
    p.priceCents = parseCents(QString::fromLatin1(price)).value_or(0);
    p.stock = stock;
    p.kind = Project::SendingKind;
    p.sendTo = sendTo;
    p.sendSucceeds = succeeds;
    p.smsTemplate = sms;
    return p;
}

} // namespace

void DemoData::seedCatalogue(ServiceData& data)
{
    // The assignment replaces any earlier catalogue. Receiving projects are numbered from 1001 and
    // sending ones from 2001. The dockings and the SMS records below repeat some of these ids as
    // plain text, so a renumbering here must be carried over there.
    data.projects = {
        receiving("1001", QStringLiteral("某网站"), "0.50", 3260),
        // The SMS names its validity before the code: the first run of digits is "5".
        receiving("1002", QStringLiteral("某平台"), "0.60", 1874,
                  QStringLiteral("【某平台】5分钟内有效，验证码{code}。")),
        receiving("1003", QStringLiteral("云朵 网盘"), "0.80", 925,
                  QStringLiteral("【云朵网盘】验证码{code}，用于登录，请勿泄露。")),
        receiving("1004", QStringLiteral("星辰游戏"), "1.00", 512,
                  QStringLiteral("【星辰游戏】您正在注册账号，验证码：{code}，10分钟内有效。")),
        receiving("1005", QStringLiteral("小鹿外卖"), "0.40", 4210),
        receiving("1006", QStringLiteral("青柠打车"), "0.50", 2288),
        receiving("1007", QStringLiteral("橙子视频"), "0.70", 1630),
        receiving("1008", QStringLiteral("蓝鲸读书"), "0.30", 845),
        receiving("1009", QStringLiteral("飞鱼旅行"), "1.20", 377),
        receiving("1010", QStringLiteral("麦田招聘"), "0.90", 1204),
        receiving("1011", QStringLiteral("白鸽邮箱"), "0.35", 2950),
        receiving("1012", QStringLiteral("锦鲤理财"), "1.50", 268),
        receiving("1013", QStringLiteral("熊猫单车"), "0.45", 1777),
        receiving("1014", QStringLiteral("松果社区"), "0.30", 640),
        receiving("1015", QStringLiteral("彩虹直播"), "0.80", 1398),
        receiving("1016", QStringLiteral("番茄 小说"), "0.25", 3011),
        receiving("1017", QStringLiteral("晴天天气"), "0.20", 720),
        receiving("1018", QStringLiteral("石榴健康"), "0.60", 433),
        receiving("1019", QStringLiteral("海豚音乐"), "0.40", 1561),
        receiving("1020", QStringLiteral("灯塔地图"), "0.30", 980),
        receiving("1021", QStringLiteral("南瓜电影"), "0.55", 1145),
        receiving("1022", QStringLiteral("柚子相册"), "0.35", 602),
        receiving("1023", QStringLiteral("竹林论坛"), "0.30", 318),
        receiving("1024", QStringLiteral("极光 短视频"), "0.65", 2475),
        receiving("1025", QStringLiteral("木棉 商城 会员"), "0.75", 866),
        receiving("1026", QStringLiteral("银杏学堂"), "0.50", 527),
        receiving("1027", QStringLiteral("椰子二手"), "0.45", 1933),
        receiving("1028", QStringLiteral("萤火虫社交"), "0.85", 704),
        sending("2001", QStringLiteral("山海银行 解绑"), "1.00", 150,
                {QStringLiteral("10690000123"), QStringLiteral("10690000456")}, true),
        // Its numbers receive an SMS after the take, which asks for a reply.
        sending("2002", QStringLiteral("星河通信营业厅"), "0.80", 96, {QStringLiteral("10086001")}, true,
                QStringLiteral("【星河通信】您正在办理业务变更，验证码{code}，请回复 确认 加验证码 完成办理。")),
        // Its send-to number refuses every SMS: the send result reads "失败".
        sending("2003", QStringLiteral("旧城宽带 退订"), "0.50", 64, {QStringLiteral("10690000789")}, false),
        sending("2004", QStringLiteral("云帆会员注销"), "0.60", 210,
                {QStringLiteral("10690000111"), QStringLiteral("10690000222"), QStringLiteral("10690000333")}, true),
    };
}

// Public dockings go into both the map and the order list, private ones into the map alone. The
// order list is appended to, so a second call on the same data would list the public codes twice
// while the map still held each once.
void DemoData::seedDockings(ServiceData& data)
{
    // Names in both cases, so that the public filter (case counts) and the find (case ignored)
    // differ in the demo; every fifth a sending project.
    const QStringList names{QStringLiteral("某网站"),
                            QStringLiteral("Steam 平台"),
                            QStringLiteral("steam 社区"),
                            QStringLiteral("星辰游戏"),
                            QStringLiteral("山海银行 解绑(发送短信)"),
                            QStringLiteral("小鹿外卖"),
                            QStringLiteral("QQ 音乐"),
                            QStringLiteral("青柠打车"),
                            QStringLiteral("橙子视频"),
                            QStringLiteral("云帆会员注销(发送短信)")};
    // Counting starts at 1 for the codes and project ids; the cycles over names, merchants and
    // days subtract 1 again to start at their first value.
    for (int i = 1; i <= PublicDockingCount; ++i) {
        Docking d;
        // The number is padded with zeros to ten digits, so i = 1 gives GK20260000000001 and the
        // codes sort as text in the order they were made.
        d.code = QStringLiteral("GK2026%1").arg(i, 10, 10, QLatin1Char('0'));
        // With ten names, i = 11 comes back to the first one.
        d.projectName = names[(i - 1) % names.size()];
        // The units run over 1 to 3 and the cents over 00 to 90: i = 1 gives 2.10, i = 3 gives
        // 1.30 and i = 10 gives 2.00. The padding to two digits keeps that last one from reading
        // 2.0. A docking's price stays text, where a project's is in cents.
        d.price = QStringLiteral("%1.%2").arg(1 + i % 3).arg(i % 10 * 10, 2, 10, QLatin1Char('0'));
        // Public dockings use merchants 1 to 7, so 卡商9 below marks the private ones.
        d.merchant = QStringLiteral("卡商%1").arg((i - 1) % 7 + 1);
        d.cards = 100 + i * 17;
        // Days stay within 1 to 28: i = 28 gives day 28 and i = 29 starts again at day 1.
        d.created = QStringLiteral("2026年1月%1日").arg((i - 1) % 28 + 1);
        // i = 1 gives 1001, the first catalogue project; the ids meet the catalogue's receiving
        // projects up to i = 28.
        d.projectId = QString::number(1000 + i);
        d.remark = QStringLiteral("公开");
        d.isPublic = true;
        data.publicDockingOrder.push_back(d.code);
        data.dockings[d.code] = d;
    }
    // Does not touch isPublic or the order list, so a private docking can be reached by its code
    // in the map but not by walking the public list.
    const auto privateDocking = [&](const QString& code, const QString& name, const char* price) {
        Docking d;
        d.code = code;
        d.projectName = name;
        d.price = QString::fromLatin1(price);
        d.merchant = QStringLiteral("卡商9");
        d.cards = 500;
        d.created = QStringLiteral("2026年2月1日");
        d.projectId = QStringLiteral("1001");
        d.remark = QStringLiteral("专属");
        data.dockings[d.code] = d;
    };
    privateDocking(PrivateDockingCode, QStringLiteral("某网站 专属"), "0.40");
    // Nothing in the docking itself says it is paused; that state is set with the demo user's
    // joining in seedRecords.
    privateDocking(PausedDockingCode, QStringLiteral("某平台 专属"), "0.50");
}

// Needs at least one public docking, since it takes the front of that list, and front on an empty
// list is undefined.
void DemoData::seedRecords(ServiceData& data)
{
    // A joining pairs a docking code with a state of its own, so the demo user starts with one
    // paused docking and one normal one, the first public code.
    data.joinedDockings[DemoUser] = {{PausedDockingCode, Docking::Paused},
                                     {data.publicDockingOrder.front(), Docking::Normal}};
    data.referralExplanation = QStringLiteral("邀请好友注册并使用，好友每次消费您可获得分成奖励，奖励可提现到支付宝。");

    // The fresh AccountRecords empties whatever the user had, so the appends below do not pile up
    // on a second call. The reference then writes straight into the map's entry.
    AccountRecords& r = data.records[DemoUser] = AccountRecords();
    r.level = QStringLiteral("2");
    r.invited = 3;
    // Set by hand and not summed from the rewards below, which come to 6.60, so changing a reward
    // line does not move it.
    r.totalReward = QStringLiteral("18.60");
    const QStringList phones{QStringLiteral("13800001111"), QStringLiteral("13900002222"),
                             QStringLiteral("15000003333")};
    // Twelve messages, four to an hour from 9 o'clock. The minutes are i * 5 and reach 55 at most,
    // so no hour overflows: i = 5 gives 10时25分 with code 123655, and i = 11 gives 11时55分 with code
    // 128041. The order number needs LL because it does not fit in 32 bits.
    for (int i = 0; i < 12; ++i)
        r.sms.append(QStringList{QString::number(26041400001LL + i), QStringLiteral("1001"), QStringLiteral("某网站"),
                                 phones[i % phones.size()], QStringLiteral("0.50"),
                                 QStringLiteral("2026年4月14日%1时%2分").arg(9 + i / 4).arg(i * 5),
                                 QStringLiteral("【某网站】您的验证码是%1，5分钟内有效。").arg(120000 + i * 731)}
                         .join(QStringLiteral("#c-")));
    // One paid out and one still in progress, so both states appear in the list. The fields are
    // split at "|", so none of them may hold that character.
    r.withdrawals = {QStringLiteral("张三|demo@example.com|10.00|2026年3月2日10时|已打款|1"),
                     QStringLiteral("张三|demo@example.com|5.00|2026年3月20日15时30分|处理中|2")};
    r.recharges = {QStringLiteral("KM2026A0001,50.00,1,2026年1月5日,充值成功"),
                   QStringLiteral("KM2026A0002,100.00,1,2026年2月8日,充值成功"),
                   QStringLiteral("ZFB202603150001,20.00,2,2026年3月15日,充值成功")};
    r.rewards = {QStringLiteral("friend001#c-好友消费分成#c-1.20#c-2026年3月1日"),
                 QStringLiteral("friend002#c-好友注册奖励#c-5.00#c-2026年3月9日"),
                 QStringLiteral("friend003#c-好友消费分成#c-0.40#c-2026年4月2日")};
    // The port is the key under which channelSms keeps the lines, and the name is only shown text
    // within them.
    const std::pair<int, const char*> channels[] = {{18906, "通道2"}, {18902, "通道3"}, {18903, "通道4"},
                                                    {18905, "通道5"}, {18907, "通道6"}, {19001, "国外号"}};
    // The last two digits of the port go into the phone number, which keeps the channels' numbers
    // apart: port 18906 with i = 1 gives 17000000601, eleven digits, and code 300907. Without the
    // zero padding, port 19001 would give a shorter number than the others.
    for (const auto& [port, name] : channels)
        for (int i = 1; i <= 3; ++i)
            r.channelSms[port].append(QStringLiteral("%1 | 1700000%2%3 | 【某网站】验证码%4 | 2026年4月%5日")
                                          .arg(QString::fromUtf8(name))
                                          .arg(port % 100, 2, 10, QLatin1Char('0'))
                                          .arg(i, 2, 10, QLatin1Char('0'))
                                          .arg(300000 + port % 1000 + i)
                                          .arg(10 + i));
}

void DemoData::seedChannels(ChannelData& channels)
{
    // The first two entries hold the awkward cases: a name with double quotes and a blank in it,
    // and a price whose own quotes are part of the string. The third has a blank in its name and a
    // bare number as price.
    channels.projects = {
        {ChannelProjectId, QStringLiteral("\"快手\" 极速版"), QStringLiteral("0.80"),
         QStringLiteral("【快手】验证码351208，用于登录，5分钟内有效。")},
        {QStringLiteral("5002"), QStringLiteral("抖音"), QStringLiteral("\"1.20\""),
         QStringLiteral("【抖音】验证码667190，请勿泄露。")},
        {QStringLiteral("5003"), QStringLiteral("淘宝 特价版"), QStringLiteral("0.60"),
         QStringLiteral("【淘宝】您的验证码为420613。")},
    };
    channels.exclusiveKeywordProjects = {
        {QStringLiteral("6001"), QStringLiteral("快手专区"), QStringLiteral("0.90"),
         QStringLiteral("【快手】验证码880012。")},
        {QStringLiteral("6002"), QStringLiteral("快手商家版"), QStringLiteral("1.10"),
         QStringLiteral("【快手】验证码880034。")},
    };
    // The second value names an entry of exclusiveKeywordProjects: 6001 owns two of these and 6002
    // one. An owner id that is not in that list would leave its project without a parent.
    channels.exclusiveProjects = {
        {ExclusiveProjectId, QStringLiteral("6001"), QStringLiteral("快手专属A"), QStringLiteral("10086")},
        {QStringLiteral("7002"), QStringLiteral("6001"), QStringLiteral("快手专属B"), QStringLiteral("10010")},
        {QStringLiteral("7003"), QStringLiteral("6002"), QStringLiteral("快手商家专属"), QStringLiteral("10000")},
    };
    // Here the owners come from projects instead. 5003 owns none, which gives the case of a
    // project with nothing shared under it.
    channels.sharedProjects = {
        {QStringLiteral("8001"), ChannelProjectId, QStringLiteral("快手共享A"), QStringLiteral("20001")},
        {QStringLiteral("8002"), ChannelProjectId, QStringLiteral("快手共享B"), QStringLiteral("20002")},
        {QStringLiteral("8003"), QStringLiteral("5002"), QStringLiteral("抖音共享"), QStringLiteral("20003")},
    };
    // The last value counts the prefix too, so 447700 with 12 leaves six digits to fill, 1202555
    // with 11 leaves four, and 139 with 11 leaves eight. It must stay above the prefix's length
    // for numbers to differ.
    channels.cardTypes = {
        {19001,
         {{QStringLiteral("英国号"), QStringLiteral("447700"), 12},
          {QStringLiteral("波兰号"), QStringLiteral("48500"), 11},
          {QStringLiteral("美国号"), QStringLiteral("1202555"), 11},
          {QStringLiteral("德国号"), QStringLiteral("4915100"), 13}}},
        {18905,
         {{QStringLiteral("移动"), QStringLiteral("139"), 11},
          {QStringLiteral("联通"), QStringLiteral("186"), 11},
          {QStringLiteral("电信"), QStringLiteral("189"), 11}}},
    };
    // Port 18905 has no entry, so its list begins with a card type.
    channels.cardTypePrompts = {{19001, RentalData::CountryPrompt}};
    channels.notices = {
        {QStringLiteral("/xm_td2/"), QStringLiteral("通道2公告：号码充足，5分钟内未收到短信请更换号码。")},
        {QStringLiteral("/xm_td3/"), QStringLiteral("通道3公告：按短信关键字取码。")},
        {QStringLiteral("/xm_td4/"), QStringLiteral("通道4公告：支持普通项目与专属项目。")},
        {QStringLiteral("/xm_td6/"), QStringLiteral("通道6公告：可按运营商、号段和地区取号。")},
        {QStringLiteral("/xm_td5/"), QStringLiteral("国内号公告：填写短信关键字后取号。")},
        {QStringLiteral("/xm_gwh/"), QStringLiteral("国外号公告：号码带国家区号，注册时请去掉区号。")},
    };
}

void DemoData::seedTexts(SiteContent& site)
{
    // Follows the build's client version, so a client of the same build finds its own version
    // announced and not a newer one.
    site.announcedVersion = QString::fromLatin1(buildconfig::clientVersion);
    site.mainNotice = QStringLiteral("通道1公告：欢迎使用岚雀接码！取号后3分钟内未收到短信将自动停止，"
                                     "请及时释放不用的号码，短信到达后才扣费。");
    site.signInNotice = QStringLiteral("欢迎使用岚雀接码！</br>新用户请先充值再取号，短信到达后才扣费。"
                                       "</br>如有问题请联系在线客服。");
    site.serviceQq = QStringLiteral("800012345");
    // Lines end in CR LF here, whereas signInNotice marks its breaks within the text.
    site.apiText = QStringLiteral(
        "岚雀接码 开发者接口说明\r\n"
        "\r\n"
        "所有接口均为 GET 请求，返回 GBK 文本，字段之间以 | 分隔。\r\n"
        "\r\n"
        "1. 取号：/yh_qh/username=用户名&password=密码&id=项目ID&operator=&region=&card=&loop=1&filter=\r\n"
        "   成功返回 1|订单号|手机号码，失败返回 0|原因\r\n"
        "2. 取码：/yh_qm/username=用户名&password=密码&order=订单号\r\n"
        "   短信到达返回 1|订单号|短信内容，否则返回等待提示\r\n"
        "3. 释放：/yh_sf/username=用户名&password=密码&id=项目ID&phone=手机号码\r\n"
        "4. 拉黑：/yh_lh/username=用户名&password=密码&id=项目ID&phone=手机号码\r\n"
        "5. 余额：/yh_gx/username=用户名&password=密码\r\n"
        "   返回 余额|可提现余额\r\n");
}

void DemoData::seedPayments(Payments& payments)
{
    payments.payeeName = PayeeName;
    payments.payeeAccount = PayeeAccount;
    // Amounts are in cents: CardKey10 carries 1000, which is 10.00, and the transfer below carries
    // 2000, which is 20.00. Assigning the whole table puts all three keys back to their first
    // state on a new seeding.
    payments.cardKeys = {{CardKey10, {1000, false}}, {CardKey50, {5000, false}}, {CardKey100, {10000, false}}};
    payments.transfers = {{TransferNumber, 2000}};
}

void DemoData::seedAccounts(ServiceData& data)
{
    Account demo;
    demo.userName = DemoUser;
    demo.password = DemoPassword;
    // 100.00 in cents, with 12.50 of withdrawable balance kept as a separate amount.
    demo.balanceCents = 10000;
    demo.withdrawableCents = 1250;
    demo.securityQuestion = QStringLiteral("你喜欢的颜色？");
    demo.securityAnswer = QStringLiteral("蓝色");
    demo.contactQq = QStringLiteral("123456789");
    demo.realName = QStringLiteral("张三");
    demo.alipayAccount = QStringLiteral("demo@example.com");
    // The account is stored under its own userName, so the name must be set before this line or
    // the entry lands under an empty key.
    data.accounts[demo.userName] = demo;

    Account merchant;
    merchant.userName = MerchantUser;
    merchant.password = MerchantPassword;
    merchant.balanceCents = 50000;
    merchant.securityQuestion = QStringLiteral("你的梦想是什么？");
    merchant.securityAnswer = QStringLiteral("开店");
    merchant.contactQq = QStringLiteral("987654321");
    merchant.realName = QStringLiteral("李四");
    merchant.alipayAccount = QStringLiteral("merchant@example.com");
    // Replaces the default NormalType. The withdrawable balance is not set for this account and
    // stays 0.
    merchant.accountType = Account::MerchantType;
    data.accounts[merchant.userName] = merchant;
}

void DemoData::seedRentalOffer(RentalData& rental)
{
    rental.notice = QStringLiteral("国外号租用公告：租用期内号码归您独享，可反复接收短信；到期后请及时续费，"
                                   "过期号码将被回收。");
    // The names are the same four as the card types of port 19001, and seedRentedNumbers repeats
    // two of them, so a renamed country has to change in all three places.
    rental.countries = {{QStringLiteral("英国号"), QStringLiteral("44"), 10},
                        {QStringLiteral("波兰号"), QStringLiteral("48"), 9},
                        {QStringLiteral("美国号"), QStringLiteral("1"), 10},
                        {QStringLiteral("德国号"), QStringLiteral("49"), 10}};
    // Each entry is a name, its days and its price in cents: 一个月 is 30 days for 5000, or 50.00.
    // The seeded order below repeats that name and price by hand.
    rental.durations = {
        {QStringLiteral("一周"), 7, 1500}, {QStringLiteral("一个月"), 30, 5000}, {QStringLiteral("三个月"), 90, 13500}};
}

void DemoData::seedRentedNumbers(RentalData& rental)
{
    // The clock is read once, so the dates below keep exact distances from each other. Being
    // relative, they leave one number running and one expired whatever day the demo starts.
    const QDateTime now = QDateTime::currentDateTime();
    RentedNumber running;
    running.user = DemoUser;
    running.country = QStringLiteral("英国号");
    running.number = DemoRentedNumber;
    running.expiry = now.addDays(20);
    // The first message is an hour old, and the second is dated 30 seconds after the seeding, so
    // it still lies ahead when the demo begins.
    running.sms = {{QStringLiteral("[Lanmail] Your login code is 482913."), now.addSecs(-3600)},
                   {QStringLiteral("[Lanmail] Your login code is 730154."), now.addSecs(30)}};
    RentedNumber expired;
    expired.user = DemoUser;
    expired.country = QStringLiteral("波兰号");
    expired.number = DemoExpiredNumber;
    expired.expiry = now.addDays(-3);
    // Five days ago is two days before this number's expiry, so the message falls within its
    // rental.
    expired.sms = {{QStringLiteral("Kod weryfikacyjny: 551208"), now.addDays(-5)}};
    rental.numbers = {running, expired};
    RentalOrder order;
    order.id = QStringLiteral("ZY5026041400001");
    order.user = DemoUser;
    order.country = running.country;
    order.duration = QStringLiteral("一个月");
    order.count = 1;
    // One number for one month at 5000 cents; a changed count or duration needs this amount
    // changed with it.
    order.amountCents = 5000;
    // Placed 10 days ago with the running number's expiry 20 days ahead, which together make the
    // 30 days of 一个月.
    order.placed = now.addDays(-10);
    // A minute after the order was placed, and so already in the past when the demo starts.
    order.reviewedAt = order.placed.addSecs(60);
    rental.orders = {order};
}

} // namespace lanque::service
