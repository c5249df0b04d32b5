/*
 * Builds the lower part of the send page row by row into a given area and returns the pointers in
 * a struct. The order of the code is the order on screen: number row, text to send, state row,
 * received SMS. Each widget is created with the area as its Qt parent, so the area owns it and the
 * struct only refers to it. No signal is connected here.
 */
#include "SendNumberControls.h"

#include "platform/Controls.h"
#include "ui/common/ClientWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lanque {

namespace {
QLineEdit* lineEdit(QWidget* area, const QString& name, int width)
{
    auto* edit = platform::named(new QLineEdit(area), name);
    edit->setMinimumWidth(width);
    return edit;
}

// The box takes the width of its row beside its button (about 940 pixels in the window's size).
QPlainTextEdit* textBox(QWidget* area, const QString& name, int height)
{
    auto* box = platform::named(new QPlainTextEdit(area), name);
    // For the text to send, build() replaces this minimum by a fixed height: a line spacing of 15
    // gives max(61, 15 * 3 + 12 = 57) = 61, and one of 20 gives 72.
    box->setMinimumHeight(height);
    // Tab moves on to the next control instead of typing a tab character into the text.
    box->setTabChangesFocus(true);
    return box;
}
} // namespace

SendNumberControls SendNumberControls::build(QWidget* area)
{
    SendNumberControls c;
    // The cast is not checked at run time: the caller must have set a QVBoxLayout on the area
    // before this call.
    auto* layout = static_cast<QVBoxLayout*>(area->layout());

    // Each field is created before its row is laid out, because its caption is given the field as
    // an argument.
    c.designated = lineEdit(area, QStringLiteral("编辑框_发短信_指定"), 150);
    c.designatedTake = namedButton(area, QStringLiteral("按钮_发短信_指定"), QStringLiteral("指定取号"));
    // Left editable, unlike the time and the status below. SendPage reads the number back from
    // this box, so its text is what later requests carry.
    c.number = lineEdit(area, QStringLiteral("编辑框_发短信_获取号码"), 160);
    c.take = namedButton(area, QStringLiteral("按钮_发短信_获取号码"), QStringLiteral("获取手机号"));
    c.copyNumber = namedButton(area, QStringLiteral("按钮_发短信_复制手机号码"), QStringLiteral("复制手机号码"));
    c.blacklist = namedButton(area, QStringLiteral("按钮_发短信_全部加黑"), QStringLiteral("号码加黑"));
    c.release = namedButton(area, QStringLiteral("按钮_发短信_全部释放"), QStringLiteral("释放号码"));
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(
        platform::caption(area, QStringLiteral("透明标签25"), QStringLiteral("指定号码："), c.designated));
    numberRow->addWidget(c.designated);
    numberRow->addWidget(c.designatedTake);
    numberRow->addSpacing(16);
    numberRow->addWidget(platform::caption(area, QStringLiteral("透明标签26"), QStringLiteral("手机号码："), c.number));
    numberRow->addWidget(c.number);
    for (QPushButton* b : {c.take, c.copyNumber, c.blacklist, c.release})
        numberRow->addWidget(b);
    // The stretch takes the spare width, so the number fields and buttons stay together on the
    // left.
    numberRow->addStretch(1);
    layout->addLayout(numberRow);

    // The text to send keeps its blanks and line breaks as typed.
    c.sendText = textBox(area, QStringLiteral("编辑框_发短信_发送内容"), 61);
    // A few lines high, also with larger fonts; the SMS box takes the rest of the page.
    c.sendText->setFixedHeight(std::max(61, c.sendText->fontMetrics().lineSpacing() * 3 + 12));
    c.send = namedButton(area, QStringLiteral("按钮_发短信_提交发短信内容"), QStringLiteral("发送短信"));
    layout->addWidget(platform::caption(area, QStringLiteral("透明标签27"), QStringLiteral("发送内容："), c.sendText));
    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(c.sendText, 1);
    // Top alignment keeps the button at its own height beside the taller text box.
    sendRow->addWidget(c.send, 0, Qt::AlignTop);
    layout->addLayout(sendRow);

    // The client writes the time, the status and the SMS; the user reads and copies them.
    c.takenAt = lineEdit(area, QStringLiteral("编辑框_发短信_取号时间"), 220);
    c.status = lineEdit(area, QStringLiteral("编辑框_发短信_取码状态"), 420);
    c.takenAt->setReadOnly(true);
    c.status->setReadOnly(true);
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(platform::caption(area, QStringLiteral("透明标签38"), QStringLiteral("取号时间："), c.takenAt));
    stateRow->addWidget(c.takenAt);
    stateRow->addSpacing(16);
    stateRow->addWidget(platform::caption(area, QStringLiteral("透明标签39"), QStringLiteral("状态："), c.status));
    // The status takes the spare width of its row, since its text can be long.
    stateRow->addWidget(c.status, 1);
    layout->addLayout(stateRow);

    c.sms = textBox(area, QStringLiteral("编辑框_发短信_短信内容"), 160);
    // Read-only stops typing only: the program can still set the text and the user can still
    // select it.
    c.sms->setReadOnly(true);
    c.copySms = namedButton(area, QStringLiteral("按钮_发短信_复制短信"), QStringLiteral("复制短信"));
    layout->addWidget(platform::caption(area, QStringLiteral("透明标签28"), QStringLiteral("短信内容："), c.sms));
    auto* smsRow = new QHBoxLayout;
    smsRow->addWidget(c.sms, 1);
    smsRow->addWidget(c.copySms, 0, Qt::AlignTop);
    // The only row added with a stretch factor, so extra height of the area goes to the SMS box
    // and not to the rows above.
    layout->addLayout(smsRow, 1);
    return c;
}

} // namespace lanque
