#pragma once
#include <QByteArray>
#include <QString>

namespace lanque::service {

// The payment picture of "/sc/": a PNG of a QR-style module matrix (finder and timing patterns,
// data modules drawn from the payload), the same picture for the same payload.
QByteArray qrPicturePng(const QString& payload);

} // namespace lanque::service
