#include "ui/channels/ChannelWindow.h"

#include "core/Timing.h"
#include "core/numbers/NumberRow.h"
#include "core/text/Text.h"
#include "data/ChannelSearch.h"
#include "data/PatternMatcher.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "platform/Notification.h"
#include "platform/WindowLock.h"
#include "platform/base/ServiceCall.h"
#include "platform/base/WindowThread.h"
#include "ui/numbers/CodePoller.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace lanque {

namespace {
const QString SearchPlaceholder = QStringLiteral("输入要搜索的项目名称");
const QString NoSearchText = QStringLiteral("请输入要搜索的项目");
const QString NoProject = QStringLiteral("请先选择项目");
const QString BadNumber = QStringLiteral("请填写正确的手机号码");
const QString Searching = QStringLiteral("正在搜索...");
const QString SearchDone = QStringLiteral("搜索完毕");
const QString NothingFound = QStringLiteral("未搜索到相关项目");
const QString NoExclusiveFound = QStringLiteral("未搜索到相关专属项目");
const QString LoadingExclusive = QStringLiteral(
    "正在搜索专属项目...[提示:项目如果比较多加载会比较慢，遇到加载不出来的情况可以等搜索完毕再点几次尝试]");
const QString Taking = QStringLiteral("正在获取手机号...");
const QString TimedOut = QStringLiteral("获取短信超时,请更换一个号码尝试[s]");
const QString Received = QStringLiteral("获取成功");

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    return platform::named(new QPushButton(text, parent), name);
}

QPlainTextEdit* textBox(QWidget* parent, const QString& name)
{
    auto* box = platform::named(new QPlainTextEdit(parent), name);
    box->setReadOnly(true);
    return box;
}

bool isMainland(QString number)
{
    return isMainlandMobileNumber(number);
}
} // namespace

ChannelWindow::ChannelWindow(const ChannelSpec& spec, QWidget* parent) : QWidget(parent, Qt::Window), m_spec(spec)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(spec.title);
    setWindowTitle(spec.title);
    resize(spec.width, spec.height);

    auto* layout = new QVBoxLayout(this);
    buildSearchRows(layout);
    buildOptionRows(layout);
    buildNumberRows(layout);

    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName(QStringLiteral("获取短信时钟"));
    m_timeoutTimer = new QTimer(this);
    m_timeoutTimer->setObjectName(QStringLiteral("超时短信时钟"));
    m_timeoutTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &ChannelWindow::startPoll);
    connect(m_timeoutTimer, &QTimer::timeout, this, [this] {
        leaveHolding();
        setStatus(TimedOut);
    });

    // The notice is there before the window is first shown; a failed fetch leaves it empty.
    if (m_notice)
        fetchNotice();
}

ChannelWindow::~ChannelWindow()
{
    stopPolls();
}

void ChannelWindow::buildSearchRows(QVBoxLayout* layout)
{
    const bool exclusive = !m_spec.exclusiveListPath.isEmpty();
    auto* row = new QHBoxLayout;
    m_search = platform::named(new platform::PlaceholderEdit(this), QStringLiteral("编辑框4"));
    m_search->setPlaceholder(SearchPlaceholder);
    row->addWidget(platform::caption(this, QStringLiteral("标签3"),
                                     exclusive ? QStringLiteral("关键字") : QStringLiteral("搜索项目"), m_search));
    row->addWidget(m_search, 1);
    m_searchButton =
        button(this, QStringLiteral("按钮2"), exclusive ? QStringLiteral("搜索项目") : QStringLiteral("搜索"));
    row->addWidget(m_searchButton);
    layout->addLayout(row);
    connect(m_searchButton, &QPushButton::clicked, this, &ChannelWindow::search);

    m_projects = platform::named(new QComboBox(this), QStringLiteral("组合框_取号_项目列表"));
    if (!exclusive) {
        layout->addWidget(m_projects);
        return;
    }
    auto* loadRow = new QHBoxLayout;
    loadRow->addWidget(platform::caption(this, QStringLiteral("标签2"), QStringLiteral("加载项目"), m_projects));
    loadRow->addWidget(m_projects, 1);
    auto* load = button(this, QStringLiteral("按钮7"), QStringLiteral("加载项目"));
    loadRow->addWidget(load);
    layout->addLayout(loadRow);
    connect(load, &QPushButton::clicked, this, &ChannelWindow::loadExclusiveProjects);

    auto* chooseRow = new QHBoxLayout;
    m_exclusive = platform::named(new QComboBox(this), QStringLiteral("组合框_取号_项目列表1"));
    chooseRow->addWidget(platform::caption(this, QStringLiteral("标签4"), QStringLiteral("选择项目"), m_exclusive));
    chooseRow->addWidget(m_exclusive, 1);
    layout->addLayout(chooseRow);
}

void ChannelWindow::buildOptionRows(QVBoxLayout* layout)
{
    for (const ChannelOption& option : m_spec.options) {
        auto* row = new QHBoxLayout;
        auto* list = platform::named(new QComboBox(this), option.listName);
        for (const auto& choice : option.choices)
            list->addItem(choice.first);
        list->setCurrentIndex(0);
        row->addWidget(platform::caption(this, option.captionName, option.caption, list));
        row->addWidget(list, 1);
        layout->addLayout(row);
        m_options.push_back(list);
    }
}

void ChannelWindow::buildNumberRows(QVBoxLayout* layout)
{
    m_number = platform::named(new QLineEdit(this), QStringLiteral("编辑框1"));
    layout->addWidget(m_number);

    auto* buttons = new QHBoxLayout;
    m_takeButton = button(this, QStringLiteral("按钮3"), QStringLiteral("获取号码"));
    m_designatedButton = button(this, QStringLiteral("按钮4"), QStringLiteral("指定号码"));
    auto* copy = button(this, QStringLiteral("按钮1"), QStringLiteral("复制号码"));
    auto* releaseButton = button(this, QStringLiteral("按钮5"), QStringLiteral("释放号码"));
    for (QPushButton* b : {m_takeButton, m_designatedButton, copy, releaseButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(m_takeButton, &QPushButton::clicked, this, &ChannelWindow::take);
    connect(m_designatedButton, &QPushButton::clicked, this, &ChannelWindow::takeDesignated);
    connect(copy, &QPushButton::clicked, this, &ChannelWindow::copyNumber);
    connect(releaseButton, &QPushButton::clicked, this, &ChannelWindow::release);

    m_status = textBox(this, QStringLiteral("编辑框5"));
    layout->addWidget(m_status, 2);

    if (!m_spec.exclusiveWindowTitle.isEmpty()) {
        auto* exclusive = button(this, QStringLiteral("按钮7"), QStringLiteral("专属项目"));
        layout->addWidget(exclusive);
        connect(exclusive, &QPushButton::clicked, this,
                [this] { Q_EMIT windowRequested(m_spec.exclusiveWindowTitle); });
    }
    auto* back = button(this, QStringLiteral("按钮6"), QStringLiteral("返回"));
    layout->addWidget(back);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    if (!m_spec.noticePath.isEmpty()) {
        m_notice = textBox(this, QStringLiteral("编辑框2"));
        layout->addWidget(m_notice, 1);
    }
}

void ChannelWindow::fetchNotice()
{
    const QString url = channelCalls::notice(m_spec).url(serverTable());
    m_notice->setPlainText(platform::webFetchText(url));
}

std::optional<QString> ChannelWindow::fetchAfterPause(const QString& status, const ServiceCall& call)
{
    // The window is held from the status to the reply; nothing when it closed meanwhile.
    QPointer<ChannelWindow> self(this);
    platform::WindowLock lock(this);
    setStatus(status);
    platform::waitPumping(m_spec.searchPauseMs);
    if (!self)
        return std::nullopt;
    QString reply = fetch(call);
    if (!self)
        return std::nullopt;
    return reply;
}

QString ChannelWindow::fetch(const ServiceCall& call) const
{
    const CurrentUser& user = currentUser();
    return platform::webFetchText(call.url(serverTable(), {user.userName, user.password}));
}

void ChannelWindow::setStatus(const QString& text)
{
    m_status->setPlainText(text);
}

QString ChannelWindow::takeItem() const
{
    return m_exclusive ? m_exclusive->currentText() : m_projects->currentText();
}

QStringList ChannelWindow::optionCodes() const
{
    QStringList codes;
    for (qsizetype i = 0; i < m_spec.options.size(); ++i)
        codes.append(m_spec.options.at(i).code(m_options.at(static_cast<size_t>(i))->currentText()));
    return codes;
}

void ChannelWindow::search()
{
    if (m_search->showsPlaceholder() || removeBlanks(m_search->text()).isEmpty()) {
        platform::messageBox(this, NoSearchText, {}, platform::MessageIcon::Question);
        return;
    }
    const QString keyword = removeBlanks(m_search->text());
    m_projects->clear();
    if (m_exclusive)
        m_exclusive->clear();
    const std::optional<QString> fetched = fetchAfterPause(Searching, channelCalls::search(m_spec, keyword));
    if (!fetched)
        return;
    const QString& reply = *fetched;
    if (m_spec.searchForm == ChannelSearchForm::Records) {
        const QStringList items = channelReplies::recordItems(reply);
        for (qsizetype i = 0; i < items.size(); ++i)
            platform::addItem(m_projects, items.at(i), static_cast<int>(i + 1));
        setStatus(SearchDone);
    } else if (const std::optional<QStringList> items = channelSearchItems(reply)) {
        for (qsizetype i = 0; i < items->size(); ++i)
            platform::addItem(m_projects, items->at(i), static_cast<int>(i));
        setStatus(SearchDone);
    } else {
        setStatus(reply);
    }
    if (m_projects->count() == 0)
        m_projects->addItem(NothingFound);
    m_projects->setCurrentIndex(0);
}

void ChannelWindow::loadExclusiveProjects()
{
    const QString item = m_projects->currentText();
    if (!item.isEmpty()) {
        const QString id = textBetween(item, QStringLiteral("["), QStringLiteral("]"));
        m_exclusive->clear();
        const std::optional<QString> fetched =
            fetchAfterPause(LoadingExclusive, channelCalls::exclusiveList(m_spec, id));
        if (!fetched)
            return;
        const QString& reply = *fetched;
        const QStringList items = channelReplies::recordItems(reply);
        for (qsizetype i = 0; i < items.size(); ++i)
            platform::addItem(m_exclusive, items.at(i), static_cast<int>(i + 1));
        if (m_exclusive->count() == 0)
            m_exclusive->addItem(NoExclusiveFound);
        setStatus(SearchDone);
    }
    m_exclusive->setCurrentIndex(0);
}

QString ChannelWindow::chosenProjectId()
{
    const QString item = takeItem();
    if (item.isEmpty()) {
        platform::messageBox(this, NoProject, {}, platform::MessageIcon::None);
        return {};
    }
    // Never null for a chosen item, even when its brackets hold nothing.
    const QString id = textBetween(item, QStringLiteral("["), QStringLiteral("]"));
    return id.isNull() ? QStringLiteral("") : id;
}

void ChannelWindow::take()
{
    const QString projectId = chosenProjectId();
    if (projectId.isNull())
        return;
    const QStringList codes = optionCodes();
    QPointer<ChannelWindow> self(this);
    QString reply;
    {
        platform::WindowLock lock(this);
        setStatus(Taking);
        platform::waitPumping(m_spec.takePauseMs);
        if (!self)
            return;
        reply = fetch(channelCalls::take(m_spec, projectId, codes));
        if (!self)
            return;
    }
    handleTakeReply(projectId, reply);
}

void ChannelWindow::takeDesignated()
{
    const QString projectId = chosenProjectId();
    if (projectId.isNull())
        return;
    const QStringList codes = optionCodes();
    QPointer<ChannelWindow> self(this);
    platform::WindowLock lock(this);
    if (!m_spec.designatedCheckFirst) {
        setStatus(Taking);
        platform::waitPumping(m_spec.designatedPauseMs);
        if (!self)
            return;
    }
    const QString number = removeBlanks(m_number->text());
    if (!isMainland(number)) {
        lock.release();
        platform::messageBox(this, BadNumber, {}, platform::MessageIcon::None);
        return;
    }
    if (m_spec.designatedCheckFirst) {
        setStatus(Taking);
        platform::waitPumping(m_spec.designatedPauseMs);
        if (!self)
            return;
    }
    const QString reply = fetch(channelCalls::designated(m_spec, projectId, codes, number));
    if (!self)
        return;
    lock.release();
    handleTakeReply(projectId, reply);
}

void ChannelWindow::handleTakeReply(const QString& projectId, const QString& reply)
{
    // A success reply without the fields of a number is shown like a refusal: the window stays
    // idle, since there is no number to poll for.
    const std::optional<channelReplies::Taken> taken = channelReplies::taken(reply);
    if (!taken) {
        setStatus(reply);
        return;
    }
    m_projectId = projectId;
    m_pollProjectId = taken->pollProjectId;
    m_orderId = taken->orderId;
    m_number->setText(taken->number);
    ++m_generation;
    enterHolding();
}

void ChannelWindow::release()
{
    const QString number = m_number->text();
    if (number.isEmpty())
        return;
    const QString projectId = m_spec.releaseProject == ReleaseProject::Taken ? m_pollProjectId : m_projectId;
    QPointer<ChannelWindow> self(this);
    QString reply;
    {
        platform::WindowLock lock(this);
        reply = fetch(channelCalls::release(m_spec, projectId, number));
        if (!self)
            return;
    }
    // Nothing came back: the release is not known to have happened, so the number stays held.
    if (reply.isEmpty())
        return;
    ++m_generation;
    m_number->clear();
    setStatus(reply);
    leaveHolding();
}

void ChannelWindow::copyNumber()
{
    platform::setClipboardText(m_number->text());
}

void ChannelWindow::enterHolding()
{
    m_holding = true;
    setHoldingControlsEnabled(false);
    m_pollTimer->start(timing::scaled(m_spec.pollPeriodMs));
    m_timeoutTimer->start(timing::scaled(m_spec.timeoutMs));
}

void ChannelWindow::leaveHolding()
{
    m_holding = false;
    setHoldingControlsEnabled(true);
    m_pollTimer->stop();
    m_timeoutTimer->stop();
}

void ChannelWindow::setHoldingControlsEnabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_search, m_searchButton, m_projects, m_number,
                                                            m_takeButton, m_designatedButton})
        control->setEnabled(enabled);
    for (qsizetype i = 0; i < m_spec.options.size(); ++i)
        if (m_spec.options.at(i).lockedWhileHolding)
            m_options.at(static_cast<size_t>(i))->setEnabled(enabled);
}

int ChannelWindow::runningPolls() const
{
    int running = 0;
    for (const auto& poll : m_polls)
        running += poll->isRunning() ? 1 : 0;
    return running;
}

HeldChannelNumber ChannelWindow::heldNumber() const
{
    return {m_pollProjectId, m_number->text(), m_orderId, m_generation};
}

void ChannelWindow::startPoll()
{
    // Every tick starts a poll of its own, whether or not earlier ones have ended; the ended
    // ones are let go here.
    std::erase_if(m_polls, [](const std::unique_ptr<platform::Worker>& poll) { return !poll->isRunning(); });
    const ChannelSpec* spec = &m_spec;
    auto poll = std::make_unique<platform::Worker>([this, spec] {
        struct Request {
            quint64 generation = 0;
            QString url;
        };
        const auto request = platform::onWindowThread<std::optional<Request>>(
            this,
            [this, spec]() -> std::optional<Request> {
                const HeldChannelNumber held = heldNumber();
                if (held.pollProjectId.isEmpty())
                    return std::nullopt;
                const CurrentUser& user = currentUser();
                const ServiceCall call = channelCalls::poll(*spec, held.pollProjectId, held.number, held.orderId);
                return Request{held.generation, call.url(serverTable(), {user.userName, user.password})};
            },
            std::nullopt);
        if (!request)
            return;
        const QString reply = platform::webFetchText(request->url);
        if (platform::currentStopRequested())
            return;
        const quint64 generation = request->generation;
        platform::postToWindowThread(this, [this, generation, reply] { applyPoll(generation, reply); });
    });
    poll->start();
    m_polls.push_back(std::move(poll));
}

void ChannelWindow::applyPoll(quint64 generation, const QString& reply)
{
    // A reply for a number the window no longer holds is dropped, and a late reply never
    // overwrites the SMS received.
    if (generation != m_generation || m_status->toPlainText().contains(Received))
        return;
    // Once the window has stopped waiting (the time-out), only the SMS itself still counts: a
    // late progress text would hide the time-out.
    const bool received = channelReplies::succeeded(reply);
    if (!m_holding && !received)
        return;
    setStatus(reply);
    if (!received)
        return;
    leaveHolding();
    if (!isActiveWindow())
        platform::showNotification(rowState::Arrived, smsNotificationText(m_number->text(), reply));
}

void ChannelWindow::stopPolls()
{
    m_pollTimer->stop();
    m_timeoutTimer->stop();
    for (const auto& poll : m_polls)
        poll->requestStop();
    for (const auto& poll : m_polls)
        poll->stopAndWait();
    m_polls.clear();
}

void ChannelWindow::closeEvent(QCloseEvent* event)
{
    // Nothing is sent on close: a held number stays with the user at the service.
    stopPolls();
    event->accept();
}

} // namespace lanque
