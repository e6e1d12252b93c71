#pragma once
// What the two send-to-many windows share: their rows of targets in the scroll box (a numbered
// label and the row's boxes, named by the row number), and the send of one screen to the card that the link addresses now.

#include <QList>
#include <QString>
#include <QStringList>

class IniFile;
class QLabel;
class QWidget;

namespace SendToAll {

// The screen of the program tree's selection (the screen node, the program's or the area's
// screen); 0 without a selection.
int selectedScreen();
// The screen's link is the network ("Communicate" 1).
bool isNetworkScreen(const IniFile &project, int s);

// Card check (with or without the name), screen off, clear, every program, screen on, over the
// link as it stands. Each failure appends `row` and "," to failedRows; a failing check, off or
// clear ends the row. True when the screen was switched on again.
bool sendScreen(int s, int row, bool compareName, QString &failedRows);

// The closing message, also left in status panel 2: the send's success text, or the failed rows
// followed by the failure text.
void showResult(QWidget *parent, const QString &failedRows);

} // namespace SendToAll

// The rows of a send-to-many window: row n has the label "L<n>" with the caption n at left 8 and
// its boxes (named by the caller, "I<n>", "P<n>") at their lefts, all 30 pixels below the row
// before. The current row's label is blue while a box of it has the focus, else silver.
class TargetRows {
public:
    static constexpr int RowHeight = 30;

    explicit TargetRows(QWidget *content) : m_content(content) {}

    int count() const { return int(m_rows.size()); }
    // 1-based number of the current row; 0 for none.
    int CurrentRow = 0;

    // Makes row count() + 1 of `boxes` (children of the content, named with the prefixes), at
    // `lefts`, and makes it current.
    void add(const QList<QWidget *> &boxes, const QList<int> &lefts, const QStringList &prefixes);
    // Frees the current row; the later rows move up one place and take numbers one lower; the
    // last row becomes current.
    void removeCurrent();
    // Frees every row.
    void clear();
    // Box `which` (0-based) of row `row` (1-based); nullptr when there is none.
    QWidget *box(int row, int which) const;
    // Makes `row` current and colours its label (blue while marked).
    void setCurrent(int row, bool marked);
    // The row a box belongs to, from its name after the first character.
    static int rowOf(const QWidget *box);

private:
    struct Row {
        QLabel *label = nullptr;
        QList<QWidget *> boxes;
        QStringList prefixes;
    };
    void place(int n, Row &row);
    void fitContent();

    QWidget *m_content;
    QList<Row> m_rows;
};
