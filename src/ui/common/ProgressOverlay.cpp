/*
 * Runs a bar over a page on a timer, not on measured progress: create() leaves it hidden, show()
 * resets and raises it, animate() steps it up.
 */
#include "ui/common/ProgressOverlay.h"

#include "platform/Awaits.h"
#include "platform/Controls.h"

#include <QPointer>
#include <QProgressBar>

namespace lanque::progressOverlay {

QProgressBar* create(QWidget* page, const QString& name)
{
    auto* bar = platform::named(new QProgressBar(page), name);
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setGeometry(204, 148, 591, 16);
    bar->hide();
    return bar;
}

void show(QProgressBar* bar)
{
    bar->setValue(0);
    bar->show();
    bar->raise();
}

QCoro::Task<bool> animate(QWidget* page, QProgressBar* bar)
{
    const platform::Lifeline line = platform::lifeline(page);
    for (int value = Step; value <= 100; value += Step) {
        bar->setValue(value);
        const bool paused = co_await platform::pause(line, StepPauseMs);
        // A pause cut short means the page's lifeline has ended, so the bar is not touched again.
        if (!paused)
            co_return false;
    }
    co_return true;
}

} // namespace lanque::progressOverlay
