#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace lanque {

// Gives a whole number in [0, bound). The default draws from QRandomGenerator::global(); tests
// pass their own.
using RandomIndex = std::function<int(int bound)>;
RandomIndex defaultRandomIndex();

// Splits a ":"-separated port list, keeps the pieces in `kept` (replacing the old list), picks one
// piece at random and returns ":" followed by it. An empty list text gives ":" and a kept list of
// one empty piece, as the service's conventions imply.
QString pickPort(const QString& portList, QStringList& kept, const RandomIndex& random = defaultRandomIndex());

} // namespace lanque
