/*
 * Checks how a search reply in JSON becomes display lines, and how a reply without results differs
 * from one that cannot be read.
 */
#include "data/ChannelSearch.h"

#include <gtest/gtest.h>

using namespace lanque;

TEST(ChannelSearch, ItemsLoseTheQuotesOfIdAndNameAndKeepThePriceAsJson)
{
    const auto items = channelSearchItems(
        QStringLiteral(R"({"list":[{"project_id":"5001","project_name":"\"快手\" 极速版","price":0.8},)"
                       R"({"project_id":5002,"project_name":"抖音","price":"1.20"}]})"));
    ASSERT_TRUE(items);
    // A numeric or a quoted id gives the same form, but the price stays as JSON, so "1.20" keeps
    // its quotes.
    EXPECT_EQ(*items, (QStringList{QStringLiteral("[5001]《快手 极速版》 - {价格}：0.8"),
                                   QStringLiteral("[5002]《抖音》 - {价格}：\"1.20\"")}));
    // Passing false leaves out the price part; the blank after the name remains.
    const auto bare = channelSearchItems(QStringLiteral(R"({"list":[{"project_id":"1","project_name":"a"}]})"), false);
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, QStringList{QStringLiteral("[1]《a》 ")});
}

TEST(ChannelSearch, AReplyWithoutListGivesNoItemsAndOneThatDoesNotParseNothing)
{
    // Valid JSON without "list" gives an empty list, unparsable text no value at all.
    const auto none = channelSearchItems(QStringLiteral(R"({"code":1,"msg":"x"})"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(channelSearchItems(QStringLiteral("服务器繁忙")));
    EXPECT_FALSE(channelSearchItems(QString()));
}
