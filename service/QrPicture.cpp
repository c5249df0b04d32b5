#include "QrPicture.h"

#include <QCryptographicHash>

#include <zlib.h>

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

void putBigEndian(QByteArray& out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    putBigEndian(png, static_cast<quint32>(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    png += typed;
    putBigEndian(png,
                 static_cast<quint32>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.constData()),
                                            static_cast<uInt>(typed.size()))));
}

// An 8-bit grey PNG of `side` rows of `side` bytes, written here rather than through QImage:
// Qt's image writer makes Qt objects (its buffer, and the image plugins, which it keeps for the
// whole process) on the server thread that answers. The service's own program has no Qt
// application, so Qt would take that thread, which ends when the service stops, for its main
// thread; its Qt data is freed while the plugins still point at it, and their destructors write
// into the freed memory at exit. Server threads make no Qt objects.
QByteArray greyPng(const QByteArray& pixels, int side)
{
    QByteArray rows;
    rows.reserve((side + 1) * side);
    for (int y = 0; y < side; ++y) {
        rows += '\0'; // filter: none
        rows += pixels.mid(y * side, side);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.constData()),
                 static_cast<uLong>(rows.size())) != Z_OK)
        return {};
    packed.truncate(static_cast<qsizetype>(packedSize));

    QByteArray header;
    putBigEndian(header, static_cast<quint32>(side));
    putBigEndian(header, static_cast<quint32>(side));
    header += '\x08'; // bits per sample
    header += '\0';   // grey
    header += '\0';   // deflate
    header += '\0';   // filters per row
    header += '\0';   // not interlaced

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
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
    QByteArray pixels(side * side, '\xFF');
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
                const int row = (QuietZone + y) * ModulePixels + py;
                std::fill_n(pixels.data() + row * side + (QuietZone + x) * ModulePixels, ModulePixels, '\0');
            }
        }
    }
    return greyPng(pixels, side);
}

} // namespace lanque::service
