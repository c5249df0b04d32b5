#pragma once
#include <QByteArray>
#include <QString>

namespace lanque {

// The service speaks GBK (code page 936). Texts live as QString inside the program; GBK exists
// only at the edges, through these functions.

// Decodes GBK bytes. Never fails: a byte sequence that is not GBK becomes U+FFFD (one per
// offending byte), a sequence cut off at the end becomes one U+FFFD.
QString gbkDecode(const QByteArray& bytes);

// Encodes to GBK. A character GBK lacks becomes "?" (one byte), so the result is always defined
// and its length is what gbkLength reports.
QByteArray gbkEncode(const QString& text);

// Length of the text in GBK bytes: ASCII counts 1, a Chinese character 2. Every length limit of
// the client counts this way.
int gbkLength(const QString& text);

} // namespace lanque
