#pragma once
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace lanque::fuzz {

// The fuzzer's bytes as a QByteArray (a copy: the fuzzer owns its buffer).
inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input cut at its first line break: the first line and the rest. Targets that take two
// inputs (a path and a document, a pattern choice and a subject) read them this way, so the
// corpus files stay readable.
struct TwoParts {
    QByteArray first;
    QByteArray rest;
};

inline TwoParts splitFirstLine(const QByteArray& input)
{
    const qsizetype at = input.indexOf('\n');
    if (at < 0)
        return {input, {}};
    return {input.left(at), input.mid(at + 1)};
}

} // namespace lanque::fuzz
