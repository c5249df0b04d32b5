/*
 * Runs one channel's number window, whose rows, checks, pauses and polls follow a ChannelSpec.
 * Clicks that ask the service go through exclusively(), so these handlers do not overlap.
 * Searching fills the project lists; taking a number leads through handleTakeReply() into the
 * holding state, where a poll loop and a time-out run. The SMS, the time-out or a release ends
 * that state. m_generation marks the number the window holds, so that late replies can be
 * recognised, and handlers return after an await without a result because the window may be gone.
 */
#include "ui/channels/ChannelWindow.h"

#include "core/Timing.h"
#include "core/numbers/NumberRow.h"
#include "core/text/Text.h"
#include "data/ChannelSearch.h"
#include "data/PatternMatcher.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "platform/Notification.h"
#include "platform/WindowLock.h"
#include "platform/base/ServiceCall.h"
#include "ui/channels/ChannelOptionRows.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ServerGet.h"
#include "ui/numbers/CodePoller.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace lanque {

namespace {
const QString SearchPlaceholder = QStringLiteral("输入要搜索的项目名称");
const QString KeywordPlaceholder = QStringLiteral("输入关键字");
const QString NoSearchText = QStringLiteral("请输入要搜索的项目");
const QString NoKeyword = QStringLiteral("未设置项目关键词，请先填写项目关键词");
const QString NoProject = QStringLiteral("请先选择项目");
const QString BadNumber = QStringLiteral("请填写正确的手机号码");
const QString NoNumber = QStringLiteral("请填写要指定的号码");
const QString NoMobileNumber = QStringLiteral("请填写要指定的手机号码");
const QString Searching = QStringLiteral("正在搜索...");
const QString SearchDone = QStringLiteral("搜索完毕");
const QString NothingFound = QStringLiteral("未搜索到相关项目");
const QString NoExclusiveFound = QStringLiteral("未搜索到相关专属项目");
const QString LoadingExclusive = QStringLiteral(
    "正在搜索专属项目...[提示:项目如果比较多加载会比较慢，遇到加载不出来的情况可以等搜索完毕再点几次尝试]");
const QString LoadingShared = QStringLiteral("正在获取专属列表...");
const QString Taking = QStringLiteral("正在获取手机号...");
const QString Released = QStringLiteral("释放成功");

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

// List items carry their project id in square brackets: "[12]abc" gives "12".
QString projectIdOf(const QString& item)
{
    return textBetween(item, QStringLiteral("["), QStringLiteral("]"));
}

// A release that no window waits for: the request runs to its end and its reply goes unread.
QCoro::Task<> sendRelease(QString url)
{
    // A newly made Lifeline is tied to no window, so closing one does not end this fetch.
    co_await platform::webFetchBytes(platform::Lifeline(), std::move(url));
}

// Counts a poll while it waits for its reply, also when it ends after its window.
class RunningPoll {
  public:
    // The count is reached through a shared pointer, so the destructor still has an int to
    // decrement when the window went first.
    explicit RunningPoll(std::shared_ptr<int> running) : m_running(std::move(running)) { ++*m_running; }
    ~RunningPoll() { --*m_running; }
    // A copy would count down twice for one count up.
    RunningPoll(const RunningPoll&) = delete;
    RunningPoll& operator=(const RunningPoll&) = delete;

  private:
    std::shared_ptr<int> m_running;
};
} // namespace

ChannelWindow::ChannelWindow(const ChannelSpec& spec, QWidget* parent) : QWidget(parent, Qt::Window), m_spec(spec)
{
    // Closing deletes the window, so a coroutine can resume after its object is gone. Hence the
    // lifelines and the tests after each await in the handlers.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(spec.title);
    setWindowTitle(spec.title);
    resize(spec.width, spec.height);

    auto* layout = new QVBoxLayout(this);
    // The order matters beyond the layout: buildExclusiveRows() connects to m_projects, made here,
    // and puts its list into a row of m_options.
    buildSubjectRows(layout);
    m_options = new ChannelOptionRows(spec, this, layout);
    buildExclusiveRows(layout);
    buildNumberRows(layout);

    m_timeoutTimer = new QTimer(this);
    m_timeoutTimer->setObjectName(QStringLiteral("超时短信时钟"));
    // One shot per number: enterHolding() starts it, and leaving the holding state stops it.
    m_timeoutTimer->setSingleShot(true);
    // A channel without a time-out text keeps the last status on show, although polling has ended.
    connect(m_timeoutTimer, &QTimer::timeout, this, [this] {
        finishHolding();
        if (!m_spec.timeoutText.isEmpty())
            setStatus(m_spec.timeoutText);
    });
}

ChannelWindow::~ChannelWindow()
{
    // The poll loop ends here, before anything of the window goes.
    stopPolling();
}

void ChannelWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The notice and the channel's own choices come once the window is up; nothing waits for
    // them, and a window closed meanwhile ends their requests.
    if (!m_started) {
        // A show event also comes when a hidden window is shown again; the flag keeps the loading
        // to the first one.
        m_started = true;
        loadNoticeAndChoices();
    }
}

QCoro::Task<> ChannelWindow::exclusively(Handler handler)
{
    // One handler at a time: a second click while one waits does nothing.
    if (m_busy)
        co_return;
    m_busy = true;
    // Taken before the await, since a deleted window can no longer be asked. Afterwards it tells
    // whether m_busy may still be written.
    const platform::Lifeline line = platform::lifeline(this);
    co_await (this->*handler)();
    if (line.alive())
        m_busy = false;
}

// Runs outside exclusively(), so these requests do not make the buttons drop clicks. The notice is
// awaited first and then each supplied list in turn; a missing result ends the whole chain.
QCoro::Task<> ChannelWindow::loadNoticeAndChoices()
{
    // A failed fetch leaves the box or the list empty.
    if (m_notice) {
        const std::optional<QString> notice = co_await webText(this, channelCalls::notice(m_spec));
        if (!notice)
            co_return;
        m_notice->setPlainText(*notice);
    }
    // Options with fixed choices were filled when their rows were built, so only the supplied ones
    // cause a request.
    for (qsizetype i = 0; i < m_spec.options.size(); ++i) {
        const ChannelOption& option = m_spec.options.at(i);
        if (option.suppliedBy.isEmpty())
            continue;
        const std::optional<QString> reply = co_await webText(this, channelCalls::suppliedChoices(m_spec, option));
        if (!reply)
            co_return;
        m_options->fillSupplied(static_cast<int>(i), *reply);
    }
}

void ChannelWindow::buildSubjectRows(QVBoxLayout* layout)
{
    // These two flags give three forms: a keyword box with a help button; an exclusive window with
    // a search, a load and a choose row; or a search with a single project list. A channel with
    // modes is not an exclusive window even if it has an exclusive list path, as its second list
    // comes from buildExclusiveRows().
    const bool keyword = m_spec.subject == ChannelSubject::Keyword;
    const bool exclusiveWindow = !m_spec.exclusiveListPath.isEmpty() && !m_spec.hasModes;
    auto* row = new QHBoxLayout;
    m_search = platform::named(new platform::PlaceholderEdit(this), QStringLiteral("编辑框4"));
    m_search->setPlaceholder(keyword ? KeywordPlaceholder : SearchPlaceholder);
    const QString caption = keyword || exclusiveWindow ? QStringLiteral("关键字") : QStringLiteral("搜索项目");
    row->addWidget(platform::caption(this, QStringLiteral("标签3"), caption, m_search));
    row->addWidget(m_search, 1);
    const QString buttonText = keyword           ? QStringLiteral("关键字说明")
                               : exclusiveWindow ? QStringLiteral("搜索项目")
                                                 : QStringLiteral("搜索");
    m_searchButton = namedButton(this, QStringLiteral("按钮2"), buttonText);
    row->addWidget(m_searchButton);
    layout->addLayout(row);
    // A keyword channel gets no project list here, which is why chosenSubject() tests the subject
    // before it calls takeItem().
    if (keyword) {
        connect(m_searchButton, &QPushButton::clicked, this, [this] { exclusively(&ChannelWindow::showKeywordHelp); });
        return;
    }
    connect(m_searchButton, &QPushButton::clicked, this, [this] { exclusively(&ChannelWindow::search); });
    if (m_spec.hasModes)
        buildModeRow(layout);

    m_projects = platform::named(new QComboBox(this), QStringLiteral("组合框_取号_项目列表"));
    if (!exclusiveWindow) {
        layout->addWidget(m_projects);
        return;
    }
    auto* loadRow = new QHBoxLayout;
    loadRow->addWidget(platform::caption(this, QStringLiteral("标签2"), QStringLiteral("加载项目"), m_projects));
    loadRow->addWidget(m_projects, 1);
    auto* load = namedButton(this, QStringLiteral("按钮7"), QStringLiteral("加载项目"));
    loadRow->addWidget(load);
    layout->addLayout(loadRow);
    connect(load, &QPushButton::clicked, this, [this] { exclusively(&ChannelWindow::loadExclusiveProjects); });

    auto* chooseRow = new QHBoxLayout;
    m_exclusive = platform::named(new QComboBox(this), QStringLiteral("组合框_取号_项目列表1"));
    chooseRow->addWidget(platform::caption(this, QStringLiteral("标签4"), QStringLiteral("选择项目"), m_exclusive));
    chooseRow->addWidget(m_exclusive, 1);
    layout->addLayout(chooseRow);
}

void ChannelWindow::buildModeRow(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    m_ordinaryMode = platform::named(new QCheckBox(QStringLiteral("使用普通项目"), this), QStringLiteral("选择框1"));
    m_exclusiveMode = platform::named(new QCheckBox(QStringLiteral("使用专属项目"), this), QStringLiteral("选择框2"));
    m_ordinaryMode->setChecked(true);
    row->addWidget(m_ordinaryMode);
    row->addWidget(m_exclusiveMode);
    row->addStretch(1);
    layout->addLayout(row);
    // clicked and not toggled: switchMode() sets both boxes itself, which emits toggled and would
    // call it again. A click on the box already checked unchecks it, and switchMode() checks it
    // once more.
    connect(m_ordinaryMode, &QCheckBox::clicked, this, [this] { switchMode(ChannelMode::Ordinary); });
    connect(m_exclusiveMode, &QCheckBox::clicked, this, [this] { switchMode(ChannelMode::Exclusive); });
}

void ChannelWindow::buildExclusiveRows(QVBoxLayout*)
{
    if (!m_spec.hasModes)
        return;
    // The exclusive projects stand in the place of the first option (the operator list) and are
    // shown only in the exclusive mode.
    m_exclusive = platform::named(new QComboBox(this), QStringLiteral("组合框_专属_项目列表"));
    // Needs a first option, and one of the list form, because switchMode() hides and shows that
    // option's list and caption.
    m_options->row(0)->addWidget(m_exclusive, 1);
    m_exclusive->hide();
    // activated is not emitted when search() selects the first project by code, so search() loads
    // that project's exclusive list itself.
    connect(m_projects, &QComboBox::activated, this,
            [this](int) { exclusively(&ChannelWindow::loadSelectedSharedExclusive); });
}

void ChannelWindow::buildNumberRows(QVBoxLayout* layout)
{
    m_number = platform::named(new QLineEdit(this), QStringLiteral("编辑框1"));
    layout->addWidget(m_number);

    auto* buttons = new QHBoxLayout;
    auto* takeButton = namedButton(this, QStringLiteral("按钮3"), QStringLiteral("获取号码"));
    auto* designatedButton = namedButton(this, QStringLiteral("按钮4"), QStringLiteral("指定号码"));
    auto* copy = namedButton(this, QStringLiteral("按钮1"), QStringLiteral("复制号码"));
    auto* releaseButton = namedButton(this, QStringLiteral("按钮5"), QStringLiteral("释放号码"));
    for (QPushButton* b : {takeButton, designatedButton, copy, releaseButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(takeButton, &QPushButton::clicked, this, [this] { exclusively(&ChannelWindow::take); });
    connect(designatedButton, &QPushButton::clicked, this, [this] { exclusively(&ChannelWindow::takeDesignated); });
    // Copying asks the service nothing, so it needs no turn in exclusively().
    connect(copy, &QPushButton::clicked, this, &ChannelWindow::copyNumber);
    connect(releaseButton, &QPushButton::clicked, this, [this] { exclusively(&ChannelWindow::release); });

    m_status = textBox(this, QStringLiteral("编辑框5"));
    layout->addWidget(m_status, 2);

    if (!m_spec.relatedWindowTitle.isEmpty()) {
        auto* related = namedButton(this, m_spec.relatedButtonName, m_spec.relatedButtonText);
        layout->addWidget(related);
        connect(related, &QPushButton::clicked, this, [this] { Q_EMIT windowRequested(m_spec.relatedWindowTitle); });
    }
    auto* back = namedButton(this, QStringLiteral("按钮6"), QStringLiteral("返回"));
    layout->addWidget(back);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    // Without a notice path no box is made, and loadNoticeAndChoices() takes the missing box as
    // the sign to skip the request.
    if (!m_spec.noticePath.isEmpty()) {
        m_notice = textBox(this, QStringLiteral("编辑框2"));
        layout->addWidget(m_notice, 1);
    }
}

// Used by the search and by both ways of loading exclusive projects. The parameters are values,
// because a reference could dangle by the time the pause is over.
QCoro::Task<std::optional<QString>> ChannelWindow::fetchAfterPause(QString status, ServiceCall call)
{
    // The window is held from the status to the reply; nothing when it went meanwhile.
    const platform::WindowLock hold(this);
    setStatus(status);
    const bool paused = co_await platform::pause(this, m_spec.searchPauseMs);
    if (!paused)
        co_return std::nullopt;
    co_return co_await webText(this, std::move(call));
}

void ChannelWindow::setStatus(const QString& text)
{
    m_status->setPlainText(text);
}

// A channel without mode boxes counts as ordinary.
ChannelMode ChannelWindow::mode() const
{
    return m_exclusiveMode && m_exclusiveMode->isChecked() ? ChannelMode::Exclusive : ChannelMode::Ordinary;
}

QString ChannelWindow::takeItem() const
{
    // With modes, the checked box decides which list counts. Without them, the mere presence of
    // the exclusive list does: an exclusive window takes from its second list even though mode()
    // says ordinary.
    const bool exclusive = m_exclusive && (!m_spec.hasModes || mode() == ChannelMode::Exclusive);
    return exclusive ? m_exclusive->currentText() : m_projects->currentText();
}

QCoro::Task<> ChannelWindow::showKeywordHelp()
{
    co_await platform::ask(this, m_spec.keywordHelp, {}, platform::MessageIcon::None);
}

void ChannelWindow::switchMode(ChannelMode chosen)
{
    const bool exclusive = chosen == ChannelMode::Exclusive;
    // Both boxes are set from the chosen mode, which keeps exactly one checked without a button
    // group.
    m_ordinaryMode->setChecked(!exclusive);
    m_exclusiveMode->setChecked(exclusive);
    m_options->caption(0)->setVisible(!exclusive);
    m_options->list(0)->setVisible(!exclusive);
    m_exclusive->setVisible(exclusive);
    // The search filters projects by mode, so items found in the other mode are not kept; the user
    // has to search again.
    m_projects->clear();
    m_exclusive->clear();
}

QCoro::Task<> ChannelWindow::search()
{
    // A box that shows its hint counts as empty, and so does one that holds nothing but blanks.
    if (m_search->showsPlaceholder() || removeBlanks(m_search->text()).isEmpty()) {
        co_await platform::ask(this, NoSearchText, {}, platform::MessageIcon::Question);
        co_return;
    }
    const QString keyword = removeBlanks(m_search->text());
    // Emptied before the request, so that projects of an earlier search cannot be taken for
    // results of this one.
    m_projects->clear();
    if (m_exclusive)
        m_exclusive->clear();
    const std::optional<QString> fetched = co_await fetchAfterPause(Searching, channelCalls::search(m_spec, keyword));
    if (!fetched)
        co_return;
    const QString& reply = *fetched;
    // Read once, so the filter applied to the reply and the loading of the exclusive list below go
    // by the same mode.
    const bool exclusiveMode = mode() == ChannelMode::Exclusive;
    // Three outcomes: a channel of the record form splits the reply into items, another form may
    // yield a project list, and a reply that is no list is shown as the status.
    if (m_spec.searchForm == ChannelSearchForm::Records) {
        const QStringList items = channelReplies::recordItems(reply);
        // The number passed with an item counts from 1 in this form and from 0 in the other: three
        // items get 1, 2, 3 here and 0, 1, 2 there.
        for (qsizetype i = 0; i < items.size(); ++i)
            platform::addItem(m_projects, items.at(i), static_cast<int>(i + 1));
        setStatus(SearchDone);
    } else if (const std::optional<QStringList> items = channelSearchItems(reply, !exclusiveMode)) {
        for (qsizetype i = 0; i < items->size(); ++i)
            platform::addItem(m_projects, items->at(i), static_cast<int>(i));
        // In the exclusive mode the first project's exclusive list comes with the search.
        if (exclusiveMode && !m_projects->itemText(0).isEmpty()) {
            // loadSharedExclusive() returns no result, so this line alone tells whether the window
            // is still there afterwards.
            const platform::Lifeline line = platform::lifeline(this);
            co_await loadSharedExclusive(m_projects->itemText(0));
            if (!line.alive())
                co_return;
        }
        setStatus(SearchDone);
    } else {
        setStatus(reply);
    }
    // Reached after a refusal too, so the list then holds the nothing-found entry while the status
    // shows the reply.
    if (m_projects->count() == 0)
        m_projects->addItem(NothingFound);
    m_projects->setCurrentIndex(0);
}

QCoro::Task<> ChannelWindow::loadExclusiveProjects()
{
    const QString item = m_projects->currentText();
    // With no project selected nothing is asked and the exclusive list keeps its items.
    if (!item.isEmpty()) {
        m_exclusive->clear();
        const std::optional<QString> fetched =
            co_await fetchAfterPause(LoadingExclusive, channelCalls::exclusiveList(m_spec, projectIdOf(item)));
        if (!fetched)
            co_return;
        const QStringList items = channelReplies::recordItems(*fetched);
        for (qsizetype i = 0; i < items.size(); ++i)
            platform::addItem(m_exclusive, items.at(i), static_cast<int>(i + 1));
        if (m_exclusive->count() == 0)
            m_exclusive->addItem(NoExclusiveFound);
        setStatus(SearchDone);
    }
    m_exclusive->setCurrentIndex(0);
}

// In the ordinary mode selecting a project needs no request, as takeItem() reads the project list
// directly.
QCoro::Task<> ChannelWindow::loadSelectedSharedExclusive()
{
    if (mode() == ChannelMode::Exclusive && !m_projects->currentText().isEmpty())
        co_await loadSharedExclusive(m_projects->currentText());
}

// Serves the windows with modes, from search() and from a project selection. Unlike
// loadExclusiveProjects(), which reads a reply as records, it tells a list from a message and
// shows the message as the status.
QCoro::Task<> ChannelWindow::loadSharedExclusive(QString item)
{
    m_exclusive->clear();
    const std::optional<QString> fetched =
        co_await fetchAfterPause(LoadingShared, channelCalls::exclusiveList(m_spec, projectIdOf(item)));
    // An empty reply changes nothing more; a reply that is no list is the service's word.
    if (!fetched || fetched->isEmpty())
        co_return;
    const std::optional<QStringList> items = channelReplies::sharedExclusiveItems(*fetched);
    if (!items) {
        setStatus(*fetched);
        co_return;
    }
    for (qsizetype i = 0; i < items->size(); ++i)
        platform::addItem(m_exclusive, items->at(i), static_cast<int>(i));
    if (m_exclusive->count() == 0)
        m_exclusive->addItem(NoExclusiveFound);
    m_exclusive->setCurrentIndex(0);
    setStatus(SearchDone);
}

// Gives the keyword or project id to send. An empty result means the user has already been told
// what is missing, so callers just return.
QCoro::Task<std::optional<QString>> ChannelWindow::chosenSubject()
{
    if (m_spec.subject == ChannelSubject::Keyword) {
        // Only an empty box is refused; the keyword goes out as typed, blanks included.
        if (m_search->showsPlaceholder() || m_search->text().isEmpty()) {
            co_await platform::ask(this, NoKeyword, {}, platform::MessageIcon::None);
            co_return std::nullopt;
        }
        co_return m_search->text();
    }
    const QString item = takeItem();
    if (item.isEmpty()) {
        co_await platform::ask(this, NoProject, {}, platform::MessageIcon::None);
        co_return std::nullopt;
    }
    // Never null for a chosen item, even when its brackets hold nothing.
    const QString id = projectIdOf(item);
    co_return id.isNull() ? QStringLiteral("") : id;
}

QCoro::Task<std::optional<QString>> ChannelWindow::takeRequest(QString subject, ServiceCall call)
{
    // A number the service hands out after the window went is nobody's: it goes back at once,
    // through the channel's own release for it.
    const ChannelSpec spec = m_spec;
    // Owns copies of the spec and the subject and does not use the window, since it runs when the
    // window is gone. A reply that names no number leaves nothing to give back.
    LateText releaseLate = [spec, subject](const QString& reply) {
        const std::optional<channelReplies::Taken> taken = channelReplies::taken(spec.takeReply, reply);
        if (!taken)
            return;
        // The last field, which pollRequest() fills with the search text, stays empty for a
        // release, here as in release().
        const ChannelHeld held{subject, taken->pollProjectId, taken->number, taken->orderId, {}};
        const CurrentUser& user = currentUser();
        sendRelease(channelCalls::release(spec, held).url(serverTable(), {user.userName, user.password}));
    };
    // take() already holds the window at this point, but takeDesignated() does not, so the hold is
    // made here for both.
    const platform::WindowLock hold(this);
    co_return co_await webTextBeyond(this, std::move(call), std::move(releaseLate));
}

QCoro::Task<> ChannelWindow::take()
{
    const std::optional<QString> subject = co_await chosenSubject();
    if (!subject)
        co_return;
    // Read before the status pause, so the request carries the options as they stood at the press.
    const QStringList codes = m_options->codes();
    // Declared outside the block, so the hold ends before handleTakeReply() locks the channel's
    // controls.
    std::optional<QString> reply;
    {
        // The window stays held from the status to the reply.
        const platform::WindowLock hold(this);
        if (m_spec.takeShowsStatus) {
            setStatus(Taking);
            const bool paused = co_await platform::pause(this, m_spec.takePauseMs);
            if (!paused)
                co_return;
        }
        reply = co_await takeRequest(*subject, channelCalls::take(m_spec, *subject, codes, mode()));
        if (!reply)
            co_return;
    }
    handleTakeReply(*subject, *reply);
}

QCoro::Task<std::optional<QString>> ChannelWindow::designatedNumber(QStringList codes)
{
    const QString typed = m_number->text();
    QString refusal;
    QString number;
    // An empty box gives NoNumber under FilledMainland and NoMobileNumber under Filled and
    // FilledNoBlanks. Filled sends the text as typed. FilledNoBlanks removes the blanks first and
    // answers a box of blanks only with NoNumber.
    switch (m_spec.designatedCheck) {
    case DesignatedCheck::Mainland:
    case DesignatedCheck::FilledMainland:
        number = removeBlanks(typed);
        if (m_spec.designatedCheck == DesignatedCheck::FilledMainland && number.isEmpty())
            refusal = NoNumber;
        else if (!isMainland(number))
            refusal = BadNumber;
        break;
    case DesignatedCheck::Filled:
        number = typed;
        if (typed.isEmpty())
            refusal = NoMobileNumber;
        break;
    case DesignatedCheck::FilledNoBlanks: {
        if (typed.isEmpty()) {
            refusal = NoMobileNumber;
            break;
        }
        const QString bare = removeBlanks(typed);
        if (bare.isEmpty()) {
            refusal = NoNumber;
            break;
        }
        // A card type with a dialling code gets it in front; the box shows what is sent.
        number = channels::withDiallingCode(m_spec, codes.value(m_spec.diallingOption), bare);
        if (number != bare)
            m_number->setText(number);
        break;
    }
    }
    if (!refusal.isEmpty()) {
        co_await platform::ask(this, refusal, {}, platform::MessageIcon::None);
        co_return std::nullopt;
    }
    co_return number;
}

// The hold covers the status and its pause only; takeRequest() makes its own for the request.
// False means the caller has to stop.
QCoro::Task<bool> ChannelWindow::showTakingStatus()
{
    const platform::WindowLock hold(this);
    setStatus(Taking);
    co_return co_await platform::pause(this, m_spec.designatedPauseMs);
}

QCoro::Task<> ChannelWindow::takeDesignated()
{
    const std::optional<QString> subject = co_await chosenSubject();
    if (!subject)
        co_return;
    const QStringList codes = m_options->codes();
    // The channel decides when the status appears. BeforeCheck shows it and waits even for a
    // number that is then refused; AfterCheck shows it for an accepted number only. With neither
    // value the request goes out without it.
    if (m_spec.designatedStatus == DesignatedStatus::BeforeCheck) {
        const bool shown = co_await showTakingStatus();
        if (!shown)
            co_return;
    }
    const std::optional<QString> number = co_await designatedNumber(codes);
    if (!number)
        co_return;
    if (m_spec.designatedStatus == DesignatedStatus::AfterCheck) {
        const bool shown = co_await showTakingStatus();
        if (!shown)
            co_return;
    }
    const std::optional<QString> reply =
        co_await takeRequest(*subject, channelCalls::designated(m_spec, *subject, codes, *number, mode()));
    if (!reply)
        co_return;
    handleTakeReply(*subject, *reply);
}

void ChannelWindow::handleTakeReply(const QString& subject, const QString& reply)
{
    // A reply that names no number (a refusal, or a success without the number's fields) is
    // shown, and the window stays idle: there is no number to poll for.
    const std::optional<channelReplies::Taken> taken = channelReplies::taken(m_spec.takeReply, reply);
    if (!taken) {
        setStatus(reply);
        return;
    }
    // What was asked for and what the reply names are kept apart: the poll and release calls are
    // given both ids.
    m_projectId = subject;
    m_pollProjectId = taken->pollProjectId;
    m_orderId = taken->orderId;
    m_number->setText(taken->number);
    // Raised before polling starts. If the last number was generation 4, this one is 5, and a poll
    // of the old number that answers now still carries 4 and is dropped by applyPoll().
    ++m_generation;
    enterHolding();
}

QCoro::Task<> ChannelWindow::release()
{
    const QString number = m_number->text();
    // With an empty box no request is sent, and the user is told so only on channels that have a
    // text for it.
    if (number.isEmpty()) {
        if (!m_spec.emptyReleaseMessage.isEmpty())
            co_await platform::ask(this, m_spec.emptyReleaseMessage, {}, platform::MessageIcon::None);
        co_return;
    }
    const ChannelHeld held{m_projectId, m_pollProjectId, number, m_orderId, {}};
    // The service is never asked for the SMS of a number it is releasing: the polls stop first.
    stopPolling();
    // This also clears m_holding, and that decides below whether polling resumes after an empty
    // reply.
    if (m_spec.releaseLeavesHoldingFirst)
        leaveHolding();
    std::optional<QString> reply;
    {
        const platform::WindowLock hold(this);
        reply = co_await webText(this, channelCalls::release(m_spec, held));
        if (!reply)
            co_return;
    }
    // Nothing came back: the release is not known to have happened, so the number stays (held,
    // with its polls going on, unless the window left the holding state before asking).
    if (reply->isEmpty()) {
        // If the time-out fired during the request, finishHolding() has cleared m_holding and the
        // polls stay off.
        if (m_holding)
            startPolling();
        co_return;
    }
    // Raised for a refusal as well: polls sent before the release may still answer, and their text
    // must not replace the reply shown below.
    ++m_generation;
    // Success clears the number, a refusal leaves it in the box. A channel that needs a success
    // reply shows the fixed text, others show what the service wrote.
    if (channelReplies::released(m_spec.releaseNeedsSuccess, *reply)) {
        m_number->clear();
        setStatus(m_spec.releaseNeedsSuccess ? Released : *reply);
    } else {
        setStatus(*reply);
    }
    leaveHolding();
}

bool ChannelWindow::timeoutRunning() const
{
    return m_timeoutTimer->isActive();
}

void ChannelWindow::copyNumber()
{
    // An empty box leaves the clipboard as it is.
    if (!m_number->text().isEmpty())
        platform::setClipboardText(m_number->text());
}

void ChannelWindow::enterHolding()
{
    m_holding = true;
    setHoldingControlsEnabled(false);
    startPolling();
    // Starting a running timer restarts it, so a number taken while another is held gets its full
    // time.
    m_timeoutTimer->start(timing::scaled(m_spec.timeoutMs));
}

// Ends the waiting after the SMS or the time-out. The controls are freed only if the channel says
// so; otherwise they stay locked until leaveHolding(), which a release reaches.
void ChannelWindow::finishHolding()
{
    m_holding = false;
    stopPolling();
    m_timeoutTimer->stop();
    if (m_spec.finishFreesControls)
        setHoldingControlsEnabled(true);
}

// Differs from finishHolding() in freeing the controls on every channel, because after a release
// no number is left to protect.
void ChannelWindow::leaveHolding()
{
    m_holding = false;
    setHoldingControlsEnabled(true);
    stopPolling();
    m_timeoutTimer->stop();
}

void ChannelWindow::setHoldingControlsEnabled(bool enabled)
{
    // Controls are found by object name, so the names in the spec must match those given when the
    // rows were built. A name without a control is passed over.
    for (const QString& name : m_spec.lockedControls)
        if (auto* control = findChild<QWidget*>(name))
            control->setEnabled(enabled);
}

// Builds a poll from what the window holds at this moment. Without the field the channel needs,
// the result is empty: that pass asks nothing, and the loop goes on.
std::optional<ChannelWindow::PollRequest> ChannelWindow::pollRequest() const
{
    ChannelHeld held{m_projectId, m_pollProjectId, m_number->text(), m_orderId, m_search->text()};
    // Used for the tests only; the request carries the number as it stands in the box.
    const QString bare = removeBlanks(held.number);
    switch (m_spec.pollNeeds) {
    case PollNeeds::PollProject:
        if (held.pollProjectId.isEmpty())
            return std::nullopt;
        break;
    case PollNeeds::SelectedProject: {
        // The project of the list of the mode checked now.
        const QString item = takeItem();
        if (item.isEmpty())
            return std::nullopt;
        // Replaces the id the number was taken with, so selecting another project changes what
        // later polls ask for.
        held.projectId = projectIdOf(item);
        break;
    }
    case PollNeeds::MainlandNumber:
        if (bare.isEmpty() || !isMainland(bare))
            return std::nullopt;
        break;
    case PollNeeds::Number:
        if (bare.isEmpty())
            return std::nullopt;
        break;
    }
    // Generation and number travel with the call, so the reply is judged against the number it was
    // asked for and not the one on show when it arrives.
    return PollRequest{m_generation, held.number, channelCalls::poll(m_spec, held)};
}

void ChannelWindow::startPolling()
{
    // Cutting the earlier loop first keeps two loops from polling side by side.
    stopPolling();
    // The old line has been cut, so each loop gets a new one. The loop works on a copy and still
    // sees a cut made through m_pollLoop.
    m_pollLoop = platform::Lifeline();
    pollLoop(m_pollLoop);
}

// Ends the loop only. A poll already waiting for its reply hangs on the window, not on this line,
// and its reply still goes through the tests of applyPoll().
void ChannelWindow::stopPolling()
{
    m_pollLoop.cut();
}

QCoro::Task<> ChannelWindow::pollLoop(platform::Lifeline loop)
{
    // Every period starts a poll of its own, whether or not earlier ones have answered. The line
    // is cut when polling stops and when the window closes or goes, so a pass that ran its time
    // finds the window there.
    while (true) {
        // The pause comes first, so the first poll starts one period after the number arrived:
        // with 5000 ms, at 5, 10 and 15 seconds.
        const bool ran = co_await platform::pause(loop, m_spec.pollPeriodMs, platform::PauseKind::Background);
        if (!ran)
            co_return;
        // Counts passes, including those in which pollRequest() finds nothing to ask;
        // m_runningPolls counts just the polls waiting for a reply.
        ++m_pollPasses;
        poll(m_runningPolls);
    }
}

QCoro::Task<> ChannelWindow::poll(std::shared_ptr<int> running)
{
    const std::optional<PollRequest> request = pollRequest();
    if (!request)
        co_return;
    // Made after the request is known to exist, so a pass without one is not counted. It lives
    // until the coroutine ends, whichever way that happens.
    const RunningPoll counted(std::move(running));
    const std::optional<QString> reply = co_await webText(this, request->call);
    if (!reply)
        co_return;
    applyPoll(request->generation, request->number, *reply);
}

// Two polls of generation 5 may both return the SMS: the first sets m_receivedGeneration to 5, and
// the second is dropped for it. A reply of generation 4 fails the first test.
void ChannelWindow::applyPoll(quint64 generation, const QString& number, const QString& reply)
{
    // A reply for a number the window no longer holds is dropped, and once the SMS of a number
    // is shown no later reply overwrites it.
    if (generation != m_generation || m_receivedGeneration == generation)
        return;
    // Once the window has stopped waiting (the time-out), only the SMS itself still counts: a
    // late progress text would hide the time-out.
    const bool received = channelReplies::pollReceived(m_spec.pollSuccess, reply, number);
    // After the time-out m_holding is false, so a progress text stops here, while an SMS for the
    // same number is still shown.
    if (!m_holding && !received)
        return;
    setStatus(channelReplies::shownPollReply(m_spec.pollStamp, received, reply, QDateTime::currentDateTime()));
    if (!received)
        return;
    m_receivedGeneration = generation;
    // Also stops the time-out, whose text would otherwise replace the SMS.
    finishHolding();
    // The notification is for a user who is busy in another window; in the active one the status
    // box already shows the SMS.
    if (!isActiveWindow())
        platform::showNotification(rowState::Arrived, smsNotificationText(m_number->text(), reply));
}

void ChannelWindow::closeEvent(QCloseEvent* event)
{
    // Nothing is sent on close: a held number stays with the user at the service. The requests
    // and polls of the window end with the close.
    stopPolling();
    m_timeoutTimer->stop();
    event->accept();
}

} // namespace lanque
