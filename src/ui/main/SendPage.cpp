/*
 * Lets the user take a number for a project, send an SMS from it, and release or blacklist it.
 * Button handlers check m_busy and start a coroutine, which holds the window during requests and
 * returns early once an awaited step reports failure. Results go into the controls of m_held,
 * which also serve as the state that later requests read. A poller reads that state through
 * heldNumber() and reports back through applyPollOutcome(). m_generation ties the two together: it
 * rises whenever a number is taken or let go, so late results for an earlier number are dropped.
 */
#include "SendPage.h"

#include "RegionChooser.h"
#include "SendResultPoller.h"
#include "core/Timing.h"
#include "core/numbers/NumberRows.h"
#include "core/numbers/OptionLists.h"
#include "core/numbers/SendRules.h"
#include "core/text/DateTimeText.h"
#include "core/text/Text.h"
#include "engine/NumberCalls.h"
#include "engine/NumberTake.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/WindowLock.h"
#include "ui/common/PageMessage.h"
#include "ui/common/ServerGet.h"
#include "ui/numbers/WindowLine.h"
#include "ui/parts/ProjectPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace lanque {

namespace {
// Disables the window and one button while a handler waits; end() (or the end of the handler)
// enables both again, when the page is still there.
class RequestHold {
  public:
    RequestHold(QWidget* page, QPushButton* button) : m_lock(page), m_button(button) { button->setEnabled(false); }
    ~RequestHold() { end(); }
    RequestHold(const RequestHold&) = delete;
    RequestHold& operator=(const RequestHold&) = delete;
    void end()
    {
        // The pointer is null when the button was destroyed while the handler waited.
        if (m_button)
            m_button->setEnabled(true);
        // Cleared so that the destructor's call after an explicit end() does not enable the button
        // a second time, when another handler may have disabled it.
        m_button = nullptr;
        m_lock.release();
    }

  private:
    platform::WindowLock m_lock;
    QPointer<QPushButton> m_button;
};
} // namespace

SendPage::SendPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("发短信"));
    auto* page = new QVBoxLayout(this);
    buildProjectRows(page);
    m_optionsRow = new QHBoxLayout;
    page->addLayout(m_optionsRow);
    // Needs m_optionsRow, which was created just above.
    buildOptionsRow();
    m_body = new QWidget(this);
    m_body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    (new QVBoxLayout(m_body))->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_body, 1);
    // build() expects the QVBoxLayout that was set on m_body above.
    m_held = SendNumberControls::build(m_body);
    connectNumberControls();
    // The first callback gives the poller a snapshot to ask about; the second brings the outcome
    // back with the generation of that snapshot.
    m_resultPoller = std::make_unique<SendResultPoller>(
        windowLineOf(this), [this] { return heldNumber(); },
        [this](quint64 generation, const SendPollOutcome& outcome) { applyPollOutcome(generation, outcome); });

    // After a favourites load, while the window is still held. The loader may call this from a
    // thread of its own: the load is started on the window thread, where it takes its own hold of
    // the window before the loader lets go of it (the hand-overs keep their order).
    m_picker->setAfterFavourites([this] {
        // Runs at once when already on the window thread and is queued from any other; with the
        // page as context, a queued call is dropped if the page is destroyed first.
        QMetaObject::invokeMethod(this, [this] {
            if (m_sendTo->count() > 0)
                m_sendTo->setCurrentIndex(0);
            loadSendToNumbers();
        });
    });
    // After a search, while the window is still held.
    connect(m_picker, &ProjectPicker::searched, this, [this] {
        if (m_sendTo->count() > 0)
            m_sendTo->setCurrentIndex(0);
        loadSendToNumbers();
    });
    // Only a choice of the user; the search and the loader load the numbers themselves.
    connect(m_picker, &ProjectPicker::projectActivated, this, &SendPage::loadSendToNumbers);
}

SendPage::~SendPage()
{
    // Both workers hold callbacks that capture this page, so they must stop while its members
    // still exist.
    stopWorkers();
}

void SendPage::buildProjectRows(QVBoxLayout* page)
{
    m_picker = new ProjectPicker(ProjectListKind::Send, ProjectPicker::sendPageNames(), this);
    auto* projectRow = new QHBoxLayout;
    projectRow->addWidget(m_picker);
    projectRow->addStretch(1);
    page->addLayout(projectRow);

    m_sendTo = platform::named(new QComboBox(this), QStringLiteral("组合框_发送号码"));
    m_sendTo->setMinimumWidth(751);
    auto* sendToRow = new QHBoxLayout;
    sendToRow->addWidget(platform::caption(this, QStringLiteral("透明标签37"), QStringLiteral("发送号码："), m_sendTo));
    sendToRow->addWidget(m_sendTo);
    sendToRow->addStretch(1);
    page->addLayout(sendToRow);
}

void SendPage::buildOptionsRow()
{
    m_operator = platform::named(new QComboBox(this), QStringLiteral("组合框_运营商1"));
    m_operator->addItems(optionLists::operatorItems());
    // Stays empty until fillRegionList() is called; the other two choosers get their items right
    // here.
    m_region = platform::named(new QComboBox(this), QStringLiteral("组合框_地区1"));
    m_card = platform::named(new QComboBox(this), QStringLiteral("组合框_卡型1"));
    m_card->addItems(optionLists::cardItems());
    m_noFilter =
        platform::named(new QCheckBox(QStringLiteral("不过滤已做号码"), this), QStringLiteral("选择框_发短信_不过滤"));
    m_optionsRow->addWidget(
        platform::caption(this, QStringLiteral("透明标签_发短信_运营商"), QStringLiteral("运营商："), m_operator));
    m_optionsRow->addWidget(m_operator);
    m_optionsRow->addWidget(
        platform::caption(this, QStringLiteral("透明标签_发短信_地区"), QStringLiteral("归属地："), m_region));
    m_optionsRow->addWidget(m_region);
    m_optionsRow->addWidget(
        platform::caption(this, QStringLiteral("透明标签_发短信_卡型"), QStringLiteral("卡型："), m_card));
    m_optionsRow->addWidget(m_card);
    m_optionsRow->addSpacing(16);
    m_optionsRow->addWidget(m_noFilter);
    m_optionsRow->addStretch(1);
    // clicked fires for the user's clicks but not for setChecked(), so code that ticks the box
    // must also set m_sendLoopValue. Ticked gives "2", unticked "1"; the value travels to the
    // service through takeOptions().
    connect(m_noFilter, &QCheckBox::clicked, this,
            [this](bool checked) { m_sendLoopValue = checked ? QStringLiteral("2") : QStringLiteral("1"); });
}

void SendPage::connectNumberControls()
{
    connect(m_held.take, &QPushButton::clicked, this, &SendPage::takeNumber);
    connect(m_held.designatedTake, &QPushButton::clicked, this, &SendPage::takeDesignatedNumber);
    connect(m_held.send, &QPushButton::clicked, this, &SendPage::sendSms);
    connect(m_held.release, &QPushButton::clicked, this,
            [this] { endNumber(calls::release, QStringLiteral("释放号码")); });
    connect(m_held.blacklist, &QPushButton::clicked, this,
            [this] { endNumber(calls::blacklist, QStringLiteral("拉黑号码")); });
    connect(m_held.copyNumber, &QPushButton::clicked, this, &SendPage::copyNumber);
    connect(m_held.copySms, &QPushButton::clicked, this, &SendPage::copySms);
}

void SendPage::fillRegionList()
{
    fillRegionChooser(m_region);
}

void SendPage::startFavouritesLoader()
{
    m_picker->startFavouritesLoader();
}

bool SendPage::favouritesLoaderRunning() const
{
    return m_picker->favouritesLoaderRunning();
}

QComboBox* SendPage::projectList() const
{
    return m_picker->list();
}

void SendPage::startResultPoller()
{
    // Not started by the constructor: the owner decides when polling begins, and stopWorkers()
    // ends it.
    m_resultPoller->start();
}

void SendPage::stopWorkers()
{
    m_picker->stopWorkers();
    m_resultPoller->stop();
}

void SendPage::loadSendToNumbers()
{
    fillSendTo();
}

QCoro::Task<> SendPage::fillSendTo()
{
    // Numbers this load so that overlapping ones can be told apart: if load 1 still waits when
    // load 2 starts, the counter is 2, and the reply to load 1 finds 1 != 2 and is dropped.
    const quint64 load = ++m_sendToLoads;
    // Emptied before the project is checked, so without a project the list does not keep the
    // numbers of the last one.
    m_sendTo->clear();
    const QString id = m_picker->projectId();
    if (id.isEmpty())
        co_return;
    // The window waits with the list, as it does for the search and the favourites that lead here.
    const platform::WindowLock hold(this);
    const std::optional<QString> reply = co_await serviceText(this, calls::sendToNumbers(id));
    if (!reply)
        co_return;
    // A later choice fills the list with its own numbers.
    if (load == m_sendToLoads)
        ProjectPicker::fill(m_sendTo, sendToNumbers(*reply));
}

HeldSendNumber SendPage::heldNumber() const
{
    // The fields and the generation are read together, so an outcome can be matched to exactly
    // this state.
    return HeldSendNumber{m_picker->currentItem(), m_held.number->text(), m_held.status->text(),
                          m_held.takenAt->text(),  m_sendOrderId,         m_generation};
}

void SendPage::applyPollOutcome(quint64 generation, const SendPollOutcome& outcome)
{
    // The page has let go of that number, or taken another, since the poll was made.
    if (generation != m_generation)
        return;
    // An outcome may carry a status, an SMS, both or neither; what is absent leaves its box as it
    // was.
    if (outcome.status)
        m_held.status->setText(shownText(*outcome.status));
    if (outcome.sms)
        m_held.sms->setPlainText(*outcome.sms);
}

void SendPage::letGoOfNumber(bool emptyNumber)
{
    // Outdates polls still under way: one made at generation 4 comes back when the page is at 5,
    // and applyPollOutcome() ignores it.
    ++m_generation;
    // A designated take passes false, so the old number stays visible until a new one replaces it.
    if (emptyNumber)
        m_held.number->clear();
    m_held.sms->clear();
    m_held.takenAt->clear();
    m_held.status->clear();
    m_held.sendText->clear();
}

void SendPage::holdNumber(const QString& order, const QString& number)
{
    // Raised again although letGoOfNumber() did so before the take: a poll made between the two
    // must not write its outcome beside the new number.
    ++m_generation;
    m_sendOrderId = order;
    m_held.number->setText(number);
    m_held.takenAt->setText(dateTimeText(timing::now()));
}

QCoro::Task<bool> SendPage::handleTakeReply(QString reply, QString refusal)
{
    // Three cases follow: a taken number is held, a refusal is shown, and an empty reply passes
    // without a message. The strings are parameters by value because the coroutine may resume
    // after the caller's originals are gone.
    const TakeReply taken = parseTakeReply(reply);
    if (taken.taken) {
        holdNumber(taken.order, taken.number);
    } else if (!reply.isEmpty()) {
        const auto shown = co_await pageAsk(this, refusal);
        // False tells the callers to return at once without touching the page again.
        co_return bool(shown);
    }
    co_return true;
}

TakeOptions SendPage::takeOptions() const
{
    TakeOptions options;
    options.projectItem = m_picker->currentItem();
    options.operatorValue = optionLists::positionValue(m_operator->currentIndex());
    // The region needs the text as well as the position; operator and card are given by position
    // alone.
    options.region = optionLists::regionValue(m_region->currentIndex(), m_region->currentText());
    options.card = optionLists::positionValue(m_card->currentIndex());
    options.loop = m_sendLoopValue;
    return options;
}

void SendPage::takeNumber()
{
    // The four actions share m_busy, so a running one blocks the other three as well as itself. It
    // is checked here, before the coroutine starts, because starting it would already change the
    // page.
    if (!m_busy)
        take();
}

void SendPage::takeDesignatedNumber()
{
    if (!m_busy)
        designatedTake();
}

void SendPage::sendSms()
{
    if (!m_busy)
        send();
}

// Release and blacklist differ only in the request that endCall builds and in the question asked,
// so both take this one path.
void SendPage::endNumber(EndCall endCall, const QString& question)
{
    if (!m_busy)
        end(endCall, question);
}

QCoro::Task<> SendPage::take()
{
    // One take at a time: a second click while this one waits would let go of the number it
    // brings, which would then stay held on the service and be shown nowhere.
    m_busy = true;
    // Comes before the first wait, so the old number, time, status and SMS vanish at the click.
    letGoOfNumber(true);
    RequestHold hold(this, m_held.take);
    const auto paused = co_await platform::pause(this, PauseMs);
    if (!paused)
        co_return;
    // Read after the pause, so the project that counts is the one chosen at this moment.
    const QString item = m_picker->currentItem();
    if (projectItem::isChosen(item)) {
        // The service may give the number although the page goes meanwhile: it is released then.
        const platform::Lifeline line = platform::lifeline(this);
        const ServiceCall call = calls::sendingTake(takeOptions());
        const QString projectId = projectItem::id(item);
        const TakeOutcome outcome = co_await lanque::takeNumber(line, call, projectId);
        // The page no longer exists in this case, so not even m_busy may be touched.
        if (outcome.kind == TakeOutcome::Kind::Gone)
            co_return;
        // A refused take shows the whole reply.
        const auto handled = co_await handleTakeReply(outcome.reply, outcome.reply);
        if (!handled)
            co_return;
    }
    // Also reached with no project chosen: the old number is gone from the page, and no request
    // was made. The hold ends after this line, so the window opens again with m_busy already
    // false.
    m_busy = false;
}

QCoro::Task<> SendPage::designatedTake()
{
    m_busy = true;
    // The number box keeps its text here, so after a refusal it still shows the earlier number,
    // while time, status, SMS and the text to send are cleared.
    letGoOfNumber(false);
    RequestHold hold(this, m_held.designatedTake);
    const auto paused = co_await platform::pause(this, PauseMs);
    if (!paused)
        co_return;
    if (!sendNumberLongEnough(m_held.designated->text())) {
        // Ended by hand so that the message appears with the window and button enabled again.
        // m_busy stays true until it is closed, which keeps a second action from starting behind
        // it.
        hold.end();
        const QString text = QStringLiteral("指定手机号码错误");
        const auto shown = co_await pageAsk(this, text);
        if (!shown)
            co_return;
        m_busy = false;
        co_return;
    }
    const QString item = m_picker->currentItem();
    const QString designated = m_held.designated->text();
    if (projectItem::isChosen(item) && !designated.isEmpty()) {
        const platform::Lifeline line = platform::lifeline(this);
        const QString projectId = projectItem::id(item);
        const ServiceCall call = calls::designatedTake(projectId, designated);
        const TakeOutcome outcome = co_await lanque::takeNumber(line, call, projectId);
        if (outcome.kind == TakeOutcome::Kind::Gone)
            co_return;
        // The message shows the text that refusalText() draws from the reply, where take() shows
        // the reply whole.
        const auto handled = co_await handleTakeReply(outcome.reply, refusalText(outcome.reply));
        if (!handled)
            co_return;
    }
    m_busy = false;
}

QCoro::Task<> SendPage::send()
{
    // All three are copied before the first wait, so the values checked are the values sent,
    // whatever happens to the boxes meanwhile.
    const QString number = m_held.number->text();
    const QString sendTo = m_sendTo->currentText();
    const QString text = m_held.sendText->toPlainText();
    // An empty string means that the input passed; anything else is the message to show.
    const QString problem = sendCheckMessage(number, sendTo, text);
    // Set before the message below, so a second click cannot open another one on top of it.
    m_busy = true;
    if (!problem.isEmpty()) {
        const auto shown = co_await pageAsk(this, problem);
        if (!shown)
            co_return;
        m_busy = false;
        co_return;
    }
    const QString item = m_picker->currentItem();
    if (!projectItem::isChosen(item)) {
        // Without a project the send ends silently: no message and no request.
        m_busy = false;
        co_return;
    }
    // The hold starts only after the checks, so a message about bad input does not appear over a
    // disabled window.
    RequestHold hold(this, m_held.send);
    const auto paused = co_await platform::pause(this, PauseMs);
    if (!paused)
        co_return;
    // The number and the text go as typed: the text keeps its blanks.
    const std::optional<QString> reply =
        co_await serviceText(this, calls::send(projectItem::id(item), sendTo, number, text));
    if (!reply)
        co_return;
    // The reply is shown as it came, whether it reports success or failure. The number and text
    // stay in their boxes, so the same number can be used for another send.
    const auto shown = co_await pageAsk(this, *reply, {}, platform::MessageIcon::None, platform::MessageButtons::Ok);
    if (!shown)
        co_return;
    m_busy = false;
}

QCoro::Task<> SendPage::end(EndCall endCall, QString question)
{
    // Read before the question is asked, so the answer applies to the number that was held at the
    // click.
    const QString item = m_picker->currentItem();
    const QString number = m_held.number->text();
    if (!projectItem::isChosen(item) || number.isEmpty())
        co_return;
    m_busy = true;
    const std::optional<platform::MessageAnswer> answer =
        co_await pageAsk(this, question, {}, platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    // No answer at all differs from No: here the handler just leaves, while No clears m_busy so
    // that the page can be used again.
    if (!answer)
        co_return;
    if (*answer != platform::MessageAnswer::Yes) {
        m_busy = false;
        co_return;
    }
    // Taken only after Yes, so the question itself is asked without this hold on the window.
    platform::WindowLock lock(this);
    const std::optional<QString> reply = co_await serviceText(this, endCall(projectItem::id(item), number));
    if (!reply)
        co_return;
    // Released before a failure message can open, so that it does not appear over a held window.
    lock.release();
    // On failure nothing is cleared: the number is still shown and the user can try again.
    if (!replySucceeded(*reply)) {
        const auto shown = co_await pageAsk(this, *reply);
        if (!shown)
            co_return;
        m_busy = false;
        co_return;
    }
    // Only a confirmed success empties the page. This also raises the generation, so a poll still
    // running for the ended number cannot write its result back.
    letGoOfNumber(true);
    m_held.designated->clear();
    // The list stays empty until loadSendToNumbers() runs again; the project choice itself is
    // kept.
    m_sendTo->clear();
    m_busy = false;
}

void SendPage::copyNumber()
{
    platform::setClipboardText(m_held.number->text());
}

void SendPage::copySms()
{
    // With no SMS yet, the clipboard keeps its earlier content.
    const QString sms = m_held.sms->toPlainText();
    if (!sms.isEmpty())
        platform::setClipboardText(sms);
}

} // namespace lanque
