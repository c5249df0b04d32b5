/*
 * Builds the two control groups of a take and turns their state into values and signals.
 * TakeOptionsBar collects the options in read(), while DesignatedTakeBar hands out one typed
 * number. Neither starts a take itself: a click only emits a signal, and the receiver then reads
 * the values. The loop value is kept apart from its check box, and the count is capped while it is
 * typed.
 */
#include "ui/main/TakeOptionsBar.h"

#include "core/numbers/OptionLists.h"
#include "core/text/WholeNumber.h"
#include "platform/Awaits.h"
#include "platform/Controls.h"
#include "ui/common/ClientWindow.h"
#include "ui/main/RegionChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

// The order of creation is also the default Tab order, so the loop check box comes before the two
// buttons although it is laid out below them. The layout code further down decides only the
// positions.
TakeOptionsBar::TakeOptionsBar(QWidget* parent) : QWidget(parent)
{
    m_operators = platform::named(new QComboBox(this), QStringLiteral("组合框_运营商"));
    m_operators->addItems(optionLists::operatorItems());
    // Left without items here: fillRegions() supplies them later, so until then read() sees no
    // current region (index -1, empty text).
    m_region = platform::named(new QComboBox(this), QStringLiteral("组合框_地区"));
    m_cards = platform::named(new QComboBox(this), QStringLiteral("组合框_卡型"));
    m_cards->addItems(optionLists::cardItems());
    m_filter = platform::named(new platform::PlaceholderEdit(this), QStringLiteral("编辑框2"));
    m_filter->setPlaceholder(QStringLiteral("多个号段请用.分割，例：180.189"));
    m_filter->setMinimumWidth(180);
    // The box is narrower than its hint on the 1053-pixel window: the whole hint stays readable.
    m_filter->setToolTip(m_filter->placeholder());
    m_count = platform::named(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("编辑框_取号_获取数量"));
    m_count->setMaximumWidth(40);
    m_loop =
        platform::named(new QCheckBox(QStringLiteral("不过滤已做号码"), this), QStringLiteral("选择框_取号_不过滤"));
    m_take = namedButton(this, QStringLiteral("按钮_取号_获取号码"), QStringLiteral("获取手机号"));
    m_releaseAll = namedButton(this, QStringLiteral("按钮_取号全部释放"), QStringLiteral("释放号码"));

    auto* row = new QHBoxLayout;
    row->addWidget(
        platform::caption(this, QStringLiteral("透明标签_取号_运营商"), QStringLiteral("运营商："), m_operators));
    row->addWidget(m_operators);
    row->addWidget(platform::caption(this, QStringLiteral("透明标签_取号_地区"), QStringLiteral("归属地："), m_region));
    row->addWidget(m_region);
    row->addWidget(platform::caption(this, QStringLiteral("透明标签_取号_卡型"), QStringLiteral("卡型："), m_cards));
    row->addWidget(m_cards);
    row->addWidget(platform::caption(this, QStringLiteral("透明标签1"), QStringLiteral("排除号段"), m_filter));
    row->addWidget(m_filter);
    row->addWidget(platform::caption(this, QStringLiteral("透明标签19"), QStringLiteral("取号数量"), m_count));
    row->addWidget(m_count);
    row->addStretch(1);
    row->addWidget(m_take);
    row->addWidget(m_releaseAll);
    auto* bar = new QVBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addLayout(row);
    // On a line of its own between the options and the number list.
    bar->addWidget(m_loop, 0, Qt::AlignLeft);

    // textChanged also fires for text set by the program, so capCount() is entered again by its
    // own setText().
    connect(m_count, &QLineEdit::textChanged, this, &TakeOptionsBar::capCount);
    // clicked, unlike toggled, does not fire on setChecked(), so only a click changes the value
    // here. Until the first click or setLoopValue() it is an empty string, and setLoopValue() does
    // not move the tick.
    connect(m_loop, &QCheckBox::clicked, this,
            [this](bool checked) { m_loopValue = checked ? QStringLiteral("2") : QStringLiteral("1"); });
    connect(m_take, &QPushButton::clicked, this, &TakeOptionsBar::takeRequested);
    connect(m_releaseAll, &QPushButton::clicked, this, &TakeOptionsBar::releaseAllRequested);
}

// Takes a snapshot: changes made in the boxes afterwards do not reach the returned options. The
// operator and the card type go by position in their lists, so the order of those items matters;
// the region goes by position and text together.
TakeOptions TakeOptionsBar::read() const
{
    TakeOptions options;
    options.operatorValue = optionLists::positionValue(m_operators->currentIndex());
    options.region = optionLists::regionValue(m_region->currentIndex(), m_region->currentText());
    options.card = optionLists::positionValue(m_cards->currentIndex());
    options.loop = m_loopValue;
    options.filter = m_filter->value();
    options.count = count();
    return options;
}

// Read from the text on each call, with no lower limit applied here; capCount() bounds the box
// only from above.
int TakeOptionsBar::count() const
{
    return wholeNumber(m_count->text());
}

void TakeOptionsBar::fillRegions()
{
    fillRegionChooser(m_region);
}

// Covers this row's two buttons only. To lock all four take buttons,
// DesignatedTakeBar::setButtonsEnabled() must be called as well.
void TakeOptionsBar::setButtonsEnabled(bool enabled)
{
    m_take->setEnabled(enabled);
    m_releaseAll->setEnabled(enabled);
}

// Runs on each change of the text. Typing "12" gives 12 > 5, so the box becomes "5"; that change
// calls this method again, which returns at once because 5 is within the limit. The warning is
// therefore shown once for each excess.
void TakeOptionsBar::capCount()
{
    if (count() <= MaxTypedCount)
        return;
    m_count->setText(QString::number(MaxTypedCount));
    warnCount();
}

// capCount() drops the returned task and does not wait: the coroutine runs on by itself, and the
// box already holds the capped count when the message appears.
QCoro::Task<> TakeOptionsBar::warnCount()
{
    // The box is the last step: nothing is left to do, whatever becomes of it.
    const QString text = QStringLiteral("单次取号最多5个！");
    const QString title = QStringLiteral("提示");
    co_await platform::ask(window(), text, title, platform::MessageIcon::Error);
}

DesignatedTakeBar::DesignatedTakeBar(QWidget* parent) : QWidget(parent)
{
    m_number = platform::named(new QLineEdit(this), QStringLiteral("编辑框_取号_指定"));
    m_number->setMinimumWidth(106);
    m_take = namedButton(this, QStringLiteral("按钮_取号_指定"), QStringLiteral("指定取号"));
    m_blacklistAll = namedButton(this, QStringLiteral("按钮_取号_全部加黑"), QStringLiteral("号码加黑"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(platform::caption(this, QStringLiteral("透明标签20"), QStringLiteral("指定号码"), m_number));
    row->addWidget(m_number);
    row->addWidget(m_take);
    row->addWidget(m_blacklistAll);
    connect(m_take, &QPushButton::clicked, this, &DesignatedTakeBar::designatedTakeRequested);
    connect(m_blacklistAll, &QPushButton::clicked, this, &DesignatedTakeBar::blacklistAllRequested);
}

// The text exactly as typed, neither trimmed nor checked; the caller has to deal with an empty
// box.
QString DesignatedTakeBar::number() const
{
    return m_number->text();
}

void DesignatedTakeBar::clearNumber()
{
    m_number->clear();
}

void DesignatedTakeBar::setButtonsEnabled(bool enabled)
{
    m_take->setEnabled(enabled);
    m_blacklistAll->setEnabled(enabled);
}

} // namespace lanque
