/*
 * Splits a port list, remembers its pieces and returns one of them, drawn through a replaceable
 * random source.
 */
#include "PortPicker.h"

#include <QRandomGenerator>

namespace lanque {

RandomIndex defaultRandomIndex()
{
    return [](int bound) { return bound <= 1 ? 0 : QRandomGenerator::global()->bounded(bound); };
}

QString pickPort(const QString& portList, QStringList& kept, const RandomIndex& random)
{
    kept = portList.split(QLatin1Char(':'));
    const int n = static_cast<int>(kept.size());
    int i = random ? random(n) : 0;
    // A faulty source falls back to the first piece, which split guarantees even for empty text.
    if (i < 0 || i >= n)
        i = 0;
    return QLatin1Char(':') + kept.at(i);
}

} // namespace lanque
