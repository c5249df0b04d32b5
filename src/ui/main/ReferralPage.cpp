/*
 * Lists referral rewards under a summary line and offers the referral link and the reward
 * explanation. A refresh runs as the coroutine reload(): the shared record refresh fills the list
 * first, and only when that succeeded is the summary requested. The summary reply feeds the label
 * and, when it carries one, the explanation that the explanation button shows later. The withdraw
 * button is only created here; it is left to the page's owner to connect it.
 */
#include "ReferralPage.h"

#include "RecordRefresh.h"
#include "core/Globals.h"
#include "core/service/RecordReplies.h"
#include "core/service/ServiceCalls.h"
#include "core/text/Text.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/ReportView.h"
#include "ui/common/ClientWindow.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ServerGet.h"
#include "ui/common/ServiceRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

ReferralPage::ReferralPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("推荐人明细"));
    m_summary = platform::named(new QLabel(QStringLiteral("获取中"), this), QStringLiteral("标签9"));
    // The label later shows text from the service; as plain text, characters such as "<" appear as
    // they are and are not read as markup.
    m_summary->setTextFormat(Qt::PlainText);
    // Takes plain UTF-8 literals so that the four calls below stay short; the first argument is
    // the object name, the second the caption.
    const auto button = [this](const char* name, const char* text) {
        auto* b = namedButton(this, QString::fromUtf8(name), QString::fromUtf8(text));
        b->setMinimumWidth(120);
        return b;
    };
    QPushButton* copyLink = button("按钮1", "复制推广链接");
    m_withdraw = button("按钮3", "提现金额");
    QPushButton* explanation = button("按钮2", "奖励说明");
    QPushButton* refreshButton = button("超级按钮_推荐人明细_刷新", "刷新");
    auto* note = platform::named(new QLabel(QStringLiteral("注:奖励记录只显示最新的100条奖励信息"), this),
                                 QStringLiteral("标签4"));
    m_list = platform::named(new platform::ReportView(this), QStringLiteral("超级列表框_推荐人明细"));
    m_list->setColumns({{QStringLiteral("序号"), 60},
                        {QStringLiteral("邀请用户"), 200},
                        {QStringLiteral("内容"), 400},
                        {QStringLiteral("奖励金额"), 120},
                        {QStringLiteral("时间"), 230}});

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {copyLink, m_withdraw, explanation, refreshButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_summary);
    page->addLayout(buttons);
    page->addWidget(note);
    page->addWidget(m_list, 1);
    m_progress = progressOverlay::create(this, QStringLiteral("进度条6"));

    connect(copyLink, &QPushButton::clicked, this, &ReferralPage::copyReferralLink);
    connect(explanation, &QPushButton::clicked, this, &ReferralPage::showExplanation);
    connect(refreshButton, &QPushButton::clicked, this, &ReferralPage::refresh);
}

void ReferralPage::refresh()
{
    // Starts the coroutine and drops its task; the work goes on after this returns, so a caller
    // must not expect new rows yet.
    reload();
}

QCoro::Task<> ReferralPage::reload()
{
    // The label gets its waiting text through the afterClear callback, which runs right after the
    // list is emptied, so an old summary is not shown beside an empty list.
    QLabel* summary = m_summary;
    const bool refreshed = co_await refreshRecordList(
        this, m_list, m_progress, [] { return std::optional<ServiceCall>(calls::referralRecords()); },
        [this](const QString& reply) { serviceRows::appendAll(m_list, records::referralRows(reply)); },
        [summary] { summary->setText(QStringLiteral("获取中...")); });
    // False also stands for a refresh refused because one is already running; the summary is then
    // left to the running one.
    if (!refreshed)
        co_return;
    // The summary is asked for once the window is usable again.
    const std::optional<QString> reply = co_await serviceText(this, calls::referralSummary());
    if (!reply)
        co_return;
    const records::ReferralSummary read = records::referralSummary(*reply, currentUser().userName);
    m_summary->setText(shownText(read.line));
    // A reply without an explanation keeps the earlier text. Until the first one arrives,
    // m_explanation is empty and showExplanation() shows an empty text.
    if (read.explanation)
        m_explanation = *read.explanation;
}

void ReferralPage::copyReferralLink()
{
    // Built at the click from the current host and user name, so it needs no update when these
    // change.
    platform::setClipboardText(calls::referralLink(app().siteHost, currentUser().userName));
    platform::ask(window(), QStringLiteral("复制成功"), {}, platform::MessageIcon::None);
}

void ReferralPage::showExplanation()
{
    platform::ask(window(), m_explanation, {}, platform::MessageIcon::None);
}

} // namespace lanque
