#include "SignInWindow.h"

#include "MainWindowLauncher.h"
#include "NoticeWindow.h"
#include "Process.h"
#include "RegistrationWindow.h"
#include "ServerSelection.h"
#include "VersionCheck.h"
#include "core/Globals.h"
#include "core/service/ServiceCalls.h"
#include "core/service/SignIn.h"
#include "core/text/Gbk.h"
#include "core/text/Text.h"
#include "engine/RememberedUser.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Skin.h"
#include "platform/WindowLock.h"
#include "platform/base/ServiceCall.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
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
    connect(m_signIn, &QPushButton::clicked, this, [this] { signIn(); });
    // Enter in the name box goes on to the password; Enter there signs in.
    connect(m_userName, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, m_signIn, &QPushButton::click);
    connect(m_backup, &QCheckBox::clicked, this, [this] { backupAddressClicked(); });
    connect(m_forgot, &platform::ClickLabel::pressed, this, [this] { forgotPassword(); });
    connect(m_register, &platform::ClickLabel::pressed, this, [this] { openRegistration(); });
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
    // The window comes first: everything that may wait (the secret store, the web site, the
    // service) runs behind it, and begins once the window is on screen: loading the secret
    // store's libraries and its first exchange would otherwise hold up the first paint.
    m_startUpWaits = true;
    show();
    QTimer::singleShot(StartUpAtLatestMs, this, &SignInWindow::beginStartUp);
    return StartResult::Ready;
}

bool SignInWindow::event(QEvent* event)
{
    // Queued: the steps begin after this paint has reached the screen.
    if (event->type() == QEvent::Paint && m_startUpWaits)
        QTimer::singleShot(0, this, &SignInWindow::beginStartUp);
    return QWidget::event(event);
}

void SignInWindow::beginStartUp()
{
    if (!m_startUpWaits)
        return;
    m_startUpWaits = false;
    m_startUpBegun = true;
    runStartUp();
}

QCoro::Task<> SignInWindow::runStartUp()
{
    const platform::Lifeline line = platform::lifeline(this);
    const std::optional<RememberedUser> remembered = co_await loadRememberedUser(line);
    if (!remembered)
        co_return;
    // The window was usable meanwhile: what the user has typed already stays.
    if (!m_userName->isModified() && !m_password->isModified()) {
        m_userName->setText(remembered->userName);
        m_password->setText(remembered->password);
    }
    const std::optional<bool> updating = co_await runVersionCheck(this);
    // When the update window took over, it has destroyed this window.
    if (!updating || *updating)
        co_return;
    const QString user = m_userName->text();
    const QString password = m_password->text();
    const auto selected = co_await selectServer(this, user, password);
    if (!selected)
        co_return;
    m_startUpDone = true;
    unsetCursor();
    emit startUpEnded();
}

QCoro::Task<bool> SignInWindow::afterStartUp()
{
    if (m_startUpDone)
        co_return true;
    // The press is kept and carried out once the servers are chosen; until then the window shows
    // that it is still connecting.
    setCursor(Qt::BusyCursor);
    const platform::Pending<bool> ended;
    const platform::Lifeline line = platform::lifeline(this);
    const platform::Lifeline::Subscription cutWatch = line.onCut([ended] { ended.set(false); });
    const QMetaObject::Connection connection =
        connect(this, &SignInWindow::startUpEnded, this, [ended] { ended.set(true); });
    const bool done = co_await ended;
    // Gone with the window, or no longer needed: the connection is dropped either way.
    QObject::disconnect(connection);
    co_return done;
}

void SignInWindow::deleteGxFile()
{
    const QString gx = QDir(app().programFolder).filePath(app().exeFileName + QStringLiteral(".gx"));
    if (QFile::exists(gx))
        QFile::remove(gx);
}

QCoro::Task<> SignInWindow::forgotPassword()
{
    // The service QQ comes with the start-up's probe.
    const auto startedUp = co_await afterStartUp();
    if (!startedUp)
        co_return;
    const QString text = QStringLiteral("为保障用户资金安全!请联系客服QQ: ") + currentUser().serviceQq;
    const QString title = QStringLiteral("安全提示");
    co_await platform::ask(this, text, title);
}

QCoro::Task<> SignInWindow::openRegistration()
{
    if (m_openingRegistration)
        co_return;
    m_openingRegistration = true;
    // The registration goes to the servers the start-up chooses.
    const auto startedUp = co_await afterStartUp();
    if (!startedUp)
        co_return;
    m_openingRegistration = false;
    auto* window = new RegistrationWindow(m_userName, m_password, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

QCoro::Task<> SignInWindow::backupAddressClicked()
{
    if (!m_backup->isChecked())
        co_return;
    m_backup->setEnabled(false);
    m_signIn->setEnabled(false);
    // The backup host replaces the one the start-up chooses: it waits for that choice.
    const auto startedUp = co_await afterStartUp();
    if (!startedUp)
        co_return;
    const QString user = m_userName->text();
    const QString password = m_password->text();
    const std::optional<bool> replaced = co_await useBackupAddress(this, user, password);
    if (!replaced)
        co_return;
    m_backup->setEnabled(true);
    m_signIn->setEnabled(true);
}

QCoro::Task<> SignInWindow::signIn()
{
    if (m_signingIn)
        co_return;
    m_userName->setText(removeBlanks(m_userName->text()));
    m_password->setText(removeBlanks(m_password->text()));
    const QString user = m_userName->text();
    const QString password = m_password->text();

    const QString problem = signInInputError(user, password);
    if (!problem.isEmpty()) {
        co_await platform::ask(this, problem);
        co_return;
    }

    m_signingIn = true;
    m_signIn->setEnabled(false);
    m_backup->setEnabled(false);
    // A press before the servers are chosen signs in once they are.
    const auto startedUp = co_await afterStartUp();
    if (!startedUp)
        co_return;
    // g++ 12 destroys a braced temporary inside a co_await expression twice: the credentials are
    // named beforehand.
    const ServiceCall call = calls::signIn();
    const Credentials credentials{user, password};
    const std::optional<QString> answered = co_await heldServiceTextAs(this, call, credentials);
    // Closing the window ended the wait: nothing more of it is touched.
    if (!answered)
        co_return;
    const QString reply = *answered;
    m_signIn->setEnabled(true);
    m_backup->setEnabled(true);

    if (!signInReplyAccepted(reply)) {
        m_signingIn = false;
        co_await platform::ask(this, reply);
        co_return;
    }
    const Fields fields(reply);
    CurrentUser& current = currentUser();
    current.userName = user;
    current.password = password;
    fillCurrentUser(current, fields);
    fillDynamicServers(serverTable(), fields);

    if (fields.at(10) == QStringLiteral("商户")) {
        m_signingIn = false;
        const QString refusal = QStringLiteral("商户帐号禁止登录客户端");
        co_await platform::ask(this, refusal);
        co_return;
    }
    // The secret store is awaited with the window usable: the user may close it meanwhile. The
    // user is signed in now: a further press does nothing.
    const platform::Lifeline line = platform::lifeline(this);
    const auto remembered = co_await rememberUser(line, user, password);
    if (!remembered)
        co_return;
    m_gxTimer->stop();
    co_await openNoticeThenMainWindow();
}

QCoro::Task<> SignInWindow::openNoticeThenMainWindow()
{
    QPointer<NoticeWindow> notice = new NoticeWindow(this);
    notice->setWindowModality(Qt::ApplicationModal);
    const std::optional<int> result = co_await platform::dialogResult(notice);
    // A notice that went without a result went with this window: the program is ending.
    if (!result)
        co_return;
    if (notice)
        notice->deleteLater();
    // However the notice was closed, the main window follows it, once.
    openMainWindow();
}

} // namespace lanque
