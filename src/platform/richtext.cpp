/*
 * Converts between RTF bytes and a QTextDocument, and lists a document's characters with their
 * fonts. Reader walks the bytes once with a stack of states, one per open group, and inserts text
 * whenever the format is about to change; bytes without an RTF signature are taken as GBK text.
 * Writer passes over the document twice, first to number the fonts and colours, then to write the
 * text that refers to them. Both sides share the line spacing properties and the rule that the
 * last \par starts no paragraph, so they must be changed together.
 */
#include "platform/richtext.h"

#include "platform/gbk.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;

namespace RichText {

FontSpec defaultFont()
{
    FontSpec f;
    f.name = u"MS Sans Serif"_s;
    f.pointSize = 8.25; // 11 pixels at 96 DPI
    f.color = WinColors::Black;
    return f;
}

namespace {

constexpr int kMaxDepth = 4096;
constexpr int kGbCharset = 134;

// Where the bytes of the current group go: into the page, into the font or colour table, or
// nowhere. A group inherits it from its parent, so a destination lasts until the group that set it
// closes.
enum class Dest { Text, FontTable, ColorTable, Skip };

// The settings in force in one group. pushGroup() copies them and popGroup() drops the copy, which
// is how settings made inside braces end at the closing brace.
struct State {
    Dest dest = Dest::Text;
    int font = -1;
    int halfPoints = 24;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int uc = 1;
    Alignment align = Alignment::Left;
    int sl = 0;
    int slmult = 0;
};

// A font table entry while it is read. Bytes gather in name until they can be decoded with the
// charset, which may follow the font number; decoded holds the finished part.
struct FontEntry {
    QByteArray name;
    int charset = 1;
    QString decoded;
};

// Code page 1252 at 0x80-0x9F (where it differs from Latin-1); 0 where the code page has nothing.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Text of a font with a Western charset (\fcharset0): code page 1252.
QString decode1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Only 0x80 to 0x9F needs the table; the other bytes equal their Unicode code point. Byte
        // 0x93 gives entry 19, U+201C, while 0xE9 goes straight to U+00E9. Bytes with no character
        // are dropped.
        if (c >= 0x80 && c < 0xA0) {
            if (kCp1252High[c - 0x80])
                out += QChar(kCp1252High[c - 0x80]);
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Destinations whose content is never text.
bool isSkippedDestination(const QByteArray &word)
{
    static const char *const kSkipped[] = {
        "stylesheet",
        "info",
        "pict",
        "object",
        "header",
        "footer",
        "headerl",
        "headerr",
        "headerf",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "fldinst",
        "listtable",
        "listoverridetable",
        "rsidtbl",
        "generator",
        "xmlnstbl",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "filetbl",
        "revtbl",
        "annotation",
        "atnid",
        "author",
        "operator",
        "title",
        "subject",
        "comment",
        "doccomm",
        "keywords",
        "company",
        "nonshppict",
        "bkmkstart",
        "bkmkend",
        "pntext",
        "pntxta",
        "pntxtb",
        "template",
        "userprops",
        "xe",
        "tc",
        "private",
        "objdata",
        "mmathPr",
        "pgdsctbl",
        "defchp",
        "defpap",
        "fchars",
        "lchars",
    };
    for (const char *s : kSkipped)
        if (word == s)
            return true;
    return false;
}

// Parses RTF into the document given to it. Text waits in two steps: as bytes in m_pendingBytes
// until the code page is settled, then as Unicode in m_pendingText until the format changes.
// Whatever alters the character format, the group or the paragraph must call flushText() first. A
// Reader serves one run() and keeps a reference to the data, which must outlive it.
class Reader {
public:
    Reader(const QByteArray &data, QTextDocument &doc) : m_data(data), m_cursor(&doc) {}

    void run()
    {
        // One edit block for the whole file: inserting run after run outside one costs time in
        // the number of runs already in the paragraph (quadratic in a page with a colour a character).
        m_cursor.beginEditBlock();
        parse();
        m_cursor.endEditBlock();
    }

private:
    void parse()
    {
        m_states.reserve(64);
        m_states.push_back(State{});
        qsizetype i = 0;
        const qsizetype n = m_data.size();
        while (i < n) {
            const char c = m_data[i];
            if (c == '{') {
                ++i;
                pushGroup();
            } else if (c == '}') {
                ++i;
                popGroup();
                if (m_states.empty())
                    break; // end of the document's group; anything after it is ignored
            } else if (c == '\\') {
                i = controlWord(i);
            } else if (c == '\r' || c == '\n') {
                ++i;
            } else if (c == '\t') {
                ++i;
                textChar(u'\t');
            } else {
                ++i;
                textByte(c);
            }
        }
        flushText();
        // Text that ends without a \par leaves the last block open, so its mark still needs the
        // format in force. After a closing \par the mark has its format already, from paragraph().
        if (!m_pendingParagraph)
            m_cursor.setBlockCharFormat(currentCharFormat());
    }

    State &st() { return m_states.back(); }

    void pushGroup()
    {
        // Past the limit only a counter runs. It pairs each extra opening brace with its closing
        // one, so the stack still matches the braces when the nesting comes back below the limit.
        // Until then skipping() and word_() discard the content.
        if (m_depthOverflow > 0 || m_states.size() >= kMaxDepth) {
            ++m_depthOverflow;
            return;
        }
        flushText();
        m_states.push_back(m_states.back());
        m_groupStart = true;
    }

    void popGroup()
    {
        m_groupStart = false;
        if (m_depthOverflow > 0) {
            --m_depthOverflow;
            return;
        }
        // Insert the group's text while its state is still on the stack; after the pop it would
        // get the outer format, and the word in {\b word} would turn plain.
        flushText();
        // A last font name without its semicolon is finished when the table closes. Groups around
        // single fonts do not count, since their parent is the font table as well.
        if (st().dest == Dest::FontTable && m_states.size() >= 2 &&
            m_states[m_states.size() - 2].dest != Dest::FontTable)
            endFontName();
        // An unmatched closing brace takes the base state off too. parse() then stops, but may
        // still ask currentCharFormat(), which reads this copy.
        if (m_states.size() == 1)
            m_last = m_states.back();
        m_states.pop_back();
    }

    bool skipping() const { return m_depthOverflow > 0 || m_states.back().dest == Dest::Skip; }

    // Handles what follows the backslash at i and returns the index of the next unread byte. \fs24
    // x gives the word fs, the parameter 24 and the index of x, because one space after a control
    // word belongs to it.
    qsizetype controlWord(qsizetype i)
    {
        const qsizetype n = m_data.size();
        ++i; // the backslash
        if (i >= n)
            return i;
        const char c = m_data[i];
        if (!isLetter(c)) {
            ++i;
            controlSymbol(c, i);
            // The two hex digits of \'xx are passed over even when controlSymbol() rejects them;
            // the minimum keeps the index within data that is cut off here.
            if (c == '\'')
                i = qMin(n, i + 2);
            m_groupStart = false;
            return i;
        }
        const qsizetype start = i;
        while (i < n && isLetter(m_data[i]) && i - start < 32)
            ++i;
        const QByteArray word = m_data.mid(start, i - start);
        bool hasParam = false;
        bool negative = false;
        qint64 value = 0;
        if (i < n && m_data[i] == '-' && i + 1 < n && m_data[i + 1] >= '0' && m_data[i + 1] <= '9') {
            negative = true;
            ++i;
        }
        while (i < n && m_data[i] >= '0' && m_data[i] <= '9') {
            hasParam = true;
            // Once the value reaches 100000000000, further digits are consumed but not added, so
            // the sum cannot overflow; the bound below then brings it into int range.
            if (value < 100000000000LL)
                value = value * 10 + (m_data[i] - '0');
            ++i;
        }
        if (i < n && m_data[i] == ' ')
            ++i;
        if (negative)
            value = -value;
        value = qBound<qint64>(-2147483647LL, value, 2147483647LL);
        m_groupStart = false;
        // \bin5 means that the next five bytes are raw. They must be jumped before parse() sees
        // them, for a brace among them would upset the group stack. This holds in skipped groups
        // such as pict too.
        if (word == "bin" && hasParam && value > 0) // binary data: never text, may hold braces
            return qMin(n, i + qsizetype(value));
        word_(word, hasParam, int(value));
        return i;
    }

    void controlSymbol(char c, qsizetype afterSymbol)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            textByte(c);
            break;
        case '~':
            textChar(QChar(0x00A0));
            break;
        case '_':
            textChar(u'-');
            break;
        case '*':
            // \* marks a destination that a reader may ignore if it does not know it; here each
            // one is ignored. It counts only before any other control of its group.
            if (m_groupStart)
                setSkip();
            break;
        case '\'': {
            const QByteArray hex = m_data.mid(afterSymbol, 2);
            bool ok = false;
            const int v = hex.size() == 2 ? hex.toInt(&ok, 16) : 0;
            if (!ok)
                break;
            if (!skipping() && st().dest == Dest::FontTable) {
                // A byte of a font name, even an escaped ";".
                if (m_fontIndex >= 0)
                    m_fonts[m_fontIndex].name.append(char(v));
            } else {
                textByte(char(v));
            }
            break;
        }
        case '\r':
        case '\n':
            // A backslash before a line break means \par. In a \r\n pair the \r makes the
            // paragraph and parse() passes over the \n, so it counts once.
            if (!skipping() && st().dest == Dest::Text)
                paragraph();
            break;
        default:
            break; // \- optional hyphen, \| and others: nothing to show
        }
    }

    void setSkip()
    {
        if (m_depthOverflow == 0)
            st().dest = Dest::Skip;
    }

    // Applies one control word. The order of the tests matters: a skipped group hears nothing,
    // then come the words that change the destination, then the table being read, and only for the
    // page the formatting words. Unknown words have no effect.
    void word_(const QByteArray &w, bool hasParam, int v)
    {
        if (m_depthOverflow > 0)
            return;
        State &s = st();
        if (s.dest == Dest::Skip)
            return;
        if (w == "fonttbl") {
            s.dest = Dest::FontTable;
            m_fontIndex = -1;
            return;
        }
        if (w == "colortbl") {
            s.dest = Dest::ColorTable;
            m_red = m_green = m_blue = 0;
            m_colorHasValue = false;
            return;
        }
        if (isSkippedDestination(w)) {
            s.dest = Dest::Skip;
            return;
        }
        if (s.dest == Dest::FontTable) {
            if (w == "f") {
                endFontName();
                m_fontIndex = v;
                m_fonts[v] = FontEntry{};
            } else if (w == "fcharset" && m_fontIndex >= 0) {
                m_fonts[m_fontIndex].charset = v;
            } else if (w == "uc") {
                s.uc = qBound(0, v, 10);
            } else if (w == "u" && m_fontIndex >= 0) {
                // A character of the name that its code page cannot hold.
                decodeFontBytes();
                const int code = v < 0 ? v + 65536 : v;
                if (code >= 0x20 && code <= 0xFFFF)
                    m_fonts[m_fontIndex].decoded += QChar(char16_t(code));
                m_skipFallback = s.uc;
            }
            return;
        }
        if (s.dest == Dest::ColorTable) {
            if (w == "red")
                m_red = v;
            else if (w == "green")
                m_green = v;
            else if (w == "blue")
                m_blue = v;
            // A control word marks the entry as given, so \red0\green0\blue0 is black, while an
            // entry with nothing before its semicolon is the automatic colour.
            m_colorHasValue = true;
            return;
        }
        // Document properties.
        if (w == "ansicpg") {
            // Until this word comes, GBK is assumed. A page other than 936 turns the default to
            // code page 1252.
            m_gbkDefault = v == 936;
            return;
        }
        if (w == "deff") {
            m_defaultFont = v;
            return;
        }
        // Character formatting.
        if (w == "plain") {
            // Each character formatting word flushes before it touches the state: in a\b b the a
            // must be inserted while bold is still off.
            flushText();
            s.font = m_defaultFont;
            s.halfPoints = 24;
            s.color = 0;
            s.bold = s.italic = s.underline = s.strike = false;
        } else if (w == "f") {
            flushText();
            s.font = v;
        } else if (w == "fs") {
            flushText();
            s.halfPoints = hasParam ? qBound(1, v, 3276) : 24;
        } else if (w == "cf") {
            flushText();
            s.color = v;
        } else if (w == "b") {
            flushText();
            s.bold = !hasParam || v != 0;
        } else if (w == "i") {
            flushText();
            s.italic = !hasParam || v != 0;
        } else if (w == "ul") {
            flushText();
            s.underline = !hasParam || v != 0;
        } else if (w == "ulnone") {
            flushText();
            s.underline = false;
        } else if (w == "strike") {
            flushText();
            s.strike = !hasParam || v != 0;
        } else if (w == "uc") {
            s.uc = qBound(0, v, 10);
        } else if (w == "u") {
            int code = v;
            if (code < 0)
                code += 65536;
            if (code >= 0 && code <= 0xFFFF)
                textChar(QChar(char16_t(code)));
            // Must come after textChar(), which sets the count to zero.
            m_skipFallback = s.uc;
        }
        // Paragraph formatting.
        else if (w == "pard") {
            s.align = Alignment::Left;
            s.sl = 0;
            s.slmult = 0;
            applyBlockFormat();
        } else if (w == "ql") {
            s.align = Alignment::Left;
            applyBlockFormat();
        } else if (w == "qr") {
            s.align = Alignment::Right;
            applyBlockFormat();
        } else if (w == "qc") {
            s.align = Alignment::Center;
            applyBlockFormat();
        } else if (w == "qj") {
            s.align = Alignment::Justify;
            applyBlockFormat();
        } else if (w == "sl") {
            s.sl = v;
            applyBlockFormat();
        } else if (w == "slmult") {
            s.slmult = v;
            applyBlockFormat();
        }
        // Special characters.
        else if (w == "par" || w == "page" || w == "sect") {
            paragraph();
        } else if (w == "line") {
            textChar(QChar::LineSeparator);
        } else if (w == "tab") {
            textChar(u'\t');
        } else if (w == "emdash") {
            textChar(QChar(0x2014));
        } else if (w == "endash") {
            textChar(QChar(0x2013));
        } else if (w == "bullet") {
            textChar(QChar(0x2022));
        } else if (w == "lquote") {
            textChar(QChar(0x2018));
        } else if (w == "rquote") {
            textChar(QChar(0x2019));
        } else if (w == "ldblquote") {
            textChar(QChar(0x201C));
        } else if (w == "rdblquote") {
            textChar(QChar(0x201D));
        }
    }

    // A byte of text: collected, then decoded with the code page of the current font.
    void textByte(char c)
    {
        if (skipping())
            return;
        if (m_skipFallback > 0) {
            --m_skipFallback;
            return;
        }
        State &s = st();
        if (s.dest == Dest::FontTable) {
            if (c == ';')
                endFontName();
            else if (m_fontIndex >= 0)
                m_fonts[m_fontIndex].name.append(c);
            return;
        }
        if (s.dest == Dest::ColorTable) {
            if (c == ';') {
                // Red is the lowest byte: 255, 128 and 0 give 0x0080FF. Entries without a value
                // are stored too, as 0xFFFFFFFF, so that positions keep matching the \cf numbers;
                // currentCharFormat() sets no colour for them.
                m_colors.push_back(m_colorHasValue
                                       ? WinColor((m_red & 0xFF) | ((m_green & 0xFF) << 8) | ((m_blue & 0xFF) << 16))
                                       : WinColor(0xFFFFFFFF));
                m_red = m_green = m_blue = 0;
                m_colorHasValue = false;
            }
            return;
        }
        // No decoding yet: a GBK character can take two bytes, which may arrive as two separate
        // \'xx escapes.
        m_pendingBytes.append(c);
    }

    // Control characters other than tab carry nothing in a page (the writer drops them too).
    static bool isControl(QChar c) { return c.unicode() < 0x20 && c != u'\t'; }

    void textChar(QChar c)
    {
        if (skipping() || st().dest != Dest::Text)
            return;
        if (isControl(c)) {
            m_skipFallback = 0;
            return;
        }
        m_skipFallback = 0;
        decodePending();
        m_pendingText.append(c);
    }

    // Charset 134 means GBK, 0 and 2 mean code page 1252. Any other charset, and a font that the
    // table does not have, follow the document's code page.
    bool gbkFor(int font) const
    {
        auto it = m_fonts.constFind(font);
        if (it != m_fonts.constEnd()) {
            if (it->charset == kGbCharset)
                return true;
            if (it->charset == 0 || it->charset == 2)
                return false;
        }
        return m_gbkDefault;
    }

    void decodePending()
    {
        if (m_pendingBytes.isEmpty())
            return;
        const QString text = gbkFor(st().font) ? Gbk::decode(m_pendingBytes) : decode1252(m_pendingBytes);
        m_pendingBytes.clear();
        // An escaped byte can decode to a control character. insertText() would turn a line feed
        // into a new block, so these are filtered here.
        for (QChar c : text)
            if (!isControl(c))
                m_pendingText += c;
    }

    // Completes the name being read and sets m_fontIndex to -1. A second call does nothing, which
    // lets the semicolon, the next \f and the end of the table all call it.
    void endFontName()
    {
        if (m_fontIndex < 0)
            return;
        decodeFontBytes();
        FontEntry &f = m_fonts[m_fontIndex];
        // Control characters are no part of a name (and could not be written back).
        f.decoded.removeIf([](QChar c) { return c.unicode() < 0x20; });
        f.decoded = f.decoded.trimmed();
        m_fontIndex = -1;
    }

    // The bytes of the font name read so far, decoded in the font's own code page.
    void decodeFontBytes()
    {
        if (m_fontIndex < 0)
            return;
        FontEntry &f = m_fonts[m_fontIndex];
        if (f.name.isEmpty())
            return;
        f.decoded +=
            (f.charset == kGbCharset || (f.charset == 1 && m_gbkDefault)) ? Gbk::decode(f.name) : decode1252(f.name);
        f.name.clear();
    }

    // Builds the format from the state, with switched-off properties set as well, so that fontOf()
    // finds them and does not use its defaults. Family and colour stay unset when the tables give
    // none.
    QTextCharFormat currentCharFormat() const
    {
        const State &s = m_states.empty() ? m_last : m_states.back();
        QTextCharFormat fmt;
        auto it = m_fonts.constFind(s.font < 0 ? m_defaultFont : s.font);
        if (it != m_fonts.constEnd() && !it->decoded.isEmpty())
            fmt.setFontFamilies(QStringList{it->decoded});
        fmt.setFontPointSize(s.halfPoints / 2.0);
        if (s.color > 0 && s.color < int(m_colors.size()) && m_colors[size_t(s.color)] != 0xFFFFFFFF)
            fmt.setForeground(QColor(WinColors::toRgb(m_colors[size_t(s.color)])));
        fmt.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        fmt.setFontItalic(s.italic);
        fmt.setFontUnderline(s.underline);
        fmt.setFontStrikeOut(s.strike);
        return fmt;
    }

    QTextBlockFormat currentBlockFormat() const
    {
        const State &s = m_states.back();
        QTextBlockFormat fmt;
        switch (s.align) {
        case Alignment::Left:
            fmt.setAlignment(Qt::AlignLeft);
            break;
        case Alignment::Right:
            fmt.setAlignment(Qt::AlignRight);
            break;
        case Alignment::Center:
            fmt.setAlignment(Qt::AlignHCenter);
            break;
        case Alignment::Justify:
            fmt.setAlignment(Qt::AlignJustify);
            break;
        }
        if (s.sl != 0) {
            // The raw numbers are kept beside Qt's line height so that Writer can put them back
            // unchanged.
            fmt.setProperty(LineSpacingProperty, s.sl);
            fmt.setProperty(LineSpacingRuleProperty, s.slmult);
            // With \slmult1 a positive value counts in 240ths of a line: 360 is 150 percent.
            // Otherwise it is in twips, 15 to a pixel at 96 DPI: 300 is at least 20 pixels, and
            // -300 is exactly 20.
            if (s.slmult == 1 && s.sl > 0)
                fmt.setLineHeight(qreal(s.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
            else if (s.sl > 0)
                fmt.setLineHeight(qreal(s.sl) / 15.0, QTextBlockFormat::MinimumHeight);
            else
                fmt.setLineHeight(qreal(-qint64(s.sl)) / 15.0, QTextBlockFormat::FixedHeight);
        }
        return fmt;
    }

    // Applies alignment and spacing to the paragraph under way. A pending one is started first;
    // otherwise the \pard or \qc after a \par would change the paragraph that has just ended.
    void applyBlockFormat()
    {
        if (skipping() || st().dest != Dest::Text)
            return;
        flushText();
        startPendingParagraph();
        m_cursor.setBlockFormat(currentBlockFormat());
    }

    // Inserts the collected text with the format in force now. It starts a pending paragraph only
    // if there is text, so the flush at the end of a group leaves a final \par without a paragraph
    // after it.
    void flushText()
    {
        if (m_states.empty())
            return;
        decodePending();
        if (m_pendingText.isEmpty())
            return;
        startPendingParagraph();
        m_cursor.insertText(m_pendingText, currentCharFormat());
        m_pendingText.clear();
    }

    // A \par ends the current paragraph at once; the next paragraph starts only when something
    // follows it. The control ends its last paragraph, the document's end mark, with a \par too:
    // a \par with nothing after it starts no paragraph.
    void paragraph()
    {
        if (skipping() || st().dest != Dest::Text)
            return;
        flushText();
        // A paragraph still pending here is an empty one: in a\par\par b the second \par creates
        // the empty block between a and b.
        startPendingParagraph();
        m_skipFallback = 0;
        const QTextCharFormat fmt = currentCharFormat();
        m_cursor.setBlockCharFormat(fmt);
        m_pendingParagraph = true;
        // Both formats are taken now because they carry over to the next paragraph, and the group
        // that set them may close before that block is inserted.
        m_pendingBlockFormat = currentBlockFormat();
        m_pendingBlockCharFormat = fmt;
    }

    void startPendingParagraph()
    {
        if (!m_pendingParagraph)
            return;
        m_pendingParagraph = false;
        m_cursor.insertBlock(m_pendingBlockFormat, m_pendingBlockCharFormat);
    }

    const QByteArray &m_data;
    QTextCursor m_cursor;
    std::vector<State> m_states;
    State m_last;
    int m_depthOverflow = 0;
    bool m_groupStart = false;
    QHash<int, FontEntry> m_fonts;
    int m_fontIndex = -1;
    int m_defaultFont = 0;
    bool m_gbkDefault = true;
    std::vector<WinColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorHasValue = false;
    int m_skipFallback = 0;
    QByteArray m_pendingBytes;
    QString m_pendingText;
    bool m_pendingParagraph = false;
    QTextBlockFormat m_pendingBlockFormat;
    QTextCharFormat m_pendingBlockCharFormat;
};

} // namespace

// Replaces the document's content. The result tells RTF from plain text, not success from failure:
// with false the document still holds the data, read as GBK.
bool read(const QByteArray &data, QTextDocument &doc)
{
    doc.clear();
    if (!data.startsWith("{\\rtf")) {
        QTextCursor cursor(&doc);
        QString text = Gbk::decode(data);
        // The pairs go first; otherwise each \r\n would become two line ends.
        text.replace(u"\r\n"_s, u"\n"_s);
        text.replace(u'\r', u'\n');
        text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
        const QStringList lines = text.split(u'\n');
        const QTextCharFormat fmt = charFormatOf(defaultFont());
        cursor.setBlockCharFormat(fmt);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(QTextBlockFormat(), fmt);
            cursor.insertText(lines[i], fmt);
        }
        return false;
    }
    Reader reader(data, doc);
    reader.run();
    return true;
}

// False only when the file cannot be opened, which leaves the document empty. What read() returns
// is dropped, so a plain text file gives true as well.
bool load(const QString &path, QTextDocument &doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        doc.clear();
        return false;
    }
    read(file.readAll(), doc);
    return true;
}

// ---------------------------------------------------------------------------------------------

FontSpec fontOf(const QTextCharFormat &format, const FontSpec &defaults)
{
    // Only properties that the format has replace the defaults, so text without a size keeps the
    // default size instead of the 0 that Qt returns for a missing one.
    FontSpec f = defaults;
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            f.name = families.first();
    }
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        f.pointSize = format.fontPointSize();
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        f.color = WinColors::fromRgb(format.foreground().color().rgb());
    if (format.hasProperty(QTextFormat::FontWeight))
        f.bold = format.fontWeight() >= QFont::DemiBold;
    if (format.hasProperty(QTextFormat::FontItalic))
        f.italic = format.fontItalic();
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline))
        f.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        f.strikeOut = format.fontStrikeOut();
    return f;
}

QTextCharFormat charFormatOf(const FontSpec &font)
{
    QTextCharFormat fmt;
    fmt.setFontFamilies(QStringList{font.name});
    fmt.setFontPointSize(font.pointSize);
    fmt.setForeground(QColor(WinColors::toRgb(font.color)));
    fmt.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(font.italic);
    fmt.setFontUnderline(font.underline);
    fmt.setFontStrikeOut(font.strikeOut);
    return fmt;
}

// The format of the first selected character. Without a selection it is the cursor's own, which Qt
// takes from the character before it. Works on a copy, since setPosition() would drop the caller's
// selection.
QTextCharFormat selectionFormat(const QTextCursor &cursor)
{
    if (!cursor.hasSelection())
        return cursor.charFormat();
    // A cursor just after the first selected character reads that character's format.
    QTextCursor first(cursor);
    first.setPosition(cursor.selectionStart() + 1);
    return first.charFormat();
}

namespace {

Alignment alignmentOf(const QTextBlockFormat &fmt)
{
    const Qt::Alignment a = fmt.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return Alignment::Center;
    if (a & Qt::AlignJustify)
        return Alignment::Justify;
    if (a & Qt::AlignRight)
        return Alignment::Right;
    return Alignment::Left;
}

// Calls f(text, font) for each code point of the block's fragments.
template <typename F> void forEachChar(const QTextBlock &block, const FontSpec &defaults, F &&f)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (!frag.isValid())
            continue;
        const QString text = frag.text();
        const FontSpec font = fontOf(frag.charFormat(), defaults);
        for (qsizetype i = 0; i < text.size(); ++i) {
            qsizetype len = 1;
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                len = 2;
            f(text.mid(i, len), font);
            i += len - 1;
        }
    }
}

} // namespace

// Cuts at line separators as well as at blocks: a block holding a, a separator and b gives two
// paragraphs with the same alignment. The first ends in the separator's font, the second in the
// font of the block's mark.
std::vector<Paragraph> paragraphs(const QTextDocument &doc, const FontSpec &defaults)
{
    std::vector<Paragraph> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const Alignment alignment = alignmentOf(block.blockFormat());
        Paragraph para;
        para.alignment = alignment;
        forEachChar(block, defaults, [&](const QString &ch, const FontSpec &font) {
            if (ch.size() == 1 && (ch[0] == QChar::LineSeparator || ch[0] == QChar(0x0B))) {
                para.end = font;
                out.push_back(std::move(para));
                para = Paragraph{};
                para.alignment = alignment;
                return;
            }
            para.chars.push_back(Char{ch, font});
        });
        para.end = fontOf(block.charFormat(), defaults);
        out.push_back(std::move(para));
    }
    // At most one empty paragraph is dropped, the last; empty ones before it stay. An empty
    // document gives an empty list.
    if (!out.empty() && out.back().chars.empty())
        out.pop_back();
    return out;
}

// Passes the characters to f in order until f returns false. The sequence is that of characters(),
// but no list is built, and the Char given to f is reused, so f must copy what it keeps.
void forEachCharacter(const QTextDocument &doc, const std::function<bool(const Char &)> &f, const FontSpec &defaults)
{
    for (QTextBlock block = doc.begin(); block.isValid();) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QString text = frag.text();
            Char c{QString(), fontOf(frag.charFormat(), defaults)};
            for (qsizetype i = 0; i < text.size(); ++i) {
                const qsizetype len =
                    text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
                c.text = text.mid(i, len);
                if (!f(c))
                    return;
                i += len - 1;
            }
        }
        const QTextBlock next = block.next();
        // Every paragraph mark but the last, which is the document's end mark.
        if (next.isValid() && !f(Char{u"\r"_s, fontOf(block.charFormat(), defaults)}))
            return;
        block = next;
    }
}

std::vector<Char> characters(const QTextDocument &doc, const FontSpec &defaults)
{
    std::vector<Char> out;
    QTextBlock block = doc.begin();
    while (block.isValid()) {
        forEachChar(block, defaults, [&](const QString &ch, const FontSpec &font) { out.push_back(Char{ch, font}); });
        const QTextBlock next = block.next();
        // Every paragraph mark but the last, which is the document's end mark.
        if (next.isValid())
            out.push_back(Char{u"\r"_s, fontOf(block.charFormat(), defaults)});
        block = next;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Writes a document in the form that Reader expects. m_cur and m_haveFormat remember the format
// written last, so that charFormat() writes only differences; m_needSpace tells text() whether a
// control word still waits for its separating space. One object serves one run().
class Writer {
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc) {}

    QByteArray run()
    {
        // Collect fonts and colours first: the tables come before the text.
        // Collect in the order the text uses them, so a file read and written again is the same.
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
            bool any = false;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                // The same tests decide here and in the second pass what counts as written. If
                // they differed, charFormat() could meet a font that is not in m_fonts and write
                // \f-1.
                if (it.fragment().isValid() && hasWritableText(it.fragment().text())) {
                    note(fontOf(it.fragment().charFormat()));
                    any = true;
                }
            }
            if (!any || hasMarkFormat(b))
                note(fontOf(b.charFormat()));
        }
        if (m_fonts.isEmpty())
            note(defaultFont());

        QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 ";
            out += fontName(m_fonts[i]);
            out += ";}";
        }
        // The entry before the first semicolon is empty and stands for the automatic colour, so
        // m_colors[0] is \cf1.
        out += "}\r\n{\\colortbl ;";
        for (WinColor c : m_colors) {
            out += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) + "\\blue" +
                   QByteArray::number((c >> 16) & 0xFF) + ";";
        }
        out += "}\r\n\\viewkind4\\uc1";

        QTextBlock block = m_doc.begin();
        while (block.isValid()) {
            paragraphFormat(out, block.blockFormat());
            bool any = false;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (!frag.isValid() || !hasWritableText(frag.text()))
                    continue;
                charFormat(out, fontOf(frag.charFormat()));
                text(out, frag.text());
                any = true;
            }
            // Every paragraph ends with \par, the last one too (the document's end mark), as the
            // control writes it; the mark's own format goes before it.
            if (!any || hasMarkFormat(block))
                charFormat(out, fontOf(block.charFormat()));
            out += "\\par\r\n";
            block = block.next();
        }
        out += "}\r\n";
        return out;
    }

private:
    // Adds the font and the colour once each. Their place in the lists gives the number written,
    // so the lists must not change after the tables are out.
    void note(const FontSpec &f)
    {
        if (!m_fonts.contains(f.name))
            m_fonts.push_back(f.name);
        if (std::find(m_colors.begin(), m_colors.end(), f.color) == m_colors.end())
            m_colors.push_back(f.color);
    }

    // Whether the paragraph mark carries a format of its own (else it takes the last run's).
    static bool hasMarkFormat(const QTextBlock &block)
    {
        const QTextCharFormat fmt = block.charFormat();
        return fmt.hasProperty(QTextFormat::FontPointSize) || fmt.hasProperty(QTextFormat::FontFamilies);
    }

    // Control characters other than tab are not written: a fragment of nothing else is no text.
    static bool hasWritableText(const QString &text)
    {
        for (QChar c : text)
            if (c.unicode() >= 0x20 || c == u'\t')
                return true;
        return false;
    }

    // A font name in GBK, with \uN for each character GBK cannot hold, so every name reads back.
    static QByteArray fontName(const QString &name)
    {
        QByteArray out;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const qsizetype len =
                name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate() ? 2 : 1;
            const QString one = name.mid(i, len);
            i += len - 1;
            if (one[0].unicode() < 0x20)
                continue; // control characters carry nothing
            bool ok = false;
            const QByteArray gbk = Gbk::encode(one, &ok);
            if (ok && !gbk.isEmpty()) {
                out += escapedBytes(gbk);
            } else {
                for (QChar c : one)
                    out += "\\u" + QByteArray::number(int(qint16(c.unicode()))) + "?";
            }
        }
        return out;
    }

    static QByteArray escapedBytes(const QByteArray &bytes)
    {
        QByteArray out;
        for (char ch : bytes) {
            const auto c = static_cast<unsigned char>(ch);
            // A plain semicolon would end the name in the font table, so it goes out as \'3b;
            // Reader adds escaped bytes to the name without testing them.
            if (c >= 0x80 || c < 0x20 || c == ';' || c == '\\' || c == '{' || c == '}') {
                out += "\\'";
                out += QByteArray::number(c, 16).rightJustified(2, '0');
            } else {
                out += char(c);
            }
        }
        return out;
    }

    void paragraphFormat(QByteArray &out, const QTextBlockFormat &fmt)
    {
        // \pard resets alignment and spacing, so left needs no word of its own and nothing carries
        // over from the paragraph before.
        out += "\\pard";
        switch (alignmentOf(fmt)) {
        case Alignment::Left:
            break;
        case Alignment::Right:
            out += "\\qr";
            break;
        case Alignment::Center:
            out += "\\qc";
            break;
        case Alignment::Justify:
            out += "\\qj";
            break;
        }
        // Spacing read from a file goes back as it was and wins over Qt's line height. Otherwise
        // the values are worked out in reverse of currentBlockFormat(): 150 percent gives
        // \sl360\slmult1, a minimum of 20 gives \sl300\slmult0, a fixed 20 gives \sl-300\slmult0.
        if (fmt.hasProperty(LineSpacingProperty)) {
            out += "\\sl" + QByteArray::number(fmt.intProperty(LineSpacingProperty)) + "\\slmult" +
                   QByteArray::number(fmt.intProperty(LineSpacingRuleProperty));
        } else if (fmt.lineHeightType() == QTextBlockFormat::ProportionalHeight && fmt.lineHeight() != 100) {
            out += "\\sl" + QByteArray::number(qRound(fmt.lineHeight() * 240.0 / 100.0)) + "\\slmult1";
        } else if (fmt.lineHeightType() == QTextBlockFormat::MinimumHeight) {
            out += "\\sl" + QByteArray::number(qRound(fmt.lineHeight() * 15.0)) + "\\slmult0";
        } else if (fmt.lineHeightType() == QTextBlockFormat::FixedHeight) {
            out += "\\sl-" + QByteArray::number(qRound(fmt.lineHeight() * 15.0)) + "\\slmult0";
        }
        m_needSpace = true;
        m_haveFormat = false; // \pard keeps character formatting, but write it again for clarity
    }

    // Writes what differs from the format written last, or everything at the start of a paragraph.
    // Bold text after plain text in the same font costs just \b. Font and colour must have been
    // noted in the first pass.
    void charFormat(QByteArray &out, const FontSpec &f)
    {
        const bool all = !m_haveFormat;
        if (all || f.name != m_cur.name)
            word(out, "\\f", int(m_fonts.indexOf(f.name)));
        // Whole half points, at least 1: 8.25 points is 16.5 and goes out as \fs17.
        if (all || f.pointSize != m_cur.pointSize)
            word(out, "\\fs", qMax(1, qRound(f.pointSize * 2)));
        if (all || f.color != m_cur.color)
            word(out, "\\cf", int(std::find(m_colors.begin(), m_colors.end(), f.color) - m_colors.begin()) + 1);
        if (all || f.bold != m_cur.bold)
            flag(out, f.bold ? "\\b" : "\\b0");
        if (all || f.italic != m_cur.italic)
            flag(out, f.italic ? "\\i" : "\\i0");
        if (all || f.underline != m_cur.underline)
            flag(out, f.underline ? "\\ul" : "\\ulnone");
        if (all || f.strikeOut != m_cur.strikeOut)
            flag(out, f.strikeOut ? "\\strike" : "\\strike0");
        m_cur = f;
        m_haveFormat = true;
    }

    void word(QByteArray &out, const char *w, int n)
    {
        out += w;
        out += QByteArray::number(n);
        m_needSpace = true;
    }

    void flag(QByteArray &out, const char *w)
    {
        out += w;
        m_needSpace = true;
    }

    void text(QByteArray &out, const QString &s)
    {
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            const char16_t u = c.unicode();
            if (u == u'\t') {
                out += "\\tab";
                m_needSpace = true;
                continue;
            }
            if (u == QChar::LineSeparator || u == 0x0B) {
                out += "\\line";
                m_needSpace = true;
                continue;
            }
            if (u == 0x00A0) {
                // The symbol \~ ends by itself, so no separating space may follow: Reader would
                // take it as text.
                out += "\\~";
                m_needSpace = false;
                continue;
            }
            if (u >= 0x20 && u < 0x7F) {
                // Without a space \tab and x would read as the word tabx. Reader eats exactly one,
                // so a space in the text after a control word goes out as two. Escapes need none,
                // as their backslash ends the word before.
                if (m_needSpace) {
                    out += ' ';
                    m_needSpace = false;
                }
                if (u == u'\\' || u == u'{' || u == u'}')
                    out += '\\';
                out += char(u);
                continue;
            }
            if (u < 0x20)
                continue; // control characters carry nothing
            qsizetype len = (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
            const QString one = s.mid(i, len);
            bool ok = false;
            const QByteArray gbk = Gbk::encode(one, &ok);
            if (ok && !gbk.isEmpty()) {
                for (char b : gbk) {
                    out += "\\'";
                    out += QByteArray::number(static_cast<unsigned char>(b), 16).rightJustified(2, '0');
                }
                m_needSpace = false;
            } else {
                for (qsizetype k = 0; k < len; ++k) {
                    out += "\\u" + QByteArray::number(int(qint16(one[k].unicode()))) + "?";
                }
                m_needSpace = false;
            }
            i += len - 1;
        }
    }

    const QTextDocument &m_doc;
    QStringList m_fonts;
    std::vector<WinColor> m_colors;
    FontSpec m_cur;
    bool m_haveFormat = false;
    bool m_needSpace = false;
};

} // namespace

QByteArray write(const QTextDocument &doc)
{
    return Writer(doc).run();
}

bool save(const QTextDocument &doc, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). Leaving
    // early, on a failed open or a short write, therefore keeps the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = write(doc);
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

} // namespace RichText
