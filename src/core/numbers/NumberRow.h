#pragma once
#include "core/numbers/NumberRows.h"

#include <QString>

namespace lanque {

// One number the client holds, as a list of taken numbers shows it. Rows are told apart by their
// order and number together: a re-use gives a row a new order, so an answer meant for the old
// order never lands on it.
struct NumberRow {
    QString index;     // "序号": the rows before it plus one, when it was added
    QString order;     // "订单"
    QString number;    // "手机号码"
    QString region;    // "归属地": "" until looked up
    QString code;      // "验证码"
    QString state;     // "状态": "", rowState::Reading, Waiting, Arrived or Stopped
    QString sms;       // "短信内容", whole
    QString takenAt;   // hidden: the time of taking, as the client's date-time text
    QString projectId; // hidden: the project the number was taken for

    // Whether the number still waits for its code: neither arrived nor given up.
    bool waitsForCode() const;
    bool holds(const QString& anOrder, const QString& aNumber) const { return order == anOrder && number == aNumber; }
    // The text of a column of numberColumn; "" outside them.
    QString cell(int column) const;
};

} // namespace lanque
