/*
 * Sends a screen's programs to the card on the link and keeps the numbered rows of targets.
 * sendScreen() adds the number of a failing row to a string that the caller carries from row to
 * row, and showResult() turns that string into the closing message. In TargetRows a row's number
 * is its list index plus one, and it is repeated in the label, the position and the object names.
 * place() writes all of these, so it has to run for every row whose index changes; rowOf() reads
 * the number back from a name.
 */
#include "tools/sendtoallrun.h"

#include "link/linkshell.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "model/projectfile.h"
#include "model/ttreevform.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "senddata/programsender.h"
#include "senddata/sendhost.h"
#include "shell/languageinuse.h"

#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace SendToAll {

int selectedScreen()
{
    if (!TreeVForm || !TreeVForm->TreeView1)
        return 0;
    const QTreeWidgetItem *node = TreeVForm->TreeView1->currentItem();
    int level = 0;
    // Climbs to the top-level node, which stands for the screen, and counts the steps: a program
    // is at level 1 and an area at level 2. Anything deeper gives 0.
    while (node && node->parent()) {
        node = node->parent();
        ++level;
    }
    if (!node || level > 2)
        return 0;
    // The cast is needed because indexOfTopLevelItem() takes a non-const pointer; the item is not
    // changed.
    return TreeVForm->TreeView1->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(node)) + 1;
}

bool isNetworkScreen(const IniFile &project, int s)
{
    return project.readInteger(ProjectFile::ScrSection(s), ProjectKeys::Communicate, 0) != 0;
}

namespace {

void screenStatus(int s, const QString &text)
{
    if (!WriteAndSendForm || !WriteAndSendForm->shell() || !openProject().ProjectIni)
        return;
    WriteAndSendForm->shell()->setStatusText(
        2, openProject().ProjectIni->readString(ProjectFile::ScrSection(s), ProjectKeys::Name, QString()) + text);
}

void fail(int row, QString &failedRows)
{
    // Rows 2 and 5 give "2,5,", and showResult() puts the failure text straight after the last
    // comma.
    failedRows += QString::number(row) + u',';
}

} // namespace

bool sendScreen(int s, int row, bool compareName, QString &failedRows)
{
    ProgramSender *programs = WriteAndSendForm ? WriteAndSendForm->sender() : nullptr;
    IniFile *project = openProject().ProjectIni.get();
    if (!programs || !project) {
        fail(row, failedRows);
        return false;
    }
    // The order matters: || stops at the first failure, so a card that does not match is neither
    // switched off nor cleared.
    if (!WriteAndSendForm->CheckScreenMatchesCard(s, compareName) || !WriteAndSendForm->ScreenOff(s) ||
        !WriteAndSendForm->ClearPrograms(s)) {
        fail(row, failedRows);
        return false;
    }
    // A program that fails does not end the row: the others go and the screen is switched on.
    const int count = ProjectFile::programCount(*project, s);
    // Each failing program adds the row again: two failures in row 3 give "3,3,". They do not
    // change the return value, so a caller has to look at failedRows as well.
    for (int p = 1; p <= count; ++p) {
        if (!programs->SendProgram(s, p)) {
            screenStatus(s, languageTexts().Send_Fail);
            fail(row, failedRows);
        }
    }
    if (!WriteAndSendForm->ScreenOn(s)) {
        fail(row, failedRows);
        return false;
    }
    screenStatus(s, languageTexts().Send_Succeed);
    return true;
}

void showResult(QWidget *parent, const QString &failedRows)
{
    const QString text = failedRows.isEmpty() ? languageTexts().Send_Succeed : failedRows + languageTexts().Send_Fail;
    // The panel keeps the run's result, not the progress text of its last request.
    if (LinkShell *shell = WriteAndSendForm ? WriteAndSendForm->shell() : nullptr)
        shell->setStatusText(2, text);
    Prompts::message(parent, text, languageInUse().Caption, PromptIcon::Information);
}

} // namespace SendToAll

// ---------------------------------------------------------------------------------------------

void TargetRows::place(int n, Row &row)
{
    row.label->setText(QString::number(n));
    row.label->adjustSize();
    row.label->setObjectName(u"L"_s + QString::number(n));
    row.label->move(8, n * RowHeight + 4);
    for (qsizetype i = 0; i < row.boxes.size(); ++i) {
        row.boxes[i]->setObjectName(row.prefixes.at(i) + QString::number(n));
        // Only the vertical place comes from n; x stays as add() set it. In row 3 the boxes are at
        // y 90 and the label at 94.
        row.boxes[i]->move(row.boxes[i]->x(), n * RowHeight);
    }
}

void TargetRows::fitContent()
{
    // The content grows with the rows, so the scroll box can show the last one.
    const auto *area = qobject_cast<QScrollArea *>(m_content->parentWidget() ? m_content->parentWidget()->parentWidget()
                                                                             : nullptr);
    // A scroll area's widget is a child of its viewport, so the area is two parents up. Without
    // one the height is 0 and the rows alone decide.
    const int visible = area ? area->viewport()->height() : 0;
    // The extra row counts the empty strip above row 1, which starts at y 30. Four rows end at 150
    // and the content becomes at least 5 * 30 + 8 = 158 high.
    m_content->resize(m_content->width(), std::max(visible, (count() + 1) * RowHeight + 8));
}

void TargetRows::add(const QList<QWidget *> &boxes, const QList<int> &lefts, const QStringList &prefixes)
{
    Row row;
    row.label = new QLabel(m_content);
    row.label->setAutoFillBackground(true);
    row.boxes = boxes;
    row.prefixes = prefixes;
    for (qsizetype i = 0; i < boxes.size(); ++i)
        boxes[i]->move(lefts.value(i), 0);
    // Appended before place(), because count() is then the new row's number.
    m_rows.append(row);
    place(count(), m_rows.last());
    fitContent();
    row.label->show();
    // Children added to a parent that is already visible stay hidden until they are shown.
    for (QWidget *b : boxes)
        b->show();
    setCurrent(count(), false);
}

void TargetRows::removeCurrent()
{
    if (m_rows.isEmpty() || CurrentRow < 1 || CurrentRow > count())
        return;
    // Taken out first, so count() and the indexes below already leave this row out.
    const Row gone = m_rows.takeAt(CurrentRow - 1);
    // Freed later: the box may be the one whose event is being handled.
    gone.label->deleteLater();
    gone.label->hide();
    for (QWidget *b : gone.boxes) {
        b->hide();
        // The next row takes over these names at once, while the old box lives until the event
        // loop frees it. Without a name, rowOf() gives 0 for it.
        b->setObjectName(QString());
        b->deleteLater();
    }
    // Removing row 2 of 4 renumbers the old rows 3 and 4 as 2 and 3, and row 3 becomes current.
    for (int i = CurrentRow - 1; i < count(); ++i)
        place(i + 1, m_rows[i]);
    fitContent();
    CurrentRow = count();
}

void TargetRows::clear()
{
    // Deletes at once, unlike removeCurrent(), so it must not be called from an event of one of
    // these boxes.
    for (const Row &row : std::as_const(m_rows)) {
        delete row.label;
        qDeleteAll(row.boxes);
    }
    m_rows.clear();
    CurrentRow = 0;
    fitContent();
}

QWidget *TargetRows::box(int row, int which) const
{
    if (row < 1 || row > count())
        return nullptr;
    return m_rows.at(row - 1).boxes.value(which);
}

void TargetRows::setCurrent(int row, bool marked)
{
    if (row < 1 || row > count())
        return;
    CurrentRow = row;
    QLabel *label = m_rows.at(row - 1).label;
    QPalette palette = label->palette();
    // Only this row's label is painted. The row that was current before keeps its colour until a
    // call names it with marked false.
    palette.setColor(QPalette::Window, marked ? QColor(0, 0, 255) : QColor(0xC0, 0xC0, 0xC0));
    label->setPalette(palette);
}

int TargetRows::rowOf(const QWidget *box)
{
    // Drops exactly one character, so prefixes must be one character long: "P12" gives 12. A name
    // without a number gives 0, which box() and setCurrent() reject.
    return box ? box->objectName().mid(1).toInt() : 0;
}
