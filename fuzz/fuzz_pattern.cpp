// The client's patterns over any subject text (an SMS, a lookup reply, a channel reply), with the
// byte positions, groups and replacements handed out.
#include "FuzzInput.h"

#include "core/text/Gbk.h"
#include "data/PatternMatcher.h"
#include "data/SmsText.h"

using namespace lanque;

// Ten runs share one subject, then the two SMS readers and the number check get the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString subject = gbkDecode(fuzz::bytes(data, size));
    // The patterns hold zero, one, one, two and two groups, so $1 and $99 in the replacement text
    // also name groups that a pattern lacks.
    static const char16_t* const patterns[] = {
        u"[0-9][0-9]{0,}",
        u"province:'(.*?)',",
        u"#引号(.*?)#引号",
        u"^(\\d+)\\|(.*)$",
        u"(验证码|code)[^0-9]{0,8}([0-9]{4,8})",
    };
    // One matcher serves all the runs, so each execute starts from the state the previous one
    // left.
    PatternMatcher matcher;
    for (const char16_t* pattern : patterns) {
        for (const bool global : {true, false}) {
            matcher.execute(QString::fromUtf16(pattern), subject, false, true, global, true);
            const int matches = matcher.matchCount();
            // With 2 matches n takes 0, 1, 2 and 3, and with none it still takes 0 and 1, so an
            // index past the count is tried too.
            for (int n = 0; n <= matches + 1; ++n) {
                int position = -1;
                (void)matcher.matchText(n, &position);
                for (int k = 0; k <= matcher.subMatchCount() + 1; ++k)
                    (void)matcher.subMatchText(n, k, &position);
            }
            (void)matcher.replace(QStringLiteral("[$1|$&|$`|$'|$$|$99]"));
        }
    }
    (void)codeInSms(subject);
    (void)provinceInLookup(subject);
    QString number = subject;
    (void)isMainlandMobileNumber(number);
    return 0;
}
