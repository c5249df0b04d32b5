/*
 * Drives the take page through its own controls; open() must succeed first, because the waits
 * reach the page through the window it stores.
 */
#include "TakePageTestBase.h"

#include "ui/numbers/CodePoller.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace lanque::test {

bool TakePageTestBase::open()
{
    window = openActivatedMainWindow();
    if (!window)
        return false;
    QComboBox* projects = page()->projectList();
    projects->clear();
    projects->addItem(QStringLiteral("[1001]某网站 - {价格}：0.50"));
    projects->setCurrentIndex(0);
    // Cleared last, so messages recorded while the window opened don't count towards the test.
    messages->clear();
    return true;
}

bool TakePageTestBase::takeOne(int deadlineMs)
{
    startTake(1);
    return waitTakeEnded(deadlineMs);
}

void TakePageTestBase::startTake(int count)
{
    edit("编辑框_取号_获取数量")->setText(QString::number(count));
    click("按钮_取号_获取号码");
}

bool TakePageTestBase::waitTakeEnded(int deadlineMs)
{
    return QTest::qWaitFor(
        [this] {
            // The worker's end alone is not enough: a following take needs the button enabled to
            // click it.
            return !page()->takeWorkerRunning() &&
                   findControl<QPushButton>(window, QStringLiteral("按钮_取号_获取号码"))->isEnabled();
        },
        deadlineMs);
}

bool TakePageTestBase::waitPollPasses(int count, int deadlineMs)
{
    // The target is relative to the passes so far: at 7 with `count` 2, the wait ends at 9.
    const int until = page()->codePoller()->passes() + count;
    return QTest::qWaitFor([&] { return page()->codePoller()->passes() >= until; }, deadlineMs);
}

} // namespace lanque::test
