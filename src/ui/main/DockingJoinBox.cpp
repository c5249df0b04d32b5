/*
 * Builds a small form that floats over its parent page, takes a docking code and hands it on by
 * signal without judging it.
 */
#include "DockingJoinBox.h"

#include "platform/Controls.h"
#include "ui/common/ClientWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanque {

DockingJoinBox::DockingJoinBox(QWidget* parent) : QGroupBox(parent)
{
    platform::named(this, QStringLiteral("分组框_加入对接"));
    m_code = platform::named(new QLineEdit(this), QStringLiteral("编辑框_加入对接"));
    m_code->setMinimumWidth(210);
    auto* ok = namedButton(this, QStringLiteral("按钮_加入对接"), QStringLiteral("确定"));
    auto* cancel = namedButton(this, QStringLiteral("按钮_加入对接取消"), QStringLiteral("取消"));

    auto* explanation = platform::named(new QGroupBox(this), QStringLiteral("分组框5"));
    auto* lines = new QVBoxLayout(explanation);
    const std::pair<const char*, const char*> texts[] = {
        {"标签5", "1、用户要和卡商对接时请与卡商联系，双方协定价格后由卡商建立对接项。"},
        {"标签2", "2、卡商将对接码发给用户，由用户加入专属对接。"},
        {"标签3", "3、加入对接后用户该项目的号码只能获取指定卡商"},
    };
    for (const auto& [name, text] : texts) {
        auto* label = platform::named(new QLabel(QString::fromUtf8(text), explanation), QString::fromUtf8(name));
        label->setWordWrap(true);
        lines->addWidget(label);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(
        platform::caption(this, QStringLiteral("透明标签12"), QStringLiteral("请输入卡商的对接码："), m_code), 0, 0, 1,
        3);
    grid->addWidget(m_code, 1, 0);
    grid->addWidget(ok, 1, 1);
    grid->addWidget(cancel, 1, 2);
    grid->addWidget(explanation, 2, 0, 1, 3);
    // It lies over the list, so it paints its own background.
    setAutoFillBackground(true);
    // The box belongs to no layout of its page, so its place is set by hand.
    setGeometry(305, 64, 363, 171);
    hide();

    // The box stays open here; the page hides it after a successful join, so a refused code can be
    // corrected.
    connect(ok, &QPushButton::clicked, this, [this] { Q_EMIT joinRequested(m_code->text()); });
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

void DockingJoinBox::open()
{
    m_code->clear();
    adjustSize();
    // The fitted size counts where it is larger than the built-in one: a fit of 300 by 190 becomes
    // 363 by 190.
    resize(qMax(width(), 363), qMax(height(), 171));
    show();
    // Brings the box above its siblings, among them the list it covers.
    raise();
    m_code->setFocus();
}

} // namespace lanque
