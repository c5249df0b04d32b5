#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace lanque {

// The project items of a channel's JSON search reply: "[" id "]《" name "》 - {价格}：" price for
// each element of "list", with the double quotes removed from id and name and the price as its
// JSON text (a number bare, a text with its quotes). With `withPrice` false the item ends after
// "》 ". Nothing when the reply does not parse; an empty list when it parses without a "list".
std::optional<QStringList> channelSearchItems(const QString& reply, bool withPrice = true);

} // namespace lanque
