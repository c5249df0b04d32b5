/*
 * Builds the take controls into layouts that the page supplies and reads them back as one
 * TakeOptions. The page owns the widgets and also keeps the project list and the loop value, so
 * reading combines the state of both. The region chooser comes from outside and serves as the
 * anchor for placing the other option controls. Typing a count above the limit is corrected at
 * once, with a message.
 */
#include "TakeControls.h"

#include "TakePage.h"
#include "core/numbers/OptionLists.h"
#include "core/text/WholeNumber.h"
#include "platform/Controls.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

TakeControls::TakeControls(TakePage* page, QHBoxLayout* projectRow, QHBoxLayout* optionsRow, QComboBox* region,
                           QVBoxLayout* listArea)
    : QObject(page), m_page(page), m_region(region)
{
    // Both rows are built before the lines below, which use m_loop and m_count. The count box gets
    // its initial "1" before capCount is connected, so building it triggers no check.
    buildProjectRow(projectRow);
    buildOptionsRow(optionsRow, region);
    // On a line of its own between the options and the number list.
    listArea->addWidget(m_loop, 0, Qt::AlignLeft);
    connect(m_count, &QLineEdit::textChanged, this, &TakeControls::capCount);
    // clicked comes from the user's click and not from setChecked, so ticking the box in code
    // leaves the page's loop value as it is.
    connect(m_loop, &QCheckBox::clicked, this,
            [this](bool checked) { m_page->setTakeLoopValue(checked ? QStringLiteral("2") : QStringLiteral("1")); });
}

void TakeControls::buildProjectRow(QHBoxLayout* row)
{
    m_designated = platform::named(new QLineEdit(m_page), QStringLiteral("编辑框_取号_指定"));
    m_designated->setMinimumWidth(106);
    m_designatedTake =
        platform::named(new QPushButton(QStringLiteral("指定取号"), m_page), QStringLiteral("按钮_取号_指定"));
    m_blacklistAll =
        platform::named(new QPushButton(QStringLiteral("号码加黑"), m_page), QStringLiteral("按钮_取号_全部加黑"));
    // At the right end, above the take and release buttons.
    row->addWidget(platform::caption(m_page, QStringLiteral("透明标签20"), QStringLiteral("指定号码"), m_designated));
    row->addWidget(m_designated);
    row->addWidget(m_designatedTake);
    row->addWidget(m_blacklistAll);
}

void TakeControls::buildOptionsRow(QHBoxLayout* row, QComboBox* region)
{
    m_operators = platform::named(new QComboBox(m_page), QStringLiteral("组合框_运营商"));
    m_operators->addItems(optionLists::operatorItems());
    m_cards = platform::named(new QComboBox(m_page), QStringLiteral("组合框_卡型"));
    m_cards->addItems(optionLists::cardItems());
    m_filter = platform::named(new platform::PlaceholderEdit(m_page), QStringLiteral("编辑框2"));
    m_filter->setPlaceholder(QStringLiteral("多个号段请用.分割，例：180.189"));
    m_filter->setMinimumWidth(180);
    // The box is narrower than its hint on the 1053-pixel window: the whole hint stays readable.
    m_filter->setToolTip(m_filter->placeholder());
    m_count = platform::named(new QLineEdit(QStringLiteral("1"), m_page), QStringLiteral("编辑框_取号_获取数量"));
    m_count->setMaximumWidth(40);
    m_loop =
        platform::named(new QCheckBox(QStringLiteral("不过滤已做号码"), m_page), QStringLiteral("选择框_取号_不过滤"));
    m_take =
        platform::named(new QPushButton(QStringLiteral("获取手机号"), m_page), QStringLiteral("按钮_取号_获取号码"));
    m_releaseAll =
        platform::named(new QPushButton(QStringLiteral("释放号码"), m_page), QStringLiteral("按钮_取号全部释放"));

    // The region chooser and its caption stand first in the row.
    row->insertWidget(
        0, platform::caption(m_page, QStringLiteral("透明标签_取号_运营商"), QStringLiteral("运营商："), m_operators));
    row->insertWidget(1, m_operators);
    // The position is looked up after the two inserts at the front, which shift the region chooser
    // by two. If it stood at 1 before, it is now at 3 and the next control goes in at 4. The
    // chooser must already be in this row: indexOf gives -1 otherwise, and the controls would land
    // at the front.
    int at = row->indexOf(region) + 1;
    row->insertWidget(
        at++, platform::caption(m_page, QStringLiteral("透明标签_取号_卡型"), QStringLiteral("卡型："), m_cards));
    row->insertWidget(at++, m_cards);
    row->insertWidget(at++,
                      platform::caption(m_page, QStringLiteral("透明标签1"), QStringLiteral("排除号段"), m_filter));
    row->insertWidget(at++, m_filter);
    row->insertWidget(at++,
                      platform::caption(m_page, QStringLiteral("透明标签19"), QStringLiteral("取号数量"), m_count));
    row->insertWidget(at++, m_count);
    // These two are appended, so they stand after whatever the page had already put in the row.
    row->addWidget(m_take);
    row->addWidget(m_releaseAll);
}

TakeOptions TakeControls::read() const
{
    TakeOptions options;
    // The project and the loop value come from the page, the rest from the controls here. Operator
    // and card are passed on by their position in the list, so the order of those items matters.
    options.projectItem = m_page->projectList()->currentText();
    options.operatorValue = optionLists::positionValue(m_operators->currentIndex());
    options.region = optionLists::regionValue(m_region->currentIndex(), m_region->currentText());
    options.card = optionLists::positionValue(m_cards->currentIndex());
    options.loop = m_page->takeLoopValue();
    options.filter = m_filter->value();
    options.count = count();
    return options;
}

int TakeControls::count() const
{
    return wholeNumber(m_count->text());
}

void TakeControls::setButtonsEnabled(bool enabled)
{
    // Only the buttons are switched; the option boxes stay editable while they are disabled.
    for (QPushButton* button : {m_take, m_designatedTake, m_blacklistAll, m_releaseAll})
        button->setEnabled(enabled);
}

void TakeControls::capCount()
{
    // setText below raises textChanged and enters this method again. The count then equals the
    // limit, so the inner call returns here and the message appears once.
    if (count() <= maxTypedCount)
        return;
    // The box is corrected before the message opens, so read() doesn't see the excessive count
    // while it is shown.
    m_count->setText(QString::number(maxTypedCount));
    platform::messageBox(m_page->window(), QStringLiteral("单次取号最多5个！"), QStringLiteral("提示"),
                         platform::MessageIcon::Error);
}

} // namespace lanque
