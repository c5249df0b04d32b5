#pragma once
#include <QList>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>

namespace lanque {

// Runs one regular expression over one subject text and hands out the matches and their groups.
// The dialect is ECMAScript-like (PCRE): case ignored unless asked, "^"/"$" also at line breaks
// by default, groups numbered from 1, and "." never matching a line break (CR or LF).
// Positions are 0-based byte offsets in the GBK form of the subject.
class PatternMatcher {
  public:
    // Runs the pattern over the subject, replacing the result of any earlier run. With
    // `quoteMarker` every "#引号" in the pattern stands for a double quote. True when the pattern
    // was accepted (whether or not anything matched); a rejected pattern leaves no matches.
    bool execute(const QString& pattern, const QString& subject, bool caseSensitive = false, bool multiline = true,
                 bool global = true, bool quoteMarker = false);

    // The pattern of the last run ("" before any).
    QString patternText() const;
    // The subject of the last run with its matches (every one, or the first when the run was not
    // global) replaced. The replacement may use $1..$99, $&, $`, $' and $$.
    QString replace(const QString& replacement) const;
    int matchCount() const;
    // The text of match n (from 1); "" when there is none. `position`, when given, receives the
    // match's byte offset in the GBK subject (left unchanged when there is no such match).
    QString matchText(int n, int* position = nullptr) const;
    // The text of group k (from 1) of match n (from 1); "" when there is none.
    QString subMatchText(int n, int k, int* position = nullptr) const;
    // The number of groups of match 1 (0 when nothing matched).
    int subMatchCount() const;

  private:
    int bytePosition(qsizetype characterIndex) const;

    QString m_pattern;
    QString m_subject;
    bool m_valid = false;
    QList<QRegularExpressionMatch> m_matches;
};

// Trims the blanks around `number` (writing the trimmed text back) and tells whether it is a
// mainland mobile number: 11 digits starting with 130-139, 145-149, 150-153, 155-159, 162,
// 165-167, 170-178, 180-189, 190-193 or 195-199.
bool isMainlandMobileNumber(QString& number);

} // namespace lanque
