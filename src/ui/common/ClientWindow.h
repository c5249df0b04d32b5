#pragma once
#include <QString>

class QPushButton;
class QWidget;

namespace lanque {

// Sets a window of the client up: known by its title (its object name too, which the tests find
// it by), at its size, deleted once closed.
void setUpWindow(QWidget* window, const QString& title, int width, int height);

// A push button known by its control name.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& text);

} // namespace lanque
