#include "TakePage.h"

#include "CodePoller.h"
#include "NumberListView.h"
#include "NumberRowMenu.h"
#include "ProjectLists.h"
#include "RegionChooser.h"
#include "RegionLookup.h"
#include "ServerChoosers.h"
#include "TakeActions.h"
#include "TakeControls.h"
#include "WindowLock.h"
#include "core/service/ChannelChoice.h"
#include "platform/Controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

TakePage::TakePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("取号"));
    auto* page = new QVBoxLayout(this);
    buildChannelRow(page);
    m_projectRow = new QHBoxLayout;
    m_optionsRow = new QHBoxLayout;
    page->addLayout(m_projectRow);
    page->addLayout(m_optionsRow);
    m_listArea = new QWidget(this);
    m_listArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    (new QVBoxLayout(m_listArea))->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_listArea, 1);
    buildProjectRow();
    buildOptionsRow();
    buildTakeControls();

    m_servers = new ServerChoosers(this);
    page->addWidget(m_servers);

    m_favouritesLoader.setRoutine([this] { projectLists::loadFavourites(this, m_projects, ProjectListKind::Take); });
    connect(m_refresh, &QPushButton::clicked, this, &TakePage::startFavouritesLoader);
    connect(m_searchButton, &QPushButton::clicked, this, &TakePage::searchProjects);
}

TakePage::~TakePage()
{
    stopWorkers();
}

void TakePage::buildChannelRow(QVBoxLayout* page)
{
    m_channels = platform::named(new QComboBox(this), QStringLiteral("组合框_通道_项目列表"));
    m_channels->addItems(channelChoice::channelItems());
    m_channels->setCurrentIndex(0);
    auto* row = new QHBoxLayout;
    row->addWidget(platform::caption(this, QStringLiteral("透明标签2"),
                                     QStringLiteral("短信通道【更多号码切换其他通道】"), m_channels));
    row->addWidget(m_channels);
    row->addWidget(platform::named(
        new QLabel(QStringLiteral("温馨提示:每个短信通道的号码都不同,选择短信通道点击切换即可更换短信通道;"), this),
        QStringLiteral("标签6")));
    row->addStretch(1);
    page->addLayout(row);
    connect(m_channels, &QComboBox::activated, this, [this](int index) {
        const QString title = channelChoice::windowTitle(m_channels->itemText(index));
        if (!title.isEmpty())
            Q_EMIT channelWindowRequested(title);
    });
}

void TakePage::buildProjectRow()
{
    m_projects = platform::named(new QComboBox(this), QStringLiteral("组合框_取号_项目列表"));
    m_projects->setMinimumWidth(379);
    m_projects->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_refresh = platform::named(new QPushButton(QStringLiteral("刷新"), this), QStringLiteral("按钮_取号刷新"));
    m_search = platform::named(new QLineEdit(this), QStringLiteral("编辑框1"));
    m_search->setMinimumWidth(72);
    m_search->setPlaceholderText(QStringLiteral("ID/关键字"));
    m_search->setAccessibleName(QStringLiteral("项目ID或关键字"));
    m_searchButton = platform::named(new QPushButton(QStringLiteral("搜索项目"), this), QStringLiteral("按钮"));
    m_projectRow->addWidget(
        platform::caption(this, QStringLiteral("透明标签15"), QStringLiteral("收藏项目"), m_projects));
    m_projectRow->addWidget(m_projects);
    m_projectRow->addWidget(m_refresh);
    m_projectRow->addWidget(m_search);
    m_projectRow->addWidget(m_searchButton);
    m_projectRow->addStretch(1);
}

void TakePage::buildOptionsRow()
{
    m_region = platform::named(new QComboBox(this), QStringLiteral("组合框_地区"));
    m_optionsRow->addWidget(
        platform::caption(this, QStringLiteral("透明标签_取号_地区"), QStringLiteral("归属地："), m_region));
    m_optionsRow->addWidget(m_region);
    m_optionsRow->addStretch(1);
}

void TakePage::buildTakeControls()
{
    auto* listArea = static_cast<QVBoxLayout*>(m_listArea->layout());
    m_controls = new TakeControls(this, m_projectRow, m_optionsRow, m_region, listArea);
    m_numbers = new NumberListView(m_listArea);
    listArea->addWidget(m_numbers, 1);
    m_actions = new TakeActions(this, m_controls, m_numbers);
    m_rowMenu = new NumberRowMenu(this, m_numbers);
    m_codePoller = std::make_unique<CodePoller>(this, m_numbers);
    m_regionLookup = std::make_unique<RegionLookup>(m_numbers);
}

void TakePage::fillServerChoosers()
{
    m_servers->fill();
}

void TakePage::fillRegionList()
{
    fillRegionChooser(m_region);
}

void TakePage::startFavouritesLoader()
{
    m_favouritesLoader.start();
}

void TakePage::stopWorkers()
{
    m_favouritesLoader.stopAndWait();
    m_actions->stopWorkers();
    stopPollers();
}

bool TakePage::takeWorkerRunning() const
{
    return m_actions->takeWorkerRunning();
}

void TakePage::startCodePoller()
{
    m_codePoller->start();
}

void TakePage::startRegionLookup()
{
    m_regionLookup->start();
}

void TakePage::stopPollers()
{
    m_codePoller->stop();
    m_regionLookup->stop();
}

void TakePage::searchProjects()
{
    if (projectLists::search(this, m_projects, m_search->text(), ProjectListKind::Take))
        windowLock::enable(this);
}

} // namespace lanque
