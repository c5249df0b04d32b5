/*
 * Gives client windows their common setup and creates named buttons.
 */
#include "ui/common/ClientWindow.h"

#include "platform/Controls.h"

#include <QDialog>
#include <QPushButton>
#include <QWidget>

namespace lanque {

void setUpWindow(QWidget* window, const QString& title, int width, int height)
{
    // Closing destroys the object, so the window must be created with new, and a pointer kept to
    // it needs to be a QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(title);
    window->setWindowTitle(title);
    window->resize(width, height);
}

void prepareModalWindow(QDialog* window, const QString& title, QSize size)
{
    setUpWindow(window, title, size.width(), size.height());
    window->setModal(true);
}

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& text)
{
    return platform::named(new QPushButton(text, parent), name);
}

} // namespace lanque
