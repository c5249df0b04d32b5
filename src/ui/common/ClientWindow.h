#pragma once
#include <QSize>
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

namespace lanque {

// Sets a window of the client up: known by its title (its object name too, which the tests find
// it by), at its size, deleted once closed.
void setUpWindow(QWidget* window, const QString& title, int width, int height);
// The same for a dialog opened modal over its owner.
void prepareModalWindow(QDialog* window, const QString& title, QSize size);

// A push button known by its control name.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& text);

} // namespace lanque
