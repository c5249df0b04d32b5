#include "Gbk.h"

#include <cerrno>
#include <iconv.h>

namespace lanque {
namespace {

// One conversion descriptor per direction and thread: iconv_t is not thread-safe, and opening
// one per call costs more than the conversion of a short reply.
class Converter {
  public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return m_cd; }
    void reset() const { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

  private:
    iconv_t m_cd;
};

const Converter& decoder()
{
    thread_local Converter c("UTF-16LE", "CP936");
    return c;
}

const Converter& encoder()
{
    thread_local Converter c("CP936", "UTF-16LE");
    return c;
}

} // namespace

QString gbkDecode(const QByteArray& bytes)
{
    QString out;
    if (bytes.isEmpty())
        return out;
    const Converter& cd = decoder();
    if (!cd.valid())
        return QString::fromLatin1(bytes);
    cd.reset();
    out.reserve(bytes.size());

    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.handle(), &in, &inLeft, &outPtr, &outLeft);
        const auto produced = static_cast<qsizetype>(sizeof buffer - outLeft) / 2;
        out.append(reinterpret_cast<const QChar*>(buffer), produced);
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        out.append(QChar(QChar::ReplacementCharacter));
        if (errno == EINVAL) // cut off in the middle of a character at the end
            break;
        ++in; // EILSEQ: skip the offending byte and go on
        --inLeft;
        cd.reset();
    }
    return out;
}

QByteArray gbkEncode(const QString& text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    const Converter& cd = encoder();
    if (!cd.valid())
        return text.toLatin1();
    cd.reset();
    out.reserve(text.size() * 2);

    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.handle(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // A character GBK lacks (or a lone surrogate): one "?" for the whole UTF-16 unit(s).
        out.append('?');
        const QChar c = *reinterpret_cast<const QChar*>(in);
        const size_t skip = (c.isHighSurrogate() && inLeft >= 4) ? 4 : 2;
        in += skip;
        inLeft -= std::min(skip, inLeft);
        cd.reset();
    }
    return out;
}

int gbkLength(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            ++n;
            continue;
        }
        // Outside ASCII the encoder decides: 2 bytes for a GBK character, 1 for the "?" of one
        // it lacks. Short-cut the common Chinese case.
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) {
            n += 2;
            continue;
        }
        const qsizetype len = (c.isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        n += static_cast<int>(gbkEncode(text.mid(i, len)).size());
        i += len - 1;
    }
    return n;
}

} // namespace lanque
