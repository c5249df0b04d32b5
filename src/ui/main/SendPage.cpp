#include "SendPage.h"

#include "ProjectLists.h"
#include "RegionChooser.h"
#include "ServerGet.h"
#include "WindowLock.h"
#include "platform/Controls.h"
#include "platform/WindowThread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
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

    m_favouritesLoader.setRoutine([this] {
        ProjectLists::loadFavourites(this, m_projects, ProjectListKind::Send, [this] {
            ui::runBlockingOnWindowThread(this, [this] {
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
    m_projects = ui::named(new QComboBox(this), QStringLiteral("组合框_发短信_项目列表"));
    m_projects->setMinimumWidth(616);
    m_projects->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_search = ui::named(new QLineEdit(this), QStringLiteral("编辑框3"));
    m_search->setMinimumWidth(130);
    m_search->setPlaceholderText(QStringLiteral("项目ID/关键字"));
    m_search->setAccessibleName(QStringLiteral("项目ID或关键字"));
    m_searchButton = ui::named(new QPushButton(QStringLiteral("搜索"), this), QStringLiteral("按钮4"));
    m_refresh = ui::named(new QPushButton(QStringLiteral("刷新"), this), QStringLiteral("按钮_发短信刷新"));
    auto* projectRow = new QHBoxLayout;
    projectRow->addWidget(ui::caption(this, QStringLiteral("透明标签21"), QStringLiteral("收藏项目："), m_projects));
    projectRow->addWidget(m_projects);
    projectRow->addWidget(m_search);
    projectRow->addWidget(m_searchButton);
    projectRow->addWidget(m_refresh);
    projectRow->addStretch(1);
    page->addLayout(projectRow);

    m_sendTo = ui::named(new QComboBox(this), QStringLiteral("组合框_发送号码"));
    m_sendTo->setMinimumWidth(751);
    auto* sendToRow = new QHBoxLayout;
    sendToRow->addWidget(ui::caption(this, QStringLiteral("透明标签37"), QStringLiteral("发送号码："), m_sendTo));
    sendToRow->addWidget(m_sendTo);
    sendToRow->addStretch(1);
    page->addLayout(sendToRow);
}

void SendPage::buildOptionsRow()
{
    m_region = ui::named(new QComboBox(this), QStringLiteral("组合框_地区1"));
    m_optionsRow->addWidget(
        ui::caption(this, QStringLiteral("透明标签_发短信_地区"), QStringLiteral("归属地："), m_region));
    m_optionsRow->addWidget(m_region);
    m_optionsRow->addStretch(1);
}

void SendPage::fillRegionList()
{
    fillRegionChooser(m_region);
}

void SendPage::startFavouritesLoader()
{
    m_favouritesLoader.start();
}

void SendPage::stopWorkers()
{
    m_favouritesLoader.stopAndWait();
}

void SendPage::searchProjects()
{
    QPointer<SendPage> self(this);
    if (!ProjectLists::search(this, m_projects, m_search->text(), ProjectListKind::Send))
        return;
    if (m_sendTo->count() > 0)
        m_sendTo->setCurrentIndex(0);
    loadSendToNumbers();
    if (self)
        WindowLock::enable(this);
}

void SendPage::loadSendToNumbers()
{
    // On the window thread the page may go away while the request waits; a worker of the page is
    // stopped before the page goes.
    const bool onWindowThread = ui::isWindowThread();
    QPointer<SendPage> self(onWindowThread ? this : nullptr);
    const auto id = ui::onWindowThread<std::optional<QString>>(
        this,
        [this] {
            m_sendTo->clear();
            return std::optional<QString>(ProjectItem::id(m_projects->currentText()));
        },
        std::nullopt);
    if (!id || id->isEmpty())
        return;
    const QString reply =
        serverGet(this, &ServerTable::addr83, QStringLiteral("/xiangmu__hmcx/"), {{QStringLiteral("id"), *id}});
    if (onWindowThread && !self)
        return;
    const QStringList numbers = sendToNumbers(reply);
    ui::runBlockingOnWindowThread(this, [this, numbers] { ProjectLists::fill(m_sendTo, numbers); });
}

} // namespace lanque
