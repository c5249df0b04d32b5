#pragma once

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace lanque {

// The controls of the send page below its options: the designated number and the take, copy,
// blacklist and release buttons of the number held; the text to send and its button; the time of
// taking and the status; the SMS received and its copy button. The page acts on them.
struct SendNumberControls {
    QLineEdit* designated = nullptr;       // "编辑框_发短信_指定"
    QPushButton* designatedTake = nullptr; // "按钮_发短信_指定"
    QLineEdit* number = nullptr;           // "编辑框_发短信_获取号码"
    QPushButton* take = nullptr;           // "按钮_发短信_获取号码"
    QPushButton* copyNumber = nullptr;     // "按钮_发短信_复制手机号码"
    QPushButton* blacklist = nullptr;      // "按钮_发短信_全部加黑"
    QPushButton* release = nullptr;        // "按钮_发短信_全部释放"
    QPlainTextEdit* sendText = nullptr;    // "编辑框_发短信_发送内容"
    QPushButton* send = nullptr;           // "按钮_发短信_提交发短信内容"
    QLineEdit* takenAt = nullptr;          // "编辑框_发短信_取号时间"
    QLineEdit* status = nullptr;           // "编辑框_发短信_取码状态"
    QPlainTextEdit* sms = nullptr;         // "编辑框_发短信_短信内容"
    QPushButton* copySms = nullptr;        // "按钮_发短信_复制短信"

    // Builds them into `area`, whose layout is a QVBoxLayout.
    static SendNumberControls build(QWidget* area);
};

} // namespace lanque
