/*
 * Breaks a measured paragraph into lines under East Asian punctuation rules. breakParagraph takes
 * characters whose widths are already known, scans forward from each line's start and asks the
 * character tests where a line may begin. Lines come back as index ranges, each starting where the
 * last one ended, so no character is lost.
 */
#include "platform/linebreaker.h"

namespace LineBreaker {

namespace {

// Full-width and half-width forms alike.
constexpr char16_t kClosing[] = u"，。、；：！？）」』》〉】〕〗〙〛｝］”’・…‥"
                                u",.;:!?)]}%"
                                u"｡､｣．：；！？％";
constexpr char16_t kOpening[] = u"（「『《〈【〔〖〘〚｛［“‘"
                                u"([{"
                                u"｢＄￥$";

bool inSet(QStringView ch, const char16_t *set)
{
    if (ch.size() != 1)
        return false;
    for (const char16_t *p = set; *p; ++p) {
        if (ch[0].unicode() == *p)
            return true;
    }
    return false;
}

} // namespace

bool isClosingPunctuation(QStringView ch)
{
    return inSet(ch, kClosing);
}

bool isOpeningPunctuation(QStringView ch)
{
    return inSet(ch, kOpening);
}

bool isCjk(QStringView ch)
{
    return !ch.isEmpty() && (ch.size() > 1 || ch[0].unicode() >= 0x2E80);
}

bool isSpace(QStringView ch)
{
    return ch.size() == 1 && (ch[0] == u' ' || ch[0] == QChar(0x3000));
}

// The views point into the caller's text, which must outlive them. A lone surrogate becomes an
// entry of its own.
std::vector<QStringView> codePoints(QStringView text)
{
    std::vector<QStringView> out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        out.push_back(text.mid(i, len));
        i += len;
    }
    return out;
}

std::vector<Line> breakParagraph(std::span<const Char> chars, int width, LongWords longWords)
{
    const qsizetype n = qsizetype(chars.size());
    // Whether a line may start at p (p > 0): not before closing punctuation, not after opening.
    auto punctuationAllows = [&](qsizetype p) {
        return !isClosingPunctuation(chars[size_t(p)].text) && !isOpeningPunctuation(chars[size_t(p - 1)].text);
    };
    std::vector<Line> lines;
    qsizetype start = 0;
    // Runs once even for an empty paragraph, which gives one empty line.
    do {
        qsizetype end = n;
        qsizetype candidate = -1; // the last place after start where the line may break
        qint64 lineWidth = 0;
        for (qsizetype i = start; i < n; ++i) {
            const Char &c = chars[size_t(i)];
            // Spaces never cause a break themselves: they may run past the edge, and the next
            // visible character overflows instead.
            if (isSpace(c.text)) {
                lineWidth += c.width;
                if (i + 1 < n && (isSpace(chars[size_t(i + 1)].text) || punctuationAllows(i + 1)))
                    candidate = i + 1;
                continue;
            }
            // Comes before the width test, so a line can end right before the overflowing
            // character. With width 30 and 10 per character, 中文字。 breaks after 文, because 。 may
            // not start a line.
            if (i > start && (isCjk(c.text) || isCjk(chars[size_t(i - 1)].text)) && punctuationAllows(i))
                candidate = i;
            // A first character wider than the line is still placed, so each pass moves forward.
            if (i > start && lineWidth + c.width > width) {
                if (candidate > start) {
                    end = candidate;
                    break;
                }
                // Without Split the scan runs on, and the line ends at the first break place past
                // the edge.
                if (longWords == LongWords::Split) {
                    qsizetype p = i;
                    if (isClosingPunctuation(c.text)) {
                        // Closing punctuation hangs past the edge with the character it closes.
                        while (p < n && !punctuationAllows(p))
                            ++p;
                    } else {
                        // Between characters, keeping the punctuation rules where the line allows.
                        while (p > start + 1 && !punctuationAllows(p))
                            --p;
                        // No allowed place back to the line's start: cut at the edge regardless.
                        if (!punctuationAllows(p))
                            p = i;
                    }
                    end = p;
                    break;
                }
            }
            lineWidth += c.width;
        }
        qsizetype textEnd = end;
        // Spaces at a break drop out of textEnd but stay before end, so the next line starts
        // behind them.
        if (end < n) {
            while (textEnd > start && isSpace(chars[size_t(textEnd - 1)].text))
                --textEnd;
        }
        lines.push_back(Line{start, end, textEnd});
        start = end;
    } while (start < n);
    return lines;
}

} // namespace LineBreaker
