#include "platform/modules/ModuleEntries.h"

#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace {
using lanque::platform::modules::PlaySound;
} // namespace

extern "C" Q_DECL_EXPORT void lanquePlaySound(const QString& source, float volume)
{
    // One effect per clip for the process, made on first use and kept: the clip is decoded once.
    static QHash<QString, QSoundEffect*> effects;
    QSoundEffect*& effect = effects[source];
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl(source));
    }
    effect->setVolume(volume);
    effect->play();
}

// The loader calls the entry through this type: a change of either side fails to build.
static_assert(std::is_same_v<decltype(&lanquePlaySound), PlaySound>);
