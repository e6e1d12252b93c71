#pragma once
// Every message box, question and file dialog of the program goes through Prompts, so that tests
// can answer them. Dialogs are centred on their parent and use Qt's own file dialogs.
//
// A file dialog's filter is written as the program always wrote them: entries of a name and its
// patterns, "Name (*.a;*.b)|*.a;*.b|Other (*.c)|*.c", or the name part alone ("All (*.avi;*.gif)").
// The dialog shows it in Qt's form.
//
// When the environment variable QUORVALINE_PROMPT_LOG names a file, prompts are not shown: each is
// answered with its default answer and appended to that file as one line "caption|text" (UTF-8).
// Tests use it for a second copy of the program started as a child process.

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

struct PromptRequest {
    enum class Kind { Message, OpenFile, SaveFile, Directory, Color };
    Kind kind = Kind::Message;
    QString caption;
    QString text; // message text, the start folder of a file dialog, or the colour's "#rrggbb"
    QString filter; // a file dialog's filter, written as above
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
};

// The answer: for messages the button, for file dialogs the chosen path, for a colour its
// "#rrggbb" (empty: cancelled).
struct PromptReply {
    PromptAnswer answer = PromptAnswer::Ok;
    QString path;
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual PromptReply ask(QWidget *parent, const PromptRequest &request) = 0;

    // The handler in force. The default shows real dialogs (or logs them, see above).
    static Prompts &instance();
    // Replaces the handler (tests); nullptr restores the default. Returns the previous one.
    static Prompts *setInstance(Prompts *prompts);

    // From now on every message box and dialog comes up above the windows that stay on top (the
    // simulated screen, the program tree, the properties) and wholly inside the screen, so that
    // none opens hidden behind them while it holds the input. Installed once; later calls do nothing.
    static void keepDialogsOnTop();

    // A filter as written above in Qt's form, "Name (*.a *.b);;Other (*.c)": each entry keeps its
    // name and lists the patterns that it matches, separated by spaces. A filter already in Qt's
    // form is kept.
    static QString qtFilter(const QString &filter);

    // Conveniences over ask().
    static PromptAnswer message(QWidget *parent, const QString &text, const QString &caption,
                                PromptIcon icon = PromptIcon::Information, PromptButtons buttons = PromptButtons::Ok);
    static void information(QWidget *parent, const QString &text, const QString &caption = {});
    static void warning(QWidget *parent, const QString &text, const QString &caption = {});
    static void error(QWidget *parent, const QString &text, const QString &caption = {});
    static bool question(QWidget *parent, const QString &text, const QString &caption = {});
    static QString openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
    static QString saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
    static QString directory(QWidget *parent, const QString &caption, const QString &dir);
    // The colour dialog, starting on `initial`; an invalid colour when cancelled.
    static QColor color(QWidget *parent, const QColor &initial);
};
