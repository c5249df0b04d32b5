#pragma once
#include <QSize>
#include <QString>

class QDialog;

namespace lanque {

// A window opened modal over its owner and destroyed when closed: known by its title (also its
// name), at its design size.
void prepareModalWindow(QDialog* window, const QString& title, QSize size);

} // namespace lanque
