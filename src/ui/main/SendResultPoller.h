#pragma once
// The send-result poller lives in the number engine; the send page is one of its users.
#include "engine/SendResultPoller.h"
