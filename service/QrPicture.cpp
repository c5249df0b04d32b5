#include "QrPicture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace lanque::service {

namespace {
constexpr int Modules = 25; // a version-2 symbol
constexpr int QuietZone = 4;
constexpr int ModulePixels = 8;

bool inFinder(int x, int y, int left, int top)
{
    return x >= left && x < left + 7 && y >= top && y < top + 7;
}

// The finder pattern: a dark ring, a light ring and a dark 3 by 3 centre.
bool finderDark(int x, int y)
{
    const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
    return ring != 2;
}
} // namespace

QByteArray qrPicturePng(const QString& payload)
{
    // Data modules from the payload's hash, stretched over the matrix.
    QByteArray bits;
    QByteArray seed = payload.toUtf8();
    while (bits.size() * 8 < Modules * Modules) {
        seed = QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
        bits += seed;
    }
    const int side = (Modules + 2 * QuietZone) * ModulePixels;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < Modules; ++y) {
        for (int x = 0; x < Modules; ++x) {
            bool dark = false;
            if (inFinder(x, y, 0, 0))
                dark = finderDark(x, y);
            else if (inFinder(x, y, Modules - 7, 0))
                dark = finderDark(x - (Modules - 7), y);
            else if (inFinder(x, y, 0, Modules - 7))
                dark = finderDark(x, y - (Modules - 7));
            else if (x == 7 || y == 7 || x == Modules - 8 || y == Modules - 8)
                dark = false; // separators of the finders (and the light lines beside them)
            else if (x == 6 || y == 6)
                dark = (x + y) % 2 == 0; // timing patterns
            else {
                const int bit = y * Modules + x;
                dark = (static_cast<unsigned char>(bits[bit / 8]) >> (bit % 8)) & 1;
            }
            if (!dark)
                continue;
            for (int py = 0; py < ModulePixels; ++py) {
                uchar* line = image.scanLine((QuietZone + y) * ModulePixels + py);
                std::fill_n(line + (QuietZone + x) * ModulePixels, ModulePixels, uchar(0));
            }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace lanque::service
