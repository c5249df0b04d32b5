/*
 * Small widget helpers and three controls built on Qt's own. PlaceholderEdit keeps its hint in the
 * text itself, so focus events swap it in and out, textChanged recolours it, and callers read
 * value() instead of text(). PictureBox passes bytes through decodeImage, which checks the limits
 * before decoding, and then showPixmap. ClickLabel and PictureBox report presses through a pressed
 * signal.
 */
#include "platform/Controls.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace lanque::platform {

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text, QWidget* control)
{
    auto* label = named(new QLabel(text, parent), name);
    label->setBuddy(control);
    QString accessible = text;
    accessible.remove(QStringLiteral("："));
    accessible.remove(QLatin1Char(':'));
    control->setAccessibleName(accessible.trimmed());
    return label;
}

PlaceholderEdit::PlaceholderEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { updateLook(); });
}

void PlaceholderEdit::setPlaceholder(const QString& placeholder)
{
    // Read before m_placeholder changes, since showsPlaceholder compares with it: text "A" under
    // placeholder "A" counts as showing, and becomes "B" when that is set without focus.
    const bool wasShowing = showsPlaceholder() || text().isEmpty();
    m_placeholder = placeholder;
    if (wasShowing && !hasFocus())
        setText(placeholder);
    // Needed even without a setText: typed text equal to the new placeholder now counts as the
    // hint, and no textChanged fires.
    updateLook();
}

QString PlaceholderEdit::value() const
{
    return showsPlaceholder() ? QString() : text();
}

bool PlaceholderEdit::showsPlaceholder() const
{
    return !m_placeholder.isEmpty() && text() == m_placeholder;
}

void PlaceholderEdit::focusInEvent(QFocusEvent* event)
{
    if (showsPlaceholder())
        clear();
    QLineEdit::focusInEvent(event);
}

void PlaceholderEdit::focusOutEvent(QFocusEvent* event)
{
    // Restored before the base class handler, which can emit editingFinished; slots should read
    // value(), as text() is the placeholder by then.
    if (text().isEmpty() && !m_placeholder.isEmpty())
        setText(m_placeholder);
    QLineEdit::focusOutEvent(event);
}

void PlaceholderEdit::updateLook()
{
    // The placeholder reads as a hint, not as typed text.
    setColour(this, QPalette::Text, showsPlaceholder() ? QColor(0x90, 0x90, 0x90) : QColor(0x20, 0x20, 0x20));
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel pen draws one pixel past the rectangle's size, so a 100 by 20 label needs 99 by
    // 19.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT pressed();
    QLabel::mousePressEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT pressed();
        return;
    }
    QLabel::keyPressEvent(event);
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

bool PictureBox::showImage(const QByteArray& imageBytes)
{
    clear();
    const QImage image = decodeImage(imageBytes);
    if (image.isNull())
        return false;
    showPixmap(QPixmap::fromImage(image));
    return true;
}

QImage PictureBox::decodeImage(const QByteArray& imageBytes)
{
    if (imageBytes.isEmpty() || imageBytes.size() > MaxImageBytes)
        return {};
    QBuffer buffer;
    buffer.setData(imageBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before any pixels are decoded. A format that reports no size is refused too; 2048 by
    // 2048 still passes, about 16 MiB at four bytes a pixel.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > MaxImageSide || declared.height() > MaxImageSide)
        return {};
    return reader.read();
}

void PictureBox::showPixmap(const QPixmap& pixmap)
{
    // Fits the box's size at this moment, enlarging too: 800 by 600 in a 200 by 200 box becomes
    // 200 by 150.
    setPixmap(pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT pressed();
    QLabel::mousePressEvent(event);
}

void addItem(QComboBox* combo, const QString& text, int value)
{
    combo->addItem(text, value);
}

int itemValue(const QComboBox* combo, int index)
{
    // No selection (index -1) gives 0, the same as an item whose value is 0.
    if (index < 0 || index >= combo->count())
        return 0;
    return combo->itemData(index).toInt();
}

} // namespace lanque::platform
