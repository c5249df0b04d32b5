#include "platform/Skin.h"

#include "platform/Controls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleFactory>

#include <algorithm>

static void initPlatformResources()
{
    Q_INIT_RESOURCE(platform);
}

namespace lanque::platform {

namespace {

// The skin's colours.
const QColor Background(0xf4, 0xf7, 0xf9);
const QColor Panel(0xff, 0xff, 0xff);
const QColor Accent(0x1e, 0x8c, 0x9c);
const QColor AccentDisabled(0xa9, 0xc3, 0xc8);
const QColor Header(0xe6, 0xee, 0xf3);
const QColor AlternateRow(0xf2, 0xf7, 0xfa);
const QColor DisabledField(0xee, 0xf1, 0xf3);
const QColor DisabledText(0x8a, 0x95, 0x9e);
const QColor Link(0x1e, 0x6f, 0xb8);
constexpr int FontPointSize = 10;
// A push button: its text with 14 px beside and 4 px above and below it inside a 1 px border, and
// no less than 30 px high.
constexpr int ButtonPaddingX = 14;
constexpr int ButtonPaddingY = 4;
constexpr int ButtonBorder = 1;
constexpr int ButtonMinHeight = 30;

QPalette accentButtonPalette(QPalette palette)
{
    palette.setColor(QPalette::Button, Accent);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Button, AccentDisabled);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::white);
    return palette;
}

// The client's look, drawn by a style rather than a style sheet: a style sheet's style keeps style
// data for every control it polishes (about 4 MB over the main window's controls) and polishes each
// one more slowly. Fusion with the skin's palette draws the windows; the push buttons, group boxes
// and link labels get their own colours as they are polished.
class SkinStyle : public QProxyStyle {
  public:
    SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void polish(QPalette& palette) override
    {
        QProxyStyle::polish(palette);
        palette.setColor(QPalette::Window, Background);
        palette.setColor(QPalette::Base, Panel);
        palette.setColor(QPalette::AlternateBase, AlternateRow);
        palette.setColor(QPalette::Button, Header);
        palette.setColor(QPalette::Highlight, Accent);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        palette.setColor(QPalette::Link, Link);
        palette.setColor(QPalette::Disabled, QPalette::Base, DisabledField);
        palette.setColor(QPalette::Disabled, QPalette::Text, DisabledText);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, DisabledText);
    }

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            button->setPalette(accentButtonPalette(button->palette()));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            setColour(group, QPalette::Window, Panel);
            group->setAutoFillBackground(true);
        } else if (auto* link = qobject_cast<ClickLabel*>(widget)) {
            setColour(link, QPalette::WindowText, Link);
            QFont font = link->font();
            font.setUnderline(true);
            link->setFont(font);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (qobject_cast<QStatusBar*>(label->parentWidget()))
                label->setContentsMargins(8, 0, 8, 0);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_PushButton)
            return {size.width() + 2 * (ButtonPaddingX + ButtonBorder),
                    std::max(size.height() + 2 * (ButtonPaddingY + ButtonBorder), ButtonMinHeight)};
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

} // namespace

void applySkin(QApplication& app)
{
    initPlatformResources();
    QApplication::setStyle(new SkinStyle);
    QFont font = QApplication::font();
    font.setPointSize(FontPointSize);
    QApplication::setFont(font);
    app.setWindowIcon(appIcon());
}

QPixmap logo(int size)
{
    initPlatformResources();
    return QPixmap(QStringLiteral(":/lanque/logo.png"))
        .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon appIcon()
{
    initPlatformResources();
    return QIcon(QStringLiteral(":/lanque/logo.png"));
}

} // namespace lanque::platform
