#pragma once
// Rich text files as the Windows rich edit control writes and reads them, onto QTextDocument.
// The subset read: font table (GBK names, \fcharset134), colour table, font, size, colour, bold,
// italic, underline, strike-out, \plain, paragraph alignment, paragraph and line breaks, tabs,
// \uN, \'hh pairs joined into GBK characters, line spacing. Unknown control words and
// destinations are skipped. The writer writes text as GBK through \'hh with charset 134, so the
// Windows control reads our files.

#include "platform/canvas.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>
#include <functional>
#include <vector>

class QTextCursor;

namespace RichText {

// Block properties that keep the control's line spacing (\sl and \slmult) as read.
constexpr int LineSpacingProperty = 0x100000 + 0x5101;     // QTextFormat::UserProperty + n
constexpr int LineSpacingRuleProperty = 0x100000 + 0x5102; // \slmult value

// The format of text that carries none: the rich edit buffer's default, "MS Sans Serif" 11 pixels
// high, black.
FontSpec defaultFont();

// Replaces the document's content with data: rich text when it starts with "{\rtf", otherwise
// GBK plain text. Returns true for rich text.
bool read(const QByteArray &data, QTextDocument &doc);
// Loads a file into doc; false (and doc emptied) when the file cannot be read.
bool load(const QString &path, QTextDocument &doc);

// The document as rich text.
QByteArray write(const QTextDocument &doc);
// Writes the document to path (whole file replaced at once); false when it cannot be written.
bool save(const QTextDocument &doc, const QString &path);

// The character format of a document fragment as a drawing format (defaults filled in).
FontSpec fontOf(const QTextCharFormat &format, const FontSpec &defaults = defaultFont());
// The drawing format as a document character format.
QTextCharFormat charFormatOf(const FontSpec &font);
// The format that a cursor's selection has, as the format controls show it: that of its first
// character, whichever way the selection was made (the cursor's own position is its start after a
// selection made right to left). Without a selection, the format typing at the cursor takes.
QTextCharFormat selectionFormat(const QTextCursor &cursor);

enum class Alignment { Left, Right, Center, Justify };

// One character of laid-out text: one code point with its format.
struct Char {
    QString text;
    FontSpec font;
};

// A paragraph as the renderers see it. A line break inside a paragraph (\line) starts a new one
// with the same alignment.
struct Paragraph {
    Alignment alignment = Alignment::Left;
    std::vector<Char> chars;
    FontSpec end; // format of the paragraph mark (height of an empty line)
};

// The paragraphs of doc. A final empty paragraph after the last break is not a paragraph, so an
// empty document has none.
std::vector<Paragraph> paragraphs(const QTextDocument &doc, const FontSpec &defaults = defaultFont());

// Every character of doc in order, each paragraph mark as one "\r" character (as the rich edit
// control holds a title).
std::vector<Char> characters(const QTextDocument &doc, const FontSpec &defaults = defaultFont());
// The same characters handed to f one by one, until f returns false (a title drawn only as far as
// its area reaches reads no further).
void forEachCharacter(const QTextDocument &doc, const std::function<bool(const Char &)> &f,
                      const FontSpec &defaults = defaultFont());

} // namespace RichText
