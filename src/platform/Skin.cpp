#include "platform/Skin.h"

#include <QApplication>
#include <QFile>

static void initPlatformResources()
{
    Q_INIT_RESOURCE(platform);
}

namespace lanque::platform {

void applySkin(QApplication& app)
{
    initPlatformResources();
    QFile sheet(QStringLiteral(":/lanque/style.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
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
