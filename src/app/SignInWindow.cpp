#include "SignInWindow.h"

#include "MainWindowLauncher.h"
#include "NoticeWindow.h"
#include "Process.h"
#include "RegistrationWindow.h"
#include "RememberedUser.h"
#include "ServerSelection.h"
#include "VersionCheck.h"
#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "core/service/SignIn.h"
#include "core/text/Text.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "platform/Skin.h"
#include "platform/base/ServiceCall.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lanque {

SignInWindow::SignInWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("登录岚雀接码"));
    setObjectName(QStringLiteral("登录岚雀接码"));
    resize(346, 268);
    setAttribute(Qt::WA_DeleteOnClose);

    m_logo = platform::named(new platform::PictureBox(this), QStringLiteral("图片框1"));
    m_logo->setFixedSize(48, 48);
    m_logo->showPixmap(platform::logo(48));

    auto* frame = platform::named(new QGroupBox(this), QStringLiteral("分组框1"));
    m_userName = platform::named(new QLineEdit(frame), QStringLiteral("编辑框_用户名"));
    m_password = platform::named(new QLineEdit(frame), QStringLiteral("编辑框_密码"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* userCaption = platform::caption(frame, QStringLiteral("透明标签1"), QStringLiteral("帐号"), m_userName);
    auto* passwordCaption = platform::caption(frame, QStringLiteral("透明标签2"), QStringLiteral("密码"), m_password);
    m_register =
        platform::named(new platform::ClickLabel(QStringLiteral("注册帐号"), frame), QStringLiteral("透明标签3"));
    m_forgot =
        platform::named(new platform::ClickLabel(QStringLiteral("忘记密码"), frame), QStringLiteral("透明标签4"));
    m_backup = platform::named(new QCheckBox(QStringLiteral("备用地址"), frame), QStringLiteral("选择框1"));
    m_signIn = namedButton(frame, QStringLiteral("按钮1"), QStringLiteral("立即登录"));
    m_signIn->setDefault(true);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(userCaption, 0, 0);
    grid->addWidget(m_userName, 0, 1);
    grid->addWidget(m_register, 0, 2);
    grid->addWidget(passwordCaption, 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(m_forgot, 1, 2);
    auto* row = new QHBoxLayout;
    row->addWidget(m_backup);
    row->addStretch();
    row->addWidget(m_signIn);
    grid->addLayout(row, 2, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);
    layout->addWidget(frame);

    m_gxTimer = new QTimer(this);
    m_gxTimer->setObjectName(QStringLiteral("时钟1"));
    connect(m_gxTimer, &QTimer::timeout, this, &SignInWindow::deleteGxFile);
    connect(m_signIn, &QPushButton::clicked, this, &SignInWindow::signIn);
    // Enter in the name box goes on to the password; Enter there signs in.
    connect(m_userName, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, m_signIn, &QPushButton::click);
    connect(m_backup, &QCheckBox::clicked, this, &SignInWindow::backupAddressClicked);
    connect(m_forgot, &platform::ClickLabel::pressed, this, &SignInWindow::forgotPassword);
    connect(m_register, &platform::ClickLabel::pressed, this, &SignInWindow::openRegistration);
    setSignInWindow(this);
}

SignInWindow::~SignInWindow()
{
    if (signInWindow() == this)
        setSignInWindow(nullptr);
}

SignInWindow::StartResult SignInWindow::startUp()
{
    if (!instanceGuard().claim(InstanceName))
        return StartResult::SecondCopy;
    m_gxTimer->start(GxPeriodMs);

    const RememberedUser remembered = loadRememberedUser();
    m_userName->setText(remembered.userName);
    m_password->setText(remembered.password);

    QPointer<SignInWindow> self(this);
    if (runVersionCheck())
        return StartResult::Updating;
    if (!self)
        return StartResult::Updating;
    selectServer(m_userName->text(), m_password->text());
    return StartResult::Ready;
}

void SignInWindow::deleteGxFile()
{
    const QString gx = QDir(app().programFolder).filePath(app().exeFileName + QStringLiteral(".gx"));
    if (QFile::exists(gx))
        QFile::remove(gx);
}

void SignInWindow::forgotPassword()
{
    platform::messageBox(this, QStringLiteral("为保障用户资金安全!请联系客服QQ: ") + currentUser().serviceQq,
                         QStringLiteral("安全提示"));
}

void SignInWindow::openRegistration()
{
    RegistrationWindow window(m_userName, m_password, this);
    window.exec();
}

void SignInWindow::backupAddressClicked()
{
    if (!m_backup->isChecked())
        return;
    QPointer<SignInWindow> self(this);
    m_backup->setEnabled(false);
    m_signIn->setEnabled(false);
    const QString user = m_userName->text();
    const QString password = m_password->text();
    useBackupAddress(user, password);
    if (!self)
        return;
    m_backup->setEnabled(true);
    m_signIn->setEnabled(true);
}

void SignInWindow::signIn()
{
    m_userName->setText(removeBlanks(m_userName->text()));
    m_password->setText(removeBlanks(m_password->text()));
    const QString user = m_userName->text();
    const QString password = m_password->text();

    const QString problem = signInInputError(user, password);
    if (!problem.isEmpty()) {
        platform::messageBox(this, problem);
        return;
    }

    QPointer<SignInWindow> self(this);
    m_signIn->setEnabled(false);
    // Closing the window ends the wait at once (nothing when it was closed meanwhile).
    const std::optional<QString> answered = untilClosed(this, [&] {
        return platform::serviceGet(calls::signIn().url(serverTable(), Credentials{user, password}));
    });
    if (!answered)
        return;
    const QString& reply = *answered;
    m_signIn->setEnabled(true);

    if (!signInReplyAccepted(reply)) {
        platform::messageBox(this, reply);
        return;
    }
    const Fields fields(reply);
    CurrentUser& current = currentUser();
    current.userName = user;
    current.password = password;
    fillCurrentUser(current, fields);
    fillDynamicServers(serverTable(), fields);

    if (fields.at(10) == QStringLiteral("商户")) {
        platform::messageBox(this, QStringLiteral("商户帐号禁止登录客户端"));
        return;
    }
    // The secret store is waited for with the window painting: the user may close it meanwhile.
    rememberUser(user, password);
    if (!self)
        return;
    m_gxTimer->stop();
    openNoticeThenMainWindow();
}

void SignInWindow::openNoticeThenMainWindow()
{
    {
        NoticeWindow notice(this);
        notice.exec();
    }
    // However the notice was closed, the main window follows it, once.
    openMainWindow();
}

} // namespace lanque
