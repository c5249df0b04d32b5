#include "AccountStatusBar.h"

#include "platform/Controls.h"

#include "core/text/Text.h"

#include <QLabel>

namespace lanque {

AccountStatusBar::AccountStatusBar(QWidget* parent) : QStatusBar(parent)
{
    platform::named(this, QStringLiteral("状态条1"));
    setSizeGripEnabled(false);
    const QStringList designTexts{QStringLiteral("用户:"), QStringLiteral("余额:"), QStringLiteral("可提现余额:"),
                                  QString(), QString()};
    for (std::size_t i = 0; i < PartWidths.size(); ++i) {
        auto* part = new QLabel(designTexts[static_cast<int>(i)], this);
        part->setObjectName(QStringLiteral("状态条1_%1").arg(i));
        // The widths are the least each part takes, so a longer text widens it rather than being
        // cut; the last part takes what the window leaves (its width less the bar's margins).
        const bool last = i + 1 == PartWidths.size();
        if (!last)
            part->setMinimumWidth(PartWidths[i]);
        part->setTextInteractionFlags(Qt::TextSelectableByMouse);
        part->setTextFormat(Qt::PlainText);
        addWidget(part, last ? 1 : 0);
        m_parts.append(part);
    }
}

void AccountStatusBar::setPartText(int part, const QString& text)
{
    if (part >= 0 && part < m_parts.size())
        m_parts[part]->setText(shownText(text)); // a service text, cut to what a part can show
}

QString AccountStatusBar::partText(int part) const
{
    return part >= 0 && part < m_parts.size() ? m_parts[part]->text() : QString();
}

} // namespace lanque
