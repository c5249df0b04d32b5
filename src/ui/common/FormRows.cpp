/*
 * Lays a form out from top to bottom in a two-column grid installed on the owner. m_row is the
 * next free grid row: each caption row, wide widget or button row takes it and moves it on, so the
 * order of calls is the order on screen.
 */
#include "ui/common/FormRows.h"

#include "platform/Controls.h"
#include "ui/common/ClientWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace lanque {

FormRows::FormRows(QWidget* owner) : m_owner(owner), m_grid(new QGridLayout(owner))
{
    m_grid->setColumnStretch(1, 1);
}

void FormRows::addRow(const QString& captionName, const QString& caption, QWidget* control)
{
    m_grid->addWidget(platform::caption(m_owner, captionName, caption, control), m_row, 0);
    m_grid->addWidget(control, m_row, 1);
    ++m_row;
}

QLineEdit* FormRows::addEdit(const QString& captionName, const QString& caption, const QString& editName)
{
    return add(captionName, caption, platform::named(new QLineEdit(m_owner), editName));
}

QComboBox* FormRows::addCombo(const QString& captionName, const QString& caption, const QString& comboName)
{
    return add(captionName, caption, platform::named(new QComboBox(m_owner), comboName));
}

void FormRows::addWide(QWidget* widget)
{
    m_grid->addWidget(widget, m_row++, 0, 1, 2);
}

void FormRows::startButtonRow()
{
    m_buttons = new QHBoxLayout;
    m_grid->addLayout(m_buttons, m_row++, 0, 1, 2);
}

QPushButton* FormRows::addButton(const QString& name, const QString& text)
{
    // The first button creates the button row and later ones join it, so a row added after that
    // first button lands below all the buttons.
    if (!m_buttons)
        startButtonRow();
    auto* button = namedButton(m_owner, name, text);
    m_buttons->addWidget(button);
    return button;
}

} // namespace lanque
