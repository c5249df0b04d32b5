#pragma once
#include <QString>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lanque {

// The rows of a small form: a caption and its control per row, in a grid on the owner, then a
// row of buttons. Every control gets its name, and its caption becomes its accessible name.
class FormRows {
  public:
    explicit FormRows(QWidget* owner);

    // A row of the caption (named `captionName`) and the control; returns the control.
    template <class W> W* add(const QString& captionName, const QString& caption, W* control)
    {
        addRow(captionName, caption, control);
        return control;
    }
    QLineEdit* addEdit(const QString& captionName, const QString& caption, const QString& editName);
    QComboBox* addCombo(const QString& captionName, const QString& caption, const QString& comboName);
    // A widget across both columns (a header, a rule, a notice).
    void addWide(QWidget* widget);
    // A row of buttons across both columns, one per name and text.
    QPushButton* addButton(const QString& name, const QString& text);

    QGridLayout* grid() const { return m_grid; }

  private:
    void addRow(const QString& captionName, const QString& caption, QWidget* control);
    void startButtonRow();

    QWidget* m_owner;
    QGridLayout* m_grid;
    QHBoxLayout* m_buttons = nullptr;
    int m_row = 0;
};

} // namespace lanque
