#pragma once
// Exceptions that an operation raises when it must stop (a refused INI write, a folder that
// cannot be created). They are caught where the event handler that started the operation
// returns, and their text is shown in the standard error box.

#include <QString>
#include <exception>

class UserError : public std::exception {
public:
    explicit UserError(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// "Unable to write to %s" with the file name.
class IniWriteError : public UserError {
public:
    explicit IniWriteError(const QString &fileName);
};

// "Cannot   create <folder> directory." (three blanks, as the program has always said it).
class CreateDirError : public UserError {
public:
    explicit CreateDirError(const QString &folder);
};
