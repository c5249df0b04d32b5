// The start-up and memory baseline: what any Qt 6 Widgets program pays for a window of the
// sign-in window's size with the same kinds of controls and Chinese texts, and nothing else.
//   --quit-when-shown   quit once the window is on screen, after printing "shown"
//   --stall-probe       show the window idle for as long as the client waits for a silent
//                       service, then print the longest lateness of a 10 ms timer ("stall-ms N"):
//                       what the machine alone costs the client's stall figure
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
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    const bool quitWhenShown = arguments.contains(QStringLiteral("--quit-when-shown"));
    const bool stallProbe = arguments.contains(QStringLiteral("--stall-probe"));
    if (arguments.size() != (quitWhenShown ? 1 : 0) + (stallProbe ? 1 : 0) || (quitWhenShown && stallProbe)) {
        std::fputs("Usage: lanque-bench-baseline [--quit-when-shown | --stall-probe]\n", stderr);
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
    if (stallProbe) {
        // As long as the client's stall scenario waits: a sign-in and a catalogue load of 15 s each.
        constexpr int IdleMs = 30000;
        auto* probe = new lanque::probes::StallProbe(&app);
        QTimer::singleShot(IdleMs, &app, [probe] {
            std::printf("stall-ms %lld\n", static_cast<long long>(probe->longestMs()));
            QCoreApplication::exit(0);
        });
    }
    window.show();
    return QApplication::exec();
}
