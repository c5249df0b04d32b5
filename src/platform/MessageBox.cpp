#include "platform/MessageBox.h"

#include "core/text/Text.h"

#include <QApplication>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>

namespace lanque::platform {
namespace {
// The most characters of a text a message box shows.
constexpr int MessageTextLimit = 2000;

QMutex handlerMutex;
MessageBoxHandler& handler()
{
    static MessageBoxHandler h;
    return h;
}

} // namespace

QMessageBox* makeMessageBox(QWidget* parent, const ShownMessage& m)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(m.title.isEmpty() ? defaultMessageTitle() : m.title);
    // A reply of any size is cut to what a message box can show.
    box->setText(shownText(m.text, MessageTextLimit));
    box->setTextFormat(Qt::PlainText); // service texts are shown as they came, never as markup
    switch (m.icon) {
    case MessageIcon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    switch (m.buttons) {
    case MessageButtons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    return box;
}

MessageAnswer answerOf(int standardButton, MessageButtons buttons)
{
    switch (standardButton) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    default:
        // Closed without a button (Escape, the close box): the box's "no".
        return buttons == MessageButtons::Ok      ? MessageAnswer::Ok
               : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                  : MessageAnswer::Cancel;
    }
}

MessageBoxHandler messageBoxHandler()
{
    QMutexLocker lock(&handlerMutex);
    return handler();
}

QString defaultMessageTitle()
{
    return QStringLiteral("岚雀接码");
}

void setMessageBoxHandler(MessageBoxHandler h)
{
    QMutexLocker lock(&handlerMutex);
    handler() = std::move(h);
}

} // namespace lanque::platform
