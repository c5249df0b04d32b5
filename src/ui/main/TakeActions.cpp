#include "TakeActions.h"

#include "ClearNumberList.h"
#include "NumberListView.h"
#include "PageMessage.h"
#include "ServerGet.h"
#include "TakeControls.h"
#include "TakePage.h"
#include "core/numbers/NumberRows.h"
#include "core/service/ProjectItem.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace lanque {

TakeActions::TakeActions(TakePage* page, TakeControls* controls, NumberListView* list)
    : QObject(page), m_page(page), m_controls(controls), m_list(list), m_takeWorker(page, controls, list)
{
    connect(controls->takeButton(), &QPushButton::clicked, this, &TakeActions::takeNumbers);
    connect(controls->designatedButton(), &QPushButton::clicked, this, &TakeActions::takeDesignatedNumber);
    connect(controls->releaseAllButton(), &QPushButton::clicked, this, &TakeActions::releaseAll);
    connect(controls->blacklistAllButton(), &QPushButton::clicked, this, &TakeActions::blacklistAll);
}

void TakeActions::takeNumbers()
{
    if (!busy())
        m_takeWorker.start();
}

void TakeActions::takeDesignatedNumber()
{
    if (busy())
        return;
    QPointer<TakePage> self(m_page);
    m_running = true;
    m_controls->setButtonsEnabled(false);
    if (projectItem::isChosen(m_page->projectList()->currentText()) && !m_controls->designatedBox()->text().isEmpty())
        requestDesignatedNumber();
    if (!self)
        return;
    m_controls->setButtonsEnabled(true);
    m_running = false;
}

void TakeActions::requestDesignatedNumber()
{
    QPointer<TakePage> self(m_page);
    if (!clearNumberList(m_list, calls::release) || !self)
        return;
    // Read after the release: the user may have changed them meanwhile.
    const QString projectId = projectItem::id(m_page->projectList()->currentText());
    const QString designated = m_controls->designatedBox()->text();
    const QString replyText = serverGet(m_page, calls::designatedTake(projectId, designated));
    if (!self)
        return;
    const TakeReply reply = parseTakeReply(replyText);
    if (reply.taken)
        m_list->addTakenRow(reply.order, reply.number, projectId);
    else if (reply.refused)
        pageMessage(m_page, reply.refusal);
}

void TakeActions::releaseAll()
{
    if (!busy())
        endAll(calls::release);
}

void TakeActions::blacklistAll()
{
    if (busy())
        return;
    QPointer<TakePage> self(m_page);
    m_running = true;
    const bool yes = pageMessage(m_page, QStringLiteral("拉黑号码"), {}, platform::MessageIcon::Question,
                                 platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
    if (!self)
        return;
    m_running = false;
    if (yes)
        endAll(calls::blacklist);
}

void TakeActions::endAll(EndCall endCall)
{
    QPointer<TakePage> self(m_page);
    m_running = true;
    m_controls->setButtonsEnabled(false);
    clearNumberList(m_list, endCall);
    if (!self)
        return;
    m_controls->setButtonsEnabled(true);
    m_running = false;
}

} // namespace lanque
