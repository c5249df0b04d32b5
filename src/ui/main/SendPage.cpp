#include "SendPage.h"

#include "ProjectLists.h"
#include "RegionChooser.h"
#include "SendResultPoller.h"
#include "ServerGet.h"
#include "WindowLock.h"
#include "core/Timing.h"
#include "core/numbers/NumberRows.h"
#include "core/numbers/OptionLists.h"
#include "core/numbers/SendRules.h"
#include "core/text/DateTimeText.h"
#include "core/text/Text.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "platform/base/WindowThread.h"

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

SendPage::SendPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("发短信"));
    auto* page = new QVBoxLayout(this);
    buildProjectRows(page);
    m_optionsRow = new QHBoxLayout;
    page->addLayout(m_optionsRow);
    buildOptionsRow();
    m_body = new QWidget(this);
    m_body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    (new QVBoxLayout(m_body))->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_body, 1);
    m_held = SendNumberControls::build(m_body);
    connectNumberControls();
    m_resultPoller = std::make_unique<SendResultPoller>(this);

    m_favouritesLoader.setRoutine([this] {
        projectLists::loadFavourites(this, m_projects, ProjectListKind::Send, [this] {
            platform::runBlockingOnWindowThread(this, [this] {
                if (m_sendTo->count() > 0)
                    m_sendTo->setCurrentIndex(0);
            });
            loadSendToNumbers();
        });
    });
    connect(m_refresh, &QPushButton::clicked, this, &SendPage::startFavouritesLoader);
    connect(m_searchButton, &QPushButton::clicked, this, &SendPage::searchProjects);
    // activated: only a choice of the user; the search and the loader load the numbers themselves.
    connect(m_projects, &QComboBox::activated, this, &SendPage::loadSendToNumbers);
}

SendPage::~SendPage()
{
    stopWorkers();
}

void SendPage::buildProjectRows(QVBoxLayout* page)
{
    m_projects = platform::named(new QComboBox(this), QStringLiteral("组合框_发短信_项目列表"));
    m_projects->setMinimumWidth(616);
    m_projects->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_search = platform::named(new QLineEdit(this), QStringLiteral("编辑框3"));
    m_search->setMinimumWidth(130);
    m_search->setPlaceholderText(QStringLiteral("项目ID/关键字"));
    m_search->setAccessibleName(QStringLiteral("项目ID或关键字"));
    m_searchButton = platform::named(new QPushButton(QStringLiteral("搜索"), this), QStringLiteral("按钮4"));
    m_refresh = platform::named(new QPushButton(QStringLiteral("刷新"), this), QStringLiteral("按钮_发短信刷新"));
    auto* projectRow = new QHBoxLayout;
    projectRow->addWidget(
        platform::caption(this, QStringLiteral("透明标签21"), QStringLiteral("收藏项目："), m_projects));
    projectRow->addWidget(m_projects);
    projectRow->addWidget(m_search);
    projectRow->addWidget(m_searchButton);
    projectRow->addWidget(m_refresh);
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
    m_favouritesLoader.start();
}

void SendPage::startResultPoller()
{
    m_resultPoller->start();
}

void SendPage::stopWorkers()
{
    m_favouritesLoader.stopAndWait();
    m_resultPoller->stop();
}

void SendPage::searchProjects()
{
    QPointer<SendPage> self(this);
    if (!projectLists::search(this, m_projects, m_search->text(), ProjectListKind::Send))
        return;
    if (m_sendTo->count() > 0)
        m_sendTo->setCurrentIndex(0);
    loadSendToNumbers();
    if (self)
        windowLock::enable(this);
}

void SendPage::loadSendToNumbers()
{
    // On the window thread the page may go away while the request waits; a worker of the page is
    // stopped before the page goes.
    const bool onWindowThread = platform::isWindowThread();
    QPointer<SendPage> self(onWindowThread ? this : nullptr);
    const auto id = platform::onWindowThread<std::optional<QString>>(
        this,
        [this] {
            m_sendTo->clear();
            return std::optional<QString>(projectItem::id(m_projects->currentText()));
        },
        std::nullopt);
    if (!id || id->isEmpty())
        return;
    const QString reply = serverGet(this, calls::sendToNumbers(*id));
    if (onWindowThread && !self)
        return;
    const QStringList numbers = sendToNumbers(reply);
    platform::runBlockingOnWindowThread(this, [this, numbers] { projectLists::fill(m_sendTo, numbers); });
}

SendPage::HeldNumber SendPage::heldNumber() const
{
    return HeldNumber{m_projects->currentText(), m_held.number->text(), m_held.status->text(),
                      m_held.takenAt->text(),    m_sendOrderId,         m_generation};
}

void SendPage::applyPollOutcome(quint64 generation, const SendPollOutcome& outcome)
{
    // The page has let go of that number, or taken another, since the poll was made.
    if (generation != m_generation)
        return;
    if (outcome.status)
        m_held.status->setText(*outcome.status);
    if (outcome.sms)
        m_held.sms->setPlainText(*outcome.sms);
}

void SendPage::letGoOfNumber(bool emptyNumber)
{
    ++m_generation;
    if (emptyNumber)
        m_held.number->clear();
    m_held.sms->clear();
    m_held.takenAt->clear();
    m_held.status->clear();
    m_held.sendText->clear();
}

void SendPage::holdNumber(const QString& order, const QString& number)
{
    ++m_generation;
    m_sendOrderId = order;
    m_held.number->setText(number);
    m_held.takenAt->setText(dateTimeText(timing::now()));
}

void SendPage::handleTakeReply(const QString& reply, const QString& refusal)
{
    const TakeReply taken = parseTakeReply(reply);
    if (taken.taken)
        holdNumber(taken.order, taken.number);
    else if (!reply.isEmpty())
        platform::messageBox(window(), refusal);
}

void SendPage::lockFor(QPushButton* button)
{
    windowLock::disable(this);
    button->setEnabled(false);
}

void SendPage::unlockFor(QPushButton* button)
{
    button->setEnabled(true);
    windowLock::enable(this);
}

TakeOptions SendPage::takeOptions() const
{
    TakeOptions options;
    options.projectItem = m_projects->currentText();
    options.operatorValue = optionLists::positionValue(m_operator->currentIndex());
    options.region = optionLists::regionValue(m_region->currentIndex(), m_region->currentText());
    options.card = optionLists::positionValue(m_card->currentIndex());
    options.loop = m_sendLoopValue;
    return options;
}

void SendPage::takeNumber()
{
    QPointer<SendPage> self(this);
    letGoOfNumber(true);
    lockFor(m_held.take);
    platform::waitPumping(pauseMs);
    if (!self)
        return;
    const QString item = m_projects->currentText();
    if (projectItem::isChosen(item)) {
        const QString reply = serverGet(this, calls::sendingTake(takeOptions()));
        if (!self)
            return;
        // A refused take shows the whole reply.
        handleTakeReply(reply, reply);
        if (!self)
            return;
    }
    unlockFor(m_held.take);
}

void SendPage::takeDesignatedNumber()
{
    QPointer<SendPage> self(this);
    letGoOfNumber(false);
    lockFor(m_held.designatedTake);
    platform::waitPumping(pauseMs);
    if (!self)
        return;
    if (!sendNumberLongEnough(m_held.designated->text())) {
        unlockFor(m_held.designatedTake);
        platform::messageBox(window(), QStringLiteral("指定手机号码错误"));
        return;
    }
    const QString item = m_projects->currentText();
    const QString designated = m_held.designated->text();
    if (projectItem::isChosen(item) && !designated.isEmpty()) {
        const QString reply = serverGet(this, calls::designatedTake(projectItem::id(item), designated));
        if (!self)
            return;
        handleTakeReply(reply, refusalText(reply));
        if (!self)
            return;
    }
    unlockFor(m_held.designatedTake);
}

void SendPage::sendSms()
{
    const QString number = m_held.number->text();
    const QString sendTo = m_sendTo->currentText();
    const QString text = m_held.sendText->toPlainText();
    const QString problem = sendCheckMessage(number, sendTo, text);
    if (!problem.isEmpty()) {
        platform::messageBox(window(), problem);
        return;
    }
    const QString item = m_projects->currentText();
    if (!projectItem::isChosen(item))
        return;
    QPointer<SendPage> self(this);
    lockFor(m_held.send);
    platform::waitPumping(pauseMs);
    if (!self)
        return;
    // The number and the text go as typed: the text keeps its blanks.
    const QString reply = serverGet(this, calls::send(projectItem::id(item), sendTo, number, text));
    if (!self)
        return;
    platform::messageBox(window(), reply, {}, platform::MessageIcon::None, platform::MessageButtons::Ok);
    if (self)
        unlockFor(m_held.send);
}

void SendPage::endNumber(EndCall endCall, const QString& question)
{
    const QString item = m_projects->currentText();
    const QString number = m_held.number->text();
    if (!projectItem::isChosen(item) || number.isEmpty())
        return;
    QPointer<SendPage> self(this);
    if (platform::messageBox(window(), question, {}, platform::MessageIcon::Question,
                             platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes ||
        !self)
        return;
    windowLock::disable(this);
    const QString reply = serverGet(this, endCall(projectItem::id(item), number));
    if (!self)
        return;
    windowLock::enable(this);
    if (!replySucceeded(reply)) {
        platform::messageBox(window(), reply);
        return;
    }
    letGoOfNumber(true);
    m_held.designated->clear();
    m_sendTo->clear();
}

void SendPage::copyNumber()
{
    platform::setClipboardText(m_held.number->text());
}

void SendPage::copySms()
{
    const QString sms = m_held.sms->toPlainText();
    if (!sms.isEmpty())
        platform::setClipboardText(sms);
}

} // namespace lanque
