/*
 * Sends the selected serial screen to several cards through its serial port, once for each row's
 * card address. The rows are combo boxes kept in m_rows, and what passes between the boxes, the
 * list file and addRow is the zero-based index; only sendRows turns it into an address by adding
 * 1. ButSendClick makes the checks, prepares the data and holds the shared SendToAllRunning flag,
 * while sendRows opens and closes the port and sets the link's TargetCardAddress for each row. A
 * failed row is noted by number and does not end the run.
 */
#include "tools/tsendtoallcommform.h"
#include "ui_tsendtoallcommform.h"

#include "link/controllerlink.h"
#include "link/sendtoallstate.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "model/projectfile.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "senddata/programsender.h"
#include "senddata/sendhost.h"
#include "shell/languageinuse.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TSendToAllCommForm> SendToAllCommForm;

namespace {

constexpr int AddressLeft = 80;
// The boxes offer addresses 1 to 99, each at index address - 1, so 98 is the last valid index.
constexpr int Addresses = 99;
// The pause after a card was switched on, before the next address is served.
constexpr unsigned PauseAfterRowMs = 1500;

} // namespace

TSendToAllCommForm::TSendToAllCommForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSendToAllCommForm>()), m_rows(nullptr)
{
    ui->setupUi(this);
    setObjectName(u"SendToAllCommForm"_s);
    setFixedSize(size());
    // A fixed border with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // ScrollContents exists only after setupUi, so m_rows starts out with nullptr and gets its
    // real container here.
    m_rows = TargetRows(ui->ScrollContents);
    QPalette palette = ui->ScrollContents->palette();
    palette.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    ui->ScrollContents->setPalette(palette);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(ui->ButAdd, &QPushButton::clicked, this, &TSendToAllCommForm::ButAddClick);
    connect(ui->ButDel, &QPushButton::clicked, this, &TSendToAllCommForm::ButDelClick);
    connect(ui->ButSave, &QPushButton::clicked, this, &TSendToAllCommForm::ButSaveClick);
    connect(ui->ButOpen, &QPushButton::clicked, this, &TSendToAllCommForm::ButOpenClick);
    connect(ui->ButSend, &QPushButton::clicked, this, &TSendToAllCommForm::ButSendClick);
}

TSendToAllCommForm::~TSendToAllCommForm() = default;

void TSendToAllCommForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSendToAllCommForm::FormShow()
{
    m_rows.clear();
}

bool TSendToAllCommForm::FormCloseQuery()
{
    // The running send reads the rows: the window stays until it ends.
    if (sendToAllState().SendToAllRunning)
        return false;
    m_rows.clear();
    return true;
}

// Closing (the close box, Esc, closing from code) is refused while the send runs.
void TSendToAllCommForm::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

void TSendToAllCommForm::addRow(int index)
{
    auto *box = new QComboBox(ui->ScrollContents);
    box->resize(120, 21);
    box->setEditable(false);
    // A short drop-down list that scrolls, not one reaching over the whole display.
    box->setStyleSheet(u"combobox-popup: 0;"_s);
    box->setMaxVisibleItems(8);
    for (int a = 1; a <= Addresses; ++a)
        box->addItem(QString::number(a));
    // Index 4 shows address 5. Anything outside 0 to 98 leaves the box blank, and sendRows counts
    // a blank row as failed.
    box->setCurrentIndex(index >= 0 && index < Addresses ? index : -1);
    box->installEventFilter(this);
    m_rows.add({box}, {AddressLeft}, {u"I"_s});
}

bool TSendToAllCommForm::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *box = qobject_cast<QComboBox *>(watched)) {
        // Gaining focus is what makes a row current, so a box reached with Tab counts as well as a
        // clicked one.
        if (event->type() == QEvent::FocusIn)
            CombCommSelect(TargetRows::rowOf(box));
        else if (event->type() == QEvent::FocusOut)
            EditExit1(TargetRows::rowOf(box));
    }
    return QDialog::eventFilter(watched, event);
}

// The count before adding serves as the new row's index: the first row gets index 0, address 1.
// With 99 rows present the next index is 99, past the end of the list, so that box starts blank.
void TSendToAllCommForm::ButAddClick()
{
    // Row n starts on card address n.
    addRow(m_rows.count());
}

void TSendToAllCommForm::CombCommSelect(int row)
{
    m_rows.setCurrent(row, true);
}

void TSendToAllCommForm::EditExit1(int row)
{
    m_rows.setCurrent(row, false);
}

void TSendToAllCommForm::ButDelClick()
{
    m_rows.removeCurrent();
}

void TSendToAllCommForm::ButSaveClick()
{
    const QString path = Prompts::saveFile(this, ui->ButSave->text(), QString(), u"All(*.ini)|*.ini"_s);
    if (path.isEmpty())
        return;
    QList<QStringList> rows;
    // The index is stored, not the address: a row showing 5 is saved as 4 and a blank one as -1.
    // ButOpenClick hands the number straight to addRow, so both sides must keep to the index.
    for (int i = 1; i <= m_rows.count(); ++i)
        rows.append({QString::number(static_cast<QComboBox *>(m_rows.box(i, 0))->currentIndex())});
    TargetList::save(TargetList::withIniSuffix(path), rows, {u"Comm"_s});
}

void TSendToAllCommForm::ButOpenClick()
{
    const QString path = Prompts::openFile(this, ui->ButOpen->text(), QString(), u"All(*.ini)|*.ini"_s);
    if (path.isEmpty())
        return;
    m_rows.clear();
    // Text that is no number becomes index 0 and so address 1, while a number outside the list
    // gives a blank box.
    for (const QStringList &row : TargetList::open(path, {u"Comm"_s}))
        addRow(IniFile::toInteger(row.at(0)).value_or(0));
}

void TSendToAllCommForm::setControlsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->ScrollBox1), static_cast<QWidget *>(ui->ButAdd),
                       static_cast<QWidget *>(ui->ButDel), static_cast<QWidget *>(ui->ButSave),
                       static_cast<QWidget *>(ui->ButOpen), static_cast<QWidget *>(ui->ButSend)})
        w->setEnabled(enabled);
}

void TSendToAllCommForm::ButSendClick()
{
    ProgramSender *programs = WriteAndSendForm ? WriteAndSendForm->sender() : nullptr;
    IniFile *project = openProject().ProjectIni.get();
    if (!programs || sendToAllState().SendToAllRunning)
        return;
    const int s = SendToAll::selectedScreen();
    if (s == 0 || !project) {
        programs->host().layoutMessage(u"请选择屏体！"_s);
        return;
    }
    if (m_rows.count() == 0)
        return;
    // A network screen's requests would all go over the network, never to the rows' addresses.
    if (SendToAll::isNetworkScreen(*project, s)) {
        Prompts::message(this, u"请选择串口通讯的屏体！"_s, languageInUse().Caption, PromptIcon::Information);
        return;
    }
    // Must succeed before the controls are locked and the flag is raised, since this return
    // restores neither.
    if (!programs->host().makeSendData())
        return;

    setControlsEnabled(false);
    sendToAllState().SendToAllRunning = true;
    QString failedRows;
    sendRows(s, failedRows);
    if (!WriteAndSendForm->link().stopped())
        SendToAll::showResult(this, failedRows);
    sendToAllState().SendToAllRunning = false;
    setControlsEnabled(true);
}

void TSendToAllCommForm::sendRows(int s, QString &failedRows)
{
    // Each row's address goes into the frames only, never into the project: a run that is cut
    // short leaves the screen's own "CardAddress" as it was.
    ControllerLink &link = WriteAndSendForm->link();
    // Runs on every way out of sendRows, so that the last row's address does not stay set on the
    // link after the run.
    const auto ownAddress = qScopeGuard([&link] { link.TargetCardAddress.reset(); });

    if (WriteAndSendForm->CommOpen())
        WriteAndSendForm->CloseCommPort(s);
    for (int n = 1; n <= m_rows.count(); ++n) {
        const int index = static_cast<QComboBox *>(m_rows.box(n, 0))->currentIndex();
        // A row without an address is sent nothing (address 0 would reach no card, or a wrong one).
        if (index < 0) {
            failedRows += QString::number(n) + u',';
            continue;
        }
        // Set before the port is opened, so that opening and sending both happen with this row's
        // address in place.
        link.TargetCardAddress = index + 1;
        // A port opened for one row stays open for the next; it is opened again only if it was
        // closed in between.
        if (!WriteAndSendForm->CommOpen())
            WriteAndSendForm->OpenCommPort(s);
        // A failed opening costs just this row, and the next one tries again. If the port cannot
        // be opened at all, three rows end as "1,2,3,".
        if (!WriteAndSendForm->CommOpen()) {
            failedRows += QString::number(n) + u',';
            continue;
        }
        // The pause follows only a send that returned true, the last row's included; after a
        // failed one the loop goes straight on.
        if (SendToAll::sendScreen(s, n, false, failedRows))
            WriteAndSendForm->sender()->host().pause(PauseAfterRowMs);
    }
    // Asked once more because the port may be closed by now, for instance when the last opening
    // failed.
    if (WriteAndSendForm->CommOpen())
        WriteAndSendForm->CloseCommPort(s);
}
