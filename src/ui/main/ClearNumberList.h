#pragma once
#include "core/service/ServiceCalls.h"

#include <QString>

namespace lanque {

class NumberListView;

// The pause after each release or blacklist request of clearNumberList.
constexpr int ClearRequestPauseMs = 200;

// The end of one number: calls::release or calls::blacklist.
using EndCall = ServiceCall (*)(const QString& projectId, const QString& number);

// Ends every number of the list: shows "正在释放当前列表手机号码中请稍候.." over the list, sends
// `endCall` (release or blacklist) for each listed number with its project id,
// pausing after each, then deletes all rows and empties the progress text. Replies are not read:
// the rows go whatever the service answered.
//
// Runs on the window thread (the takes and the list-wide buttons) or on the take worker. The
// numbers are read in one go at the start, so a row that another hand deletes meanwhile cannot
// shift a later number out of the walk. Returns false when the list went away (window thread) or
// the worker was asked to stop before the end.
bool clearNumberList(NumberListView* list, EndCall endCall);

} // namespace lanque
