#pragma once
#include <QByteArray>
#include <QDateTime>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace lanque::fieldBytes {

// The bytes of a fixed-size value as a field file holds them: little-endian, no header.
template <typename T> QByteArray encode(T value)
{
    static_assert(std::is_arithmetic_v<T>);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof(T));
}

// The value of a field file's bytes. A file shorter than the type is read as if padded with zero
// bytes, a longer one by its first bytes.
template <typename T> T decode(const QByteArray& data)
{
    static_assert(std::is_arithmetic_v<T>);
    unsigned char bytes[sizeof(T)] = {};
    std::memcpy(bytes, data.constData(), std::min<std::size_t>(sizeof(T), static_cast<std::size_t>(data.size())));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Date-times are stored as an OLE automation date (what the original platform stored): a double
// counting days since 1899-12-30 00:00 local time, the fraction being the time of day (for days
// before that origin the fraction still counts forward: -1.25 is 1899-12-29 06:00). Millisecond
// precision.
double oleDateFromDateTime(const QDateTime& when);
// An invalid QDateTime for a value that is no date (not finite, or beyond years 100 to 9999).
QDateTime dateTimeFromOleDate(double days);

} // namespace lanque::fieldBytes
