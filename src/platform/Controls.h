#pragma once
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QString>

class QWidget;

namespace lanque::platform {

// Gives a control its name: the object name and the accessible description both carry it, so
// tests and assistive tools outside the process find every control by the name it is known by.
template <class W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    widget->setAccessibleDescription(name);
    return widget;
}

// Gives a control one colour of its own (the rest of its palette stays as inherited).
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// A caption label for a control: the control gets the caption as its accessible name, and the
// label becomes its buddy, so keyboard users reach the control through the caption.
QLabel* caption(QWidget* parent, const QString& name, const QString& text, QWidget* control);

// An edit box with a placeholder held as its text: it empties itself on getting the focus while
// it holds exactly the placeholder, gets the placeholder back on losing the focus while empty,
// and counts as empty while it holds it.
class PlaceholderEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit PlaceholderEdit(QWidget* parent = nullptr);
    void setPlaceholder(const QString& placeholder);
    QString placeholder() const { return m_placeholder; }
    // The text, or "" while the placeholder stands.
    QString value() const;
    bool showsPlaceholder() const;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void updateLook();
    QString m_placeholder;
};

// A label that reacts to a press of the left mouse button (and to Enter or Space when it has the
// keyboard focus), as the client's text links do.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickLabel(const QString& text = {}, QWidget* parent = nullptr);

  Q_SIGNALS:
    void pressed();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A dotted frame shows the keyboard focus, as on a link.
    void paintEvent(QPaintEvent* event) override;
};

// A picture box: shows a picture from image bytes, reports mouse presses.
class PictureBox : public QLabel {
    Q_OBJECT
  public:
    // Pictures from outside are refused before decoding when their bytes or their declared size
    // exceed these, so that a hostile header cannot make the decoder allocate gigabytes.
    static constexpr qsizetype MaxImageBytes = 1024 * 1024;
    static constexpr int MaxImageSide = 2048;

    explicit PictureBox(QWidget* parent = nullptr);
    // False (and an empty box) when the bytes are not an image, or too large a one.
    bool showImage(const QByteArray& imageBytes);
    // The picture of the bytes under the limits above; a null image when they are not one. Pure
    // computation: a handler may run it off the window thread.
    static QImage decodeImage(const QByteArray& imageBytes);
    void showPixmap(const QPixmap& pixmap);

  Q_SIGNALS:
    void pressed();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Combo boxes with whole-number item values.
void addItem(QComboBox* combo, const QString& text, int value);
int itemValue(const QComboBox* combo, int index);

} // namespace lanque::platform
