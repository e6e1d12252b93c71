/*
 * Composes the texts the exceptions carry.
 */
#include "platform/errors.h"

using namespace Qt::Literals::StringLiterals;

// m_message is declared before m_what, so the UTF-8 copy is taken from the filled member, not from
// the moved-from parameter.
UserError::UserError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

IniWriteError::IniWriteError(const QString &fileName) : UserError(u"Unable to write to %1"_s.arg(fileName)) {}

CreateDirError::CreateDirError(const QString &folder) : UserError(u"Cannot   create "_s + folder + u" directory."_s) {}
