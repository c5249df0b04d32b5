/*
 * Runs a regular expression over a subject and keeps the matches for later questions. execute must
 * come first: it replaces pattern, subject, validity and match list together, and replace,
 * matchText and the other readers work on that stored state. Compiled expressions come from a
 * small per-thread list shared by all matchers on the thread. Reported positions are converted
 * from character indices to GBK byte offsets.
 */
#include "PatternMatcher.h"

#include "core/text/Gbk.h"

namespace lanque {
namespace {

// Only digits follow the listed prefixes (commas inside the brackets would be literal members).
const QString MobilePattern =
    QStringLiteral("^(13[0-9]|14[5-9]|15[0-35-9]|16[2567]|17[0-8]|18[0-9]|19[0-35-9])\\d{8}$");

// Three prefix digits and the eight that follow, counted in GBK bytes.
constexpr int MobileLength = 11;

// Makes CR, LF and CRLF the line breaks: "." matches neither, and "^"/"$" of a multi-line run
// stop at each.
const QString LineBreaks = QStringLiteral("(*ANYCRLF)");

// Compiling a pattern (and its machine code) costs far more than running it over one SMS or
// reply, and the same few patterns come back on every poll: the last ones compiled on this
// thread are kept. A QRegularExpression copy shares the compiled pattern.
constexpr qsizetype MaxCompiled = 16;

QRegularExpression compiled(const QString& pattern, QRegularExpression::PatternOptions options)
{
    struct Entry {
        QString pattern;
        QRegularExpression::PatternOptions options;
        QRegularExpression re;
    };
    // One list for each thread, so no lock is needed. Text and options together form the key,
    // since the same text compiles differently with other options.
    thread_local QList<Entry> kept;
    for (const Entry& e : kept)
        if (e.options == options && e.pattern == pattern)
            return e.re;
    // The entry compiled first goes, however recently it was used.
    if (kept.size() >= MaxCompiled)
        kept.removeFirst();
    // PCRE honours such a setting only at the very start of the pattern, so it has to stand before
    // the caller's text.
    kept.append({pattern, options, QRegularExpression(LineBreaks + pattern, options)});
    return kept.last().re;
}

} // namespace

bool PatternMatcher::execute(const QString& pattern, const QString& subject, bool caseSensitive, bool multiline,
                             bool global, bool quoteMarker)
{
    // The text is kept after the marker replacement, so patternText() returns it with real quotes.
    m_pattern = pattern;
    if (quoteMarker)
        m_pattern.replace(QStringLiteral("#引号"), QStringLiteral("\""), Qt::CaseSensitive);
    m_subject = subject;
    // Cleared before compiling, so a rejected pattern cannot leave the matches of an earlier run
    // behind.
    m_matches.clear();

    QRegularExpression::PatternOptions options;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    if (multiline)
        options |= QRegularExpression::MultilineOption;
    const QRegularExpression re = compiled(m_pattern, options);
    m_valid = re.isValid();
    if (!m_valid)
        return false;

    // The iterator moves on by itself after an empty match, so a pattern such as "a*" still ends.
    QRegularExpressionMatchIterator it = re.globalMatch(m_subject);
    while (it.hasNext()) {
        m_matches.append(it.next());
        if (!global)
            break;
    }
    return true;
}

QString PatternMatcher::patternText() const
{
    return m_pattern;
}

QString PatternMatcher::replace(const QString& replacement) const
{
    // A rejected pattern gives an empty text, while a valid one without matches gives the subject
    // unchanged.
    if (!m_valid)
        return {};
    QString out;
    // The end of the last replaced match; the subject between here and the next match is copied as
    // it is.
    qsizetype done = 0;
    for (const QRegularExpressionMatch& m : m_matches) {
        out += QStringView(m_subject).mid(done, m.capturedStart() - done);
        for (qsizetype i = 0; i < replacement.size(); ++i) {
            const QChar c = replacement.at(i);
            // At the end of the replacement this is a null character, which makes a final "$"
            // literal.
            const QChar next = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
            if (c != u'$' || next.isNull()) {
                out += c;
            } else if (next == u'$') {
                out += u'$';
                ++i;
            } else if (next == u'&') {
                out += m.captured(0);
                ++i;
            } else if (next == u'`') {
                out += QStringView(m_subject).left(m.capturedStart());
                ++i;
            } else if (next == u'\'') {
                out += QStringView(m_subject).mid(m.capturedEnd());
                ++i;
            } else if (next >= u'1' && next <= u'9') {
                // Two digits when such a group exists, else one; an unknown group stays literal.
                const int groups = m.regularExpression().captureCount();
                int group = next.digitValue();
                int used = 1;
                const QChar second = i + 2 < replacement.size() ? replacement.at(i + 2) : QChar();
                // With 3 groups "$12" means group 1 followed by "2"; with 12 groups it means group
                // 12.
                if (second >= u'0' && second <= u'9' && group * 10 + second.digitValue() <= groups) {
                    group = group * 10 + second.digitValue();
                    used = 2;
                }
                if (group <= groups) {
                    out += m.captured(group);
                    // Skips the digits only; the loop's own step passes the "$".
                    i += used;
                } else {
                    // Only the "$" is written here; its digits follow as ordinary characters in
                    // the next rounds.
                    out += c;
                }
            } else {
                // "$0" ends up here too and stays literal.
                out += c;
            }
        }
        done = m.capturedEnd();
    }
    out += QStringView(m_subject).mid(done);
    return out;
}

int PatternMatcher::matchCount() const
{
    return static_cast<int>(m_matches.size());
}

QString PatternMatcher::matchText(int n, int* position) const
{
    if (n < 1 || n > m_matches.size())
        return {};
    const QRegularExpressionMatch& m = m_matches.at(n - 1);
    // Written only once the match is known to exist, so a caller's preset value survives a miss.
    if (position)
        *position = bytePosition(m.capturedStart());
    return m.captured(0);
}

QString PatternMatcher::subMatchText(int n, int k, int* position) const
{
    if (n < 1 || n > m_matches.size() || k < 1)
        return {};
    const QRegularExpressionMatch& m = m_matches.at(n - 1);
    if (k > m.regularExpression().captureCount())
        return {};
    // A group that took no part in the match starts at -1; the position then stays as it was and
    // the text is empty.
    if (position && m.capturedStart(k) >= 0)
        *position = bytePosition(m.capturedStart(k));
    return m.captured(k);
}

int PatternMatcher::subMatchCount() const
{
    // Counts the groups of the pattern, including those that took no part in the match.
    return m_matches.isEmpty() ? 0 : m_matches.first().regularExpression().captureCount();
}

int PatternMatcher::bytePosition(qsizetype characterIndex) const
{
    // The length of everything before the character is its offset: in "中a1" the "1" has index 2
    // and byte position 3.
    return gbkLength(m_subject.left(characterIndex));
}

bool isMainlandMobileNumber(QString& number)
{
    qsizetype start = 0;
    qsizetype end = number.size();
    // Only plain spaces are trimmed, and the trimmed text is written back even when the answer is
    // false.
    while (start < end && number.at(start) == u' ')
        ++start;
    while (end > start && number.at(end - 1) == u' ')
        --end;
    number = number.mid(start, end - start);
    if (gbkLength(number) != MobileLength)
        return false;
    PatternMatcher matcher;
    // The run is multi-line by default, so "^" and "$" also hold at line breaks; the comparison
    // demands that the match covers the whole text.
    return matcher.execute(MobilePattern, number) && matcher.matchText(1) == number;
}

} // namespace lanque
