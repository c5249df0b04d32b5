#pragma once
#include <QString>

class QProgressBar;
class QWidget;

namespace lanque::progressOverlay {

// The loading indicator of a list page: a bar over the list, hidden when idle, that a load steps
// to 20, 40, 60, 80 and 100 with a pause after each step before it sends its request.
constexpr int Step = 20;
constexpr int StepPauseMs = 100;

QProgressBar* create(QWidget* page, const QString& name);

// Shows the bar over the page's controls.
void show(QProgressBar* bar);

// Steps the bar with its pauses, on the window thread; false when the page went away meanwhile.
bool animate(QWidget* page, QProgressBar* bar);

// The same from a worker: each step handed to the window thread, each pause the worker's own.
// False when the worker is stopping.
bool animateFromWorker(QWidget* page, QProgressBar* bar);

} // namespace lanque::progressOverlay
