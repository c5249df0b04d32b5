/*
 * Checks that the Chinese date-time text survives writing and reading back, that other texts parse
 * to an invalid QDateTime, and that the speed-up shortens waits while quickening the clock. The
 * speed-up factor is state shared by the whole process, so its test ends by setting it back to 1.
 */
#include "core/text/DateTimeText.h"
#include "core/Timing.h"

#include <gtest/gtest.h>

using namespace lanque;

TEST(DateTimeText, DropsTrailingZeroPartsAndLeadingZeros)
{
    struct Case {
        QDateTime when;
        QString text;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)), QStringLiteral("2026年3月5日14时7分9秒")},
        {QDateTime(QDate(2026, 3, 5), QTime(14, 7, 0)), QStringLiteral("2026年3月5日14时7分")},
        {QDateTime(QDate(2026, 3, 5), QTime(14, 0, 0)), QStringLiteral("2026年3月5日14时")},
        {QDateTime(QDate(2026, 3, 5), QTime(0, 0, 0)), QStringLiteral("2026年3月5日")},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0, 5)), QStringLiteral("2026年12月31日0时0分5秒")},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 10, 0)), QStringLiteral("2026年12月31日0时10分")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateTimeText(c.when), c.text);
        EXPECT_EQ(parseDateTimeText(c.text), c.when) << c.text.toStdString();
    }
}

TEST(DateTimeText, RejectsOtherTexts)
{
    // Month 13 and hour 25 are refused rather than rolled over into the next year or day.
    for (const char16_t* t : {u"", u"读取中", u"2026年13月5日", u"2026年3月5日25时", u"2026-03-05 14:07:09"})
        EXPECT_FALSE(parseDateTimeText(QString::fromUtf16(t)).isValid());
}

TEST(Timing, SpeedUpShrinksWaitsAndRunsTheClockFaster)
{
    EXPECT_EQ(timing::scaled(400), 400);
    timing::setSpeedUp(100);
    EXPECT_EQ(timing::scaled(5000), 50);
    // Dividing 1 by 100 would give 0; the wait stays at 1 instead.
    EXPECT_EQ(timing::scaled(1), 1);
    const QDateTime before = timing::now();
    const QDateTime realBefore = QDateTime::currentDateTime();
    // Spins for 50 real milliseconds, about 5000 on the quickened clock; the bound of 4000 leaves
    // slack.
    while (realBefore.msecsTo(QDateTime::currentDateTime()) < 50) {
    }
    EXPECT_GE(before.msecsTo(timing::now()), 4000);
    timing::setSpeedUp(1);
    EXPECT_EQ(timing::scaled(400), 400);
}
