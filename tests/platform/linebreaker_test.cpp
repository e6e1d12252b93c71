// The one line breaker of pages, table cells and the page editor: where lines break, long words,
// spaces at a break, and the Chinese punctuation rules.
#include "platform/linebreaker.h"

#include <QStringList>
#include <gmock/gmock.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The lines of text at width, each character 10 pixels wide.
QStringList lines(const QString &text, int width, LineBreaker::LongWords longWords = LineBreaker::LongWords::Split)
{
    const std::vector<QStringView> points = LineBreaker::codePoints(text);
    std::vector<LineBreaker::Char> chars;
    for (QStringView p : points)
        chars.push_back(LineBreaker::Char{p, 10});
    QStringList out;
    for (const LineBreaker::Line &l : LineBreaker::breakParagraph(chars, width, longWords)) {
        QString s;
        for (qsizetype i = l.start; i < l.end; ++i)
            s += chars[size_t(i)].text;
        out << s;
    }
    return out;
}

} // namespace

TEST(LineBreaker, BreaksAtSpacesAndBetweenCjkCharacters)
{
    struct Case {
        const char *what;
        QString text;
        int width;
        QStringList lines;
    };
    const Case cases[] = {
        {"fits", u"abc"_s, 30, {u"abc"_s}},
        {"empty paragraph", QString(), 30, {QString()}},
        {"after the spaces, which hang", u"ab  cd"_s, 25, {u"ab  "_s, u"cd"_s}},
        {"between CJK characters", u"中文字符"_s, 25, {u"中文"_s, u"字符"_s}},
        {"between CJK and Latin", u"中ab"_s, 25, {u"中"_s, u"ab"_s}},
        {"a long word is split", u"abcde"_s, 25, {u"ab"_s, u"cd"_s, u"e"_s}},
        {"a surrogate pair is one character", u"𠀀𠀁𠀂"_s, 25, {u"𠀀𠀁"_s, u"𠀂"_s}},
        // No line starts with closing punctuation: the character before it goes down with it.
        {"full-width comma", u"中文，字"_s, 25, {u"中"_s, u"文，"_s, u"字"_s}},
        {"full stop", u"我们。他们"_s, 25, {u"我"_s, u"们。"_s, u"他们"_s}},
        {"colon and exclamation", u"请看：好！好"_s, 25, {u"请"_s, u"看："_s, u"好！"_s, u"好"_s}},
        {"closing quote and bracket", u"说」字）字"_s, 15, {u"说」"_s, u"字）"_s, u"字"_s}},
        {"half-width forms", u"中文,字!字"_s, 25, {u"中"_s, u"文,"_s, u"字!"_s, u"字"_s}},
        {"after a space", u"ab ，c"_s, 35, {u"ab ，"_s, u"c"_s}},
        // No line ends with opening punctuation: it goes down with what it opens.
        {"opening bracket", u"中（文）"_s, 25, {u"中"_s, u"（文）"_s}},
        {"opening quote", u"字字「引」"_s, 35, {u"字字"_s, u"「引」"_s}},
        {"opening before a space break", u"ab （cd"_s, 35, {u"ab "_s, u"（cd"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lines(c.text, c.width), c.lines) << c.what;
}

TEST(LineBreaker, LineWithoutAnAllowedBreakIsSplitOrKeptWhole)
{
    // Closing punctuation that does not fit hangs past the edge when nothing before it may move
    // down; a run of it stays together.
    EXPECT_EQ(lines(u"中，。、字"_s, 15), (QStringList{u"中，。、"_s, u"字"_s}));
    // DrawText's word break keeps a long word whole and breaks at the next allowed place.
    EXPECT_EQ(lines(u"abcde fg"_s, 25, LineBreaker::LongWords::Keep), (QStringList{u"abcde "_s, u"fg"_s}));
    EXPECT_EQ(lines(u"中文，字"_s, 25, LineBreaker::LongWords::Keep), (QStringList{u"中"_s, u"文，"_s, u"字"_s}));
}

TEST(LineBreaker, TextEndLeavesOutTheSpacesAtABreak)
{
    const QString text = u"ab  cd"_s;
    std::vector<LineBreaker::Char> chars;
    for (QStringView p : LineBreaker::codePoints(text))
        chars.push_back(LineBreaker::Char{p, 10});
    const auto got = LineBreaker::breakParagraph(chars, 25);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].textEnd, 2);
    EXPECT_EQ(got[0].end, 4);
    EXPECT_EQ(got[1].textEnd, 6);
}
