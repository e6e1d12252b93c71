#pragma once
// The one line breaker of the program: the text pages, the table cells, the table title and the
// page editor's display break their text into lines here, so a page looks the same in the editor,
// in preview and on the sign.
//
// Lines break after spaces (which hang past the edge and never push a line over) and between
// characters where either side is CJK. Chinese rules apply at every break: no line starts with
// closing punctuation (，。、；：！？）」』》 … and their half-width forms) and no line ends with
// opening punctuation (（「『《 …).

#include <QString>
#include <QStringView>
#include <span>
#include <vector>

namespace LineBreaker {

// One character to break: its text (one code point) and its advance in pixels.
struct Char {
    QStringView text;
    int width = 0;
};

// One line of a paragraph: characters [start, end). The next line starts at end; textEnd is end
// without the spaces the line ends with (the text to draw when spaces at a break are dropped).
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype textEnd = 0;
};

enum class LongWords {
    Split, // a word wider than the line is split between characters (the rich edit control)
    Keep,  // a word wider than the line stays whole and overflows (DrawText's word break)
};

// The lines of one paragraph (no line breaks inside) at width pixels. An empty paragraph is one
// empty line.
std::vector<Line> breakParagraph(std::span<const Char> chars, int width, LongWords longWords = LongWords::Split);

// The code points of a text, each as a view into it (a surrogate pair is one).
std::vector<QStringView> codePoints(QStringView text);

// Whether a line may not start with ch (closing punctuation) or end with it (opening punctuation).
bool isClosingPunctuation(QStringView ch);
bool isOpeningPunctuation(QStringView ch);
// Whether a break may fall between characters on either side of ch (CJK ideographs, kana, hangul
// and CJK punctuation).
bool isCjk(QStringView ch);
bool isSpace(QStringView ch);

} // namespace LineBreaker
