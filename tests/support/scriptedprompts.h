#pragma once
// Answers the program's prompts in tests. Each expected prompt is matched, in order, by a part
// of its text; a prompt that was not expected fails the test (and is answered with Cancel/empty).

#include "platform/prompts.h"

#include <QList>
#include <QStringList>

class ScriptedPrompts : public Prompts {
public:
    // Installs itself as the handler until destroyed.
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Expects a prompt whose text or caption contains `contains`; answers with `answer`/`path`.
    ScriptedPrompts &expect(const QString &contains, PromptAnswer answer = PromptAnswer::Ok, const QString &path = {});
    ScriptedPrompts &expectFile(const QString &path) { return expect({}, PromptAnswer::Ok, path); }

    // From now on expected messages come up as the program's own modal boxes, which take the focus
    // from the window as they do for a user; each is answered by the key or click of its answer
    // once the box is the active window.
    ScriptedPrompts &showBoxes();
    // How many boxes came up and took the focus.
    int boxesShown() const { return m_boxesShown; }

    // From now on expected Open dialogs come up as the program's own modal file dialog. Once it is
    // the active window, it is taken to the folder of the expected path as a user goes there (the
    // folder typed into its name box, then Enter); once it has read that folder, the names it lists
    // there are kept (listed()) and the expected file is chosen the same way. An expected empty
    // path cancels the dialog as it comes up.
    ScriptedPrompts &showOpenDialogs();
    // The names the last Open dialog listed in the expected file's folder.
    const QStringList &listed() const { return m_listed; }

    // Every prompt seen so far.
    const QList<PromptRequest> &seen() const { return m_seen; }
    // True when every expected prompt has come.
    bool allAnswered() const { return m_expected.isEmpty(); }

    PromptReply ask(QWidget *parent, const PromptRequest &request) override;

private:
    struct Expected {
        QString contains;
        PromptReply reply;
    };
    PromptReply showBox(QWidget *parent, const PromptRequest &request, const PromptReply &reply);
    PromptReply showOpenDialog(QWidget *parent, const PromptRequest &request, const PromptReply &reply);

    QList<Expected> m_expected;
    bool m_showBoxes = false;
    bool m_showOpenDialogs = false;
    QStringList m_listed;
    int m_boxesShown = 0;
    QList<PromptRequest> m_seen;
    Prompts *m_previous;
};

// The handler every test process starts with: a prompt that no test expects fails the running test
// at once and is answered with Cancel (empty for file dialogs), so no test waits on a box nobody sees.
class FailingPrompts : public Prompts {
public:
    PromptReply ask(QWidget *parent, const PromptRequest &request) override;
};
