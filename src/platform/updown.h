#pragma once
// The edit with an up-down of the frames and editors: a plain QLineEdit (so that a typed value is
// kept as typed, not clamped as a spin box would) with the numeric key filter, and beside it an
// UpDown, the stepping control that counts the edit's number up and down within its range.
//
//   NumericKeyFilter::install(ui->EdtSleepTime);
//   ui->UpDown1->setAssociate(ui->EdtSleepTime);
//   ui->UpDown1->setRange(0, 100);
//   ui->UpDown1->setPosition(0);          // writes "0" into the edit (its textChanged fires)

#include <QObject>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QToolButton;

// Key filter of numeric edits: passes only digits, backspace, carriage return and the characters
// "%", "'" and "."; keys that type no character (arrows, Delete, Home) pass as well, and so do Tab
// and Backtab, which move the focus on. What then does not convert to an integer is refused by
// the edit's change handler (strToInt).
class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Installs a filter owned by the edit.
    static void install(QWidget *edit);
    // True for the characters the filter lets through.
    static bool passes(QChar c);
    // True for Tab and Backtab: they move the focus and never type into the edit.
    static bool movesFocus(const QKeyEvent *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The range a numeric edit holds a typed whole number to: the narrower of its control's range and
// the range of the field the number is stored in and sent as. A number outside moves to the
// nearer end (a run of digits too long for any integer lies beyond the end on its side). The held value
// is what the frame stores, and the edit shows it as soon as the user leaves it (which writes
// the edit, so its change handler stores the same value again). A text that is no whole number
// (an emptied edit, "1.5", a lone "-") is not stored: it stays only while the user goes on typing
// in the edit. A box (the conversion message), a menu or another window that takes the focus for
// a while leaves the text as typed, so the next keys go on from what the user typed. As soon as
// anything else uses the edit or acts beside it, the edit first shows the value stored (the last
// text the program set, a load or the arrows, or the last whole number typed):
// - the user leaves it, or presses, clicks or turns the wheel on another control of its window
//   (the arrows of another field take no focus);
// - its own arrows or the Up and Down keys step it (UpDown settles it first);
// - its window is locked (disabled) or hidden.
//
//   NumericHold::install(ui->EdtSleepTime, 0, 100);
//   store(strToInt(NumericHold::text(ui->EdtSleepTime)));
class NumericHold : public QObject {
    Q_OBJECT
public:
    // Gives the edit its range (a second call replaces it).
    static void install(QLineEdit *edit, int minimum, int maximum);
    // The edit's text held to its range; the text as it stands for an edit without one.
    static QString text(const QLineEdit *edit);
    // A text held to a range, as above.
    static QString held(const QString &text, int minimum, int maximum);
    // Shows the value stored (or the typed number held to the range) in an edit that holds
    // anything else. Its change handler does not run: what is shown was stored already, and it
    // must not be stored again into an area selected meanwhile. Nothing for an edit without a hold.
    static void settle(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    // Follows the edit's text: what the frame has stored from it.
    void follow(const QLineEdit *edit);
    // What the edit shows once the user is done with it.
    QString settled(const QLineEdit *edit) const;

    int m_min = 0;
    int m_max = 0;
    QString m_stored;
    bool m_typed = false;
};

// The stepping control of an edit. Its position is the edit's number: it follows every whole
// number the edit shows (typed, loaded or stepped). A click, or the Up and Down keys in the edit,
// first settle the edit to its stored value (NumericHold), then step its number by one within the
// range and write the result into the edit.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    void setAssociate(QLineEdit *edit);
    QLineEdit *associate() const { return m_edit; }

    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }

    // The edit's integer when its text is one (not clamped), else the last whole number it showed.
    int position() const;
    // Clamps to the range and writes the decimal text into the edit (its textChanged fires when the
    // text differs).
    void setPosition(int value);

    // One step as a click would make it.
    void stepUp() { step(1); }
    void stepDown() { step(-1); }

signals:
    // After a click or arrow key changed the position.
    void clicked(int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int delta);

    QLineEdit *m_edit = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
};
