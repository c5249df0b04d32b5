// The start-up and memory baseline: what any Qt 6 Widgets program pays for a window of the
// sign-in window's size with the same kinds of controls and Chinese texts, and nothing else.
#include "app/probes/WindowProbes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    const bool quitWhenShown = arguments.contains(QStringLiteral("--quit-when-shown"));
    if (arguments.size() > (quitWhenShown ? 1 : 0)) {
        std::fputs("Usage: lanque-bench-baseline [--quit-when-shown]\n", stderr);
        return 2;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("登录岚雀接码"));
    window.resize(346, 268);

    auto* logo = new QLabel(&window);
    QPixmap picture(48, 48);
    picture.fill(Qt::darkCyan);
    logo->setPixmap(picture);
    logo->setFixedSize(48, 48);

    auto* frame = new QGroupBox(&window);
    auto* user = new QLineEdit(frame);
    auto* password = new QLineEdit(frame);
    password->setEchoMode(QLineEdit::Password);
    auto* signIn = new QPushButton(QStringLiteral("立即登录"), frame);
    signIn->setDefault(true);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("帐号"), frame), 0, 0);
    grid->addWidget(user, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("注册帐号"), frame), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("密码"), frame), 1, 0);
    grid->addWidget(password, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("忘记密码"), frame), 1, 2);
    auto* row = new QHBoxLayout;
    row->addWidget(new QCheckBox(QStringLiteral("备用地址"), frame));
    row->addStretch();
    row->addWidget(signIn);
    grid->addLayout(row, 2, 0, 1, 3);

    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(frame);

    if (quitWhenShown)
        lanque::probes::quitWhenFirstShown(&window);
    window.show();
    return QApplication::exec();
}
