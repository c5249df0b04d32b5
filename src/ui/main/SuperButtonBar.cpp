/*
 * Builds a row of tool buttons from a constant table and keeps them in a hash by object name. The
 * bar connects no clicks itself: its users fetch a button by name and attach the action.
 */
#include "SuperButtonBar.h"

#include "platform/Controls.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace lanque {

namespace {
struct ButtonSpec {
    const char* name;
    const char* text;
    QStyle::StandardPixmap icon;
};

// The order here is the order on screen, left to right. The first string is the lookup key and
// must stay unique; it can differ from the caption, as "超级按钮_启动服务5" shows "明细统计".
const ButtonSpec buttons[] = {
    {"超级按钮_收短信", "收短信", QStyle::SP_ArrowDown},
    {"超级按钮_发短信", "发短信", QStyle::SP_ArrowUp},
    {"超级按钮_项目列表", "项目列表", QStyle::SP_FileDialogDetailedView},
    {"超级按钮_启动服务5", "明细统计", QStyle::SP_FileDialogInfoView},
    {"超级按钮_专属对接", "专属对接", QStyle::SP_DialogSaveButton},
    {"超级按钮_公开对接", "公开专属", QStyle::SP_DialogOpenButton},
    {"超级按钮_开发者说明", "开发者API", QStyle::SP_FileIcon},
    {"超级按钮_启动服务1", "充值", QStyle::SP_DialogApplyButton},
    {"超级按钮_开发者说明1", "官方网站", QStyle::SP_DialogHelpButton},
    {"超级按钮_安全中心", "安全中心", QStyle::SP_MessageBoxWarning},
    {"超级按钮_启动服务7", "在线客服", QStyle::SP_MessageBoxQuestion},
    {"超级按钮_启动服务2", "赚钱推广", QStyle::SP_ArrowRight},
};
} // namespace

SuperButtonBar::SuperButtonBar(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 0);
    row->setSpacing(1);
    for (const ButtonSpec& spec : buttons) {
        const QString name = QString::fromUtf8(spec.name);
        auto* button = platform::named(new QToolButton(this), name);
        button->setText(QString::fromUtf8(spec.text));
        button->setIcon(style()->standardIcon(spec.icon));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Twelve buttons of at least 86 pixels and eleven gaps of 1 need 12 * 86 + 11 = 1043
        // pixels of width.
        button->setMinimumSize(ButtonWidth, ButtonHeight);
        button->setAutoRaise(true);
        // The buttons take the keyboard focus that their actions give them.
        button->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(button);
        m_buttons.insert(name, button);
    }
    // The stretch takes up spare width, which keeps the buttons together at the left.
    row->addStretch(1);
}

} // namespace lanque
