/*
 * Assembles the take page and wires its parts together around one shared NumberRowModel. The list
 * shows that model, while the release, the take actions, the code poller and the region lookup are
 * handed the same object. Most of the remaining methods pass a call on to the part concerned, so
 * the main window need not know the parts. The poller and the lookup are created here but run only
 * after their start methods are called.
 */
#include "ui/main/TakePage.h"

#include "core/service/ChannelChoice.h"
#include "engine/RegionLookup.h"
#include "platform/Controls.h"
#include "ui/main/NumberRowMenu.h"
#include "ui/main/ServerChoosers.h"
#include "ui/main/TakeActions.h"
#include "ui/main/TakeOptionsBar.h"
#include "ui/numbers/CodePoller.h"
#include "ui/numbers/ListRelease.h"
#include "ui/numbers/NumberListView.h"
#include "ui/numbers/NumberRowModel.h"
#include "ui/parts/ProjectPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lanque {

// The order matters: the model must exist before the list and the release that receive it, and all
// the members put into TakeParts must be set before TakeActions is created, since their pointers
// are copied at that moment.
TakePage::TakePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("取号"));
    m_picker = new ProjectPicker(ProjectListKind::Take, ProjectPicker::takePageNames(), this);
    m_designated = new DesignatedTakeBar(this);
    m_options = new TakeOptionsBar(this);
    m_rows = new NumberRowModel(this);
    m_list = new NumberListView(m_rows, QStringLiteral("超级列表框_取码_列表框"), this);
    m_release = new ListRelease(m_rows, this);
    m_servers = new ServerChoosers(this);

    auto* projectRow = new QHBoxLayout;
    projectRow->addWidget(m_picker);
    projectRow->addStretch(1);
    // At the right end, above the take and release buttons.
    projectRow->addWidget(m_designated);
    auto* page = new QVBoxLayout(this);
    page->addWidget(buildChannelRow());
    page->addLayout(projectRow);
    page->addWidget(m_options);
    page->addWidget(m_list, 1);
    page->addWidget(m_servers);

    connect(m_release, &ListRelease::progressTextChanged, m_list, &NumberListView::setProgressText);
    m_actions = new TakeActions(TakeParts{this, m_picker, m_options, m_designated, m_rows, m_release}, this);
    m_rowMenu = new NumberRowMenu(m_picker, m_list, m_release, this);
    // The poller gets a question to ask, not an answer: the lambda looks at the picker on each
    // call and so follows a later change of project.
    ProjectPicker* picker = m_picker;
    m_codePoller = std::make_unique<CodePoller>(
        windowLineOf(this), m_rows, [picker] { return picker->projectChosen(); }, announceSms(this));
    m_regionLookup = std::make_unique<RegionLookup>(windowLineOf(this), m_rows);
}

// This body runs before the members and the child widgets are destroyed. The two unique_ptr loops
// go next, and the child objects, the number model among them, only after that in the base class.
TakePage::~TakePage()
{
    // Every loop ends while the parts it reads and writes exist.
    stopWorkers();
}

QWidget* TakePage::buildChannelRow()
{
    auto* row = new QWidget(this);
    auto* channels = platform::named(new QComboBox(row), QStringLiteral("组合框_通道_项目列表"));
    channels->addItems(channelChoice::channelItems());
    channels->setCurrentIndex(0);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(platform::caption(row, QStringLiteral("透明标签2"),
                                        QStringLiteral("短信通道【更多号码切换其他通道】"), channels));
    layout->addWidget(channels);
    layout->addWidget(platform::named(
        new QLabel(QStringLiteral("温馨提示:每个短信通道的号码都不同,选择短信通道点击切换即可更换短信通道;"), row),
        QStringLiteral("标签6")));
    layout->addStretch(1);
    // activated fires for a choice by the user, even of the item already shown, and not for
    // setCurrentIndex(). The same channel window can thus be asked for twice in a row; an item
    // without a window title asks for nothing.
    connect(channels, &QComboBox::activated, this, [this, channels](int index) {
        const QString title = channelChoice::windowTitle(channels->itemText(index));
        if (!title.isEmpty())
            Q_EMIT channelWindowRequested(title);
    });
    return row;
}

QComboBox* TakePage::projectList() const
{
    return m_picker->list();
}

QString TakePage::takeLoopValue() const
{
    return m_options->loopValue();
}

void TakePage::setTakeLoopValue(const QString& value)
{
    m_options->setLoopValue(value);
}

void TakePage::fillServerChoosers()
{
    m_servers->fill();
}

void TakePage::fillRegionList()
{
    m_options->fillRegions();
}

void TakePage::startFavouritesLoader()
{
    m_picker->startFavouritesLoader();
}

bool TakePage::favouritesLoaderRunning() const
{
    return m_picker->favouritesLoaderRunning();
}

// The destructor calls this too, so after an earlier call by the owner each stop below runs a
// second time and has to tolerate that.
void TakePage::stopWorkers()
{
    m_picker->stopWorkers();
    m_actions->stopWorkers();
    m_codePoller->stop();
    m_regionLookup->stop();
}

bool TakePage::takeWorkerRunning() const
{
    return m_actions->takeWorkerRunning();
}

bool TakePage::listReleaseRunning() const
{
    return m_release->isRunning();
}

void TakePage::startCodePoller()
{
    m_codePoller->start();
}

void TakePage::startRegionLookup()
{
    m_regionLookup->start();
}

} // namespace lanque
