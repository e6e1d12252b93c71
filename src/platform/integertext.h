#pragma once
// The class library's whole-number conversion of a text, which raises on a text that is no integer.
// Numeric edits of the frames and editors run their text through it: a text that does not convert
// stops the change with the platform's standard message.

#include <QString>

// Decimal, or hexadecimal after "0x" or "$"; blanks around the number are ignored. Throws UserError
// "'<text>' 不是有效的整数值" otherwise (an empty text and a number beyond the integer range
// included), in the program's language.
int strToInt(const QString &text);
