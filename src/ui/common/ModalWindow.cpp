/*
 * Makes a dialog modal, names it by its title and has it deleted on close.
 */
#include "ui/common/ModalWindow.h"

#include <QDialog>

namespace lanque {

void prepareModalWindow(QDialog* window, const QString& title, QSize size)
{
    window->setWindowTitle(title);
    window->setObjectName(title);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(true);
    window->resize(size);
}

} // namespace lanque
