#pragma once
#include "core/service/ServiceCalls.h"
#include "engine/NumberTake.h"

#include <QCoro/QCoroTask>
#include <QObject>

class QWidget;

namespace lanque {

class NumberRowModel;

// clearNumberList: ends every held number. Shows "正在释放当前列表手机号码中请稍候.." (through
// progressTextChanged), sends `endCall` for each row with its project id, pausing after each,
// then removes all rows and empties the progress text. Replies are not read: the rows go whatever
// the service answered.
//
// Awaited by the takes and the list-wide buttons, bound to the page. The rows are read in one go
// at the start, so a row that another hand deletes meanwhile cannot shift a later number out of
// the walk. While it runs, isRunning() says so: the row menu leaves the rows alone then.
class ListRelease : public QObject {
    Q_OBJECT
  public:
    static constexpr int RequestPauseMs = 200;
    static inline const QString ProgressText = QStringLiteral("正在释放当前列表手机号码中请稍候..");

    // The rows outlive this object (both belong to `page`).
    ListRelease(NumberRowModel* rows, QWidget* page);

    // False when the page went (or its window was closed) meanwhile: the caller then returns at
    // once, touching nothing.
    QCoro::Task<bool> run(EndCall endCall);
    bool isRunning() const { return m_running > 0; }

  Q_SIGNALS:
    void progressTextChanged(const QString& text);

  private:
    NumberRowModel* m_rows;
    QWidget* m_page;
    int m_running = 0;
};

} // namespace lanque
