#pragma once
// The class library's whole-number conversion of a text, which raises on a text that is no integer.
// Numeric edits of the frames and editors run their text through it: a text that does not convert
// stops the change with the platform's standard message.

#include <QString>

// Decimal, or hexadecimal after "0x" or "$"; blanks around the number are ignored. Throws UserError
// "'<text>' is not a valid integer value" otherwise (an empty text included).
int strToInt(const QString &text);
