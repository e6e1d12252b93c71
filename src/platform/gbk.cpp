#include "platform/gbk.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One iconv converter of a thread, opened at its first use and closed when the thread ends:
// opening one costs far more than most conversions, and a converter must not be shared between
// threads.
class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // The converter in its initial state; iconv_t(-1) when the system has no such conversion.
    iconv_t fresh()
    {
        if (m_cd != iconv_t(-1))
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

iconv_t decoder()
{
    thread_local Converter converter("UTF-16LE", "CP936");
    return converter.fresh();
}

iconv_t encoder()
{
    thread_local Converter converter("CP936", "UTF-16LE");
    return converter.fresh();
}

// One conversion through iconv. Invalid input is replaced (one unit at a time) and reported.
template <typename Out, typename Skip>
bool convert(iconv_t cd, const char *in, size_t inLeft, Out &out, const char *replacement, size_t replacementSize,
             Skip skipUnit)
{
    if (cd == iconv_t(-1))
        return false;
    bool ok = true;
    char buffer[4096];
    char *src = const_cast<char *>(in);
    while (inLeft > 0) {
        char *dst = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
        out.append(reinterpret_cast<const typename Out::value_type *>(buffer),
                   qsizetype((dst - buffer) / sizeof(typename Out::value_type)));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated sequence): replace one unit and go on.
            ok = false;
            out.append(reinterpret_cast<const typename Out::value_type *>(replacement),
                       qsizetype(replacementSize / sizeof(typename Out::value_type)));
            const size_t skip = std::min(skipUnit(src, inLeft), inLeft);
            src += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return ok;
}

// How many bytes of UTF-16LE input one unconvertible character takes: a surrogate pair is one
// character of four bytes.
size_t utf16CharBytes(const char *src, size_t left)
{
    auto unit = [src](size_t i) { return char16_t(uchar(src[i]) | (uchar(src[i + 1]) << 8)); };
    if (left >= 4 && QChar::isHighSurrogate(unit(0)) && QChar::isLowSurrogate(unit(2)))
        return 4;
    return 2;
}

} // namespace

namespace Gbk {

QString decode(QByteArrayView bytes, bool *ok)
{
    QString out;
    out.reserve(bytes.size());
    const char16_t replacement = 0xFFFD;
    const bool good =
        convert(decoder(), bytes.data(), size_t(bytes.size()), out, reinterpret_cast<const char *>(&replacement),
                sizeof replacement, [](const char *, size_t) { return size_t(1); });
    if (ok)
        *ok = good;
    return out;
}

QByteArray encode(QStringView text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    const char replacement = '?';
    const bool good = convert(encoder(), reinterpret_cast<const char *>(text.utf16()), size_t(text.size()) * 2, out,
                              &replacement, 1, utf16CharBytes);
    if (ok)
        *ok = good;
    return out;
}

bool canEncode(QStringView text)
{
    bool ok = true;
    encode(text, &ok);
    return ok;
}

qsizetype byteLength(QStringView text)
{
    return encode(text).size();
}

QByteArray truncated(const QByteArray &bytes, qsizetype maxBytes)
{
    if (bytes.size() <= maxBytes)
        return bytes;
    // Walk from the start: a lead byte 0x81..0xFE begins a double-byte character.
    qsizetype i = 0;
    while (i < maxBytes) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const qsizetype width = (c >= 0x81 && c <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return bytes.left(i);
}

} // namespace Gbk
