/*
 * Tests number rental and project applications over HTTP: renting, listing, reading SMS, renewing
 * and applying. Replies are lists of records, which `records` cuts into fields so that tests can
 * address a row and a column. Rows count from 0 but fields from 1. The demo account already holds
 * rentals, so new entries are looked for after the existing ones.
 */
#include "ServiceFixture.h"

#include "service/Money.h"

using namespace lanque;
using namespace lanque::service;

namespace {
constexpr int Rental = 19001;
const QString RecordEnd = QStringLiteral("<br/>");

// The records of a list reply, split into fields.
QList<Fields> records(const QString& reply)
{
    QList<Fields> found;
    // Each record ends with the mark, so a split can leave an empty last piece; counted as a
    // record, it would upset the size checks.
    for (const QString& piece : splitRecords(reply, RecordEnd))
        if (!piece.isEmpty())
            found.append(Fields(piece));
    return found;
}
} // namespace

class Rentals : public ServiceFixture {
  protected:
    // The count is a string so that tests can also send something like "1a".
    QString rent(const QString& country, const QString& duration, const QString& count)
    {
        return text(Rental, QStringLiteral("/qdzyhm/"),
                    {{QStringLiteral("zyname"), country},
                     {QStringLiteral("yfname"), duration},
                     {QStringLiteral("number"), count}});
    }
    // Moves the review and SMS times of all present orders and numbers into the past, so the next
    // request finds them due without waiting. Anything rented afterwards is not affected, so call
    // it after the rent. The changes are made inside `locked`, because the service works on the
    // same data.
    void passReviewsAndSms()
    {
        const QDateTime past = QDateTime::currentDateTime().addSecs(-1);
        service.state().locked([&](ServiceData& data) {
            for (RentalOrder& order : data.rental.orders)
                order.reviewedAt = past;
            for (RentedNumber& rented : data.rental.numbers)
                for (RentalSms& sms : rented.sms)
                    sms.arrivesAt = past;
        });
    }
};

TEST_F(Rentals, ARentChargesListsTheNumbersAndItsOrderLeavesReview)
{
    // Read before the refused rents as well, so the difference checked below also shows that they
    // cost nothing.
    const qint64 before = service.state().account(DemoData::DemoUser)->balanceCents;
    EXPECT_EQ(rent(QStringLiteral("英国号"), QStringLiteral("一周"), QStringLiteral("11")),
              QStringLiteral("单次最多租用10个号码"));
    EXPECT_EQ(rent(QStringLiteral("英国号"), QStringLiteral("一周"), QStringLiteral("1a")),
              QStringLiteral("租用数量错误"));
    EXPECT_EQ(rent(RentalData::CountryPrompt, QStringLiteral("一周"), QStringLiteral("1")),
              QStringLiteral("请选择正确的国家"));
    ASSERT_TRUE(rent(QStringLiteral("英国号"), QStringLiteral("一周"), QStringLiteral("2"))
                    .startsWith(QStringLiteral("租用成功")));
    // Two numbers for one week cost 3000 cents, 1500 each.
    EXPECT_EQ(service.state().account(DemoData::DemoUser)->balanceCents, before - 3000);

    const QList<Fields> numbers = records(text(Rental, QStringLiteral("/zyhm/")));
    // Two numbers were there before and two are new, so the first new one is at index 2.
    ASSERT_EQ(numbers.size(), 4);
    const QString fresh = numbers.at(2).at(3);
    EXPECT_TRUE(fresh.startsWith(QStringLiteral("44"))) << fresh.toStdString();
    EXPECT_NE(numbers.at(2).at(4), QStringLiteral("已到期"));

    const RequestKeys ofFresh{{QStringLiteral("numer"), fresh}};
    // Rented, but no SMS has arrived yet, so the reply holds no record.
    EXPECT_FALSE(text(Rental, QStringLiteral("/syzyhm/"), ofFresh).contains(RecordEnd));
    const QList<Fields> orders = records(text(Rental, QStringLiteral("/cxsqjl/")));
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders.at(1).at(8), QStringLiteral("审核中"));

    passReviewsAndSms();
    // Index 1 is the new order, as one order existed before; its review time has now passed.
    EXPECT_EQ(records(text(Rental, QStringLiteral("/cxsqjl/"))).at(1).at(8), QStringLiteral("已开通"));
    const QList<Fields> sms = records(text(Rental, QStringLiteral("/syzyhm/"), ofFresh));
    ASSERT_EQ(sms.size(), 1);
    EXPECT_EQ(sms.first().at(2), fresh);
    // The SMS records hold every number's SMS, the expired number's too.
    EXPECT_EQ(records(text(Rental, QStringLiteral("/cxdxjl/"))).size(), 5);
}

TEST_F(Rentals, ARenewalMovesTheExpiryOfAnExpiredNumberAndIsRecorded)
{
    const RequestKeys renewal{{QStringLiteral("numer"), DemoData::DemoExpiredNumber},
                              {QStringLiteral("yfname"), QStringLiteral("一个月")}};
    // An expired number gives no SMS until it is renewed.
    EXPECT_EQ(text(Rental, QStringLiteral("/syzyhm/"), {{QStringLiteral("numer"), DemoData::DemoExpiredNumber}}),
              QStringLiteral("号码已到期，请续费后再获取短信"));
    EXPECT_TRUE(text(Rental, QStringLiteral("/xfzyhm/"), renewal).startsWith(QStringLiteral("续费成功")));
    const QList<Fields> numbers = records(text(Rental, QStringLiteral("/zyhm/")));
    // Still two numbers: the renewal changes the existing entry and adds no new one.
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_NE(numbers.at(1).at(4), QStringLiteral("已到期"));
    const QList<Fields> renewals = records(text(Rental, QStringLiteral("/cxzdxfjl/")));
    ASSERT_EQ(renewals.size(), 1);
    EXPECT_EQ(renewals.first().at(5), DemoData::DemoExpiredNumber);
    // A number the account has not rented cannot be renewed.
    EXPECT_EQ(
        text(Rental, QStringLiteral("/xfzyhm/"),
             {{QStringLiteral("numer"), QStringLiteral("440000")}, {QStringLiteral("yfname"), QStringLiteral("一周")}}),
        QStringLiteral("号码不存在"));
}

TEST_F(Rentals, AProjectApplicationGoesToReviewOnce)
{
    // Only the name varies between the calls, so the different replies come from the name and not
    // from the sample SMS.
    const auto apply = [this](const QString& name) {
        return text(83, QStringLiteral("/sq_dx/"),
                    {{QStringLiteral("m"), name},
                     {QStringLiteral("dx"), QStringLiteral("【火山】验证码：545503")},
                     {QStringLiteral("l"), QStringLiteral("1")}});
    };
    EXPECT_EQ(apply(QStringLiteral("火山")), QStringLiteral("审核中"));
    EXPECT_EQ(apply(QStringLiteral("火山")), QStringLiteral("该项目已提交申请</br>正在审核中，请耐心等待"));
    // This name already belongs to a project, which is reported differently from an application
    // still in review.
    EXPECT_TRUE(apply(QStringLiteral("某网站")).startsWith(QStringLiteral("该项目已存在</br>")));
}
