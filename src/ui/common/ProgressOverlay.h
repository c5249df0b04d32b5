#pragma once
#include "platform/base/Async.h"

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

// Steps the bar with its pauses; false when the page went away (or its window was closed)
// meanwhile.
QCoro::Task<bool> animate(QWidget* page, QProgressBar* bar);

} // namespace lanque::progressOverlay
