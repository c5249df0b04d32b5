#pragma once
#include <QString>

namespace lanque {

// A text read as a whole number the way the client reads ids, ports and counts: leading blanks,
// an optional sign, then the digits up to the first other character. 0 when no digit comes;
// values beyond the int range stop at its ends. "1234" -> 1234, "12ab" -> 12, "发短信项目" -> 0.
int wholeNumber(const QString& text);

} // namespace lanque
