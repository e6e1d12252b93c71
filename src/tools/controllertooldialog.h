#pragma once
// What the controller tool dialogs (brightness, timed on/off, clock, lock) share: the screen of the
// program tree's selection they talk to, the link check before their first request, the status
// bar's panel 2, and letting the link go when the dialog closes. While one of the dialog's own
// requests waits, its controls are disabled and a close is held back: the handler that waits
// still runs inside the wait and ends its work first, then the close is carried out.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class ControllerLink;

class ControllerToolDialog : public QDialog {
    Q_OBJECT
public:
    explicit ControllerToolDialog(QWidget *parent = nullptr);

    // Every close (a button, the close box, Esc, or the dialog's own close after a send): held
    // while a request of the dialog waits and carried out once its handler has ended; otherwise
    // FormCloseQuery, then the close.
    void done(int result) override;
    // The link is let go for the selected screen (ReleaseScreenLink); never refuses.
    virtual void FormCloseQuery();

    // True while one of the dialog's requests waits for its reply.
    bool waiting() const { return m_waiting; }

protected:
    // Centres the dialog on the screen at its laid-out size.
    void centreOnScreen();

    // The screen of the tree selection (1-based), 0 without one.
    static int selectedScreen();
    // The link check of the menu commands and tools; a missing address is named over this dialog.
    bool PrepareScreenLink(int screen);
    static void ReleaseScreenLink(int screen);
    // Closes the serial port if it is open (the tools that close it after each request).
    static void closeSerialPort(int screen);
    // Status bar panel 2 of the main window.
    static void setStatus(const QString &text);
    // A language text of the progress, success and failure messages.
    static QString text(const QString &key, const QString &builtin);
    // The main window's caption: the title of the tools' message boxes.
    static QString caption();
    static ControllerLink *link();
    // The USB-disk export's window shows: requests are recorded for the disk, not sent.
    static bool usbRecording();
    // True when the link takes no request now (one waits, or the program is quitting).
    static bool linkRefusing();

    // Marks a request of the dialog as waiting for as long as it lives: the dialog's controls are
    // disabled meanwhile and come back as they were. The dialog itself stays enabled, so that its
    // close box and Esc reach it and the close is held.
    class Waiting {
    public:
        explicit Waiting(ControllerToolDialog &dialog);
        ~Waiting();
        Waiting(const Waiting &) = delete;
        Waiting &operator=(const Waiting &) = delete;

    private:
        ControllerToolDialog &m_dialog;
        QList<QPointer<QWidget>> m_switchedOff;
    };

private:
    // A close asked for while a request waited: posted, so that the handler of the request ends
    // its work before the dialog goes.
    void closeHeldBack();

    bool m_waiting = false;
    std::optional<int> m_heldClose; // the result of a close asked for while a request waited
};
