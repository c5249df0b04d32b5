#pragma once
#include "core/service/ServiceCalls.h"

#include <QString>
#include <QStringList>

namespace lanque::channelChoice {

// The items of the take page's channel chooser: "默认" (the main channel, the main window
// itself) and the alternative channels.
const QStringList& channelItems();

// The title of the window an item opens; "" for "默认" and for any other text.
QString windowTitle(const QString& item);

// The items of the records-channel chooser of the SMS records page.
const QStringList& recordsChannelItems();

// The server whose "/cxjl/" answers the SMS records of an alternative channel of that chooser;
// null for "通道1" (its records come from "/yh_mx/") and for any other text.
ServerAddress recordsChannelServer(const QString& item);

} // namespace lanque::channelChoice
