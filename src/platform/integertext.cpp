/*
 * Wraps IniFile::toInteger, turning text that does not convert into a UserError quoting it.
 */
#include "platform/integertext.h"

#include "platform/errors.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;

int strToInt(const QString &text)
{
    if (const auto value = IniFile::toInteger(text))
        return *value;
    throw UserError(u"'"_s + text + u"' 不是有效的整数值"_s);
}
