/*
 * Sends the selected network screen to a list of cards, running the same send for each row that
 * holds an IP address and a port. The rows live in m_rows, which is emptied at each showing and
 * each permitted close, so a list lasts only if it is saved to a file. During a run the shared
 * SendToAllRunning flag blocks a second send and the closing of the window, while TargetIP and
 * TargetPort hold the row being served. Numbers of failed rows are gathered in one string for the
 * result shown at the end.
 */
#include "tools/tsendonescrtoallform.h"
#include "ui_tsendonescrtoallform.h"

#include "link/sendtoallstate.h"
#include "link/twriteandsendform.h"
#include "model/openproject.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "senddata/programsender.h"
#include "senddata/sendhost.h"
#include "shell/languageinuse.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TSendOneScrToAllForm> SendOneScrToAllForm;

namespace {

constexpr int IpLeft = 80;
constexpr int PortLeft = 236;

// The key filter of the boxes added by hand: of the typed characters only digits, ".", "%" and
// "'" are taken.
bool keyAccepted(const QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty())
        return true; // arrows, Delete, Tab and the like
    const QChar c = text.at(0);
    // Control keys (backspace, Delete, the editing shortcuts) are no typed characters.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    return (c >= u'0' && c <= u'9') || c == u'.' || c == QChar(0x25) || c == QChar(0x27);
}

} // namespace

TSendOneScrToAllForm::TSendOneScrToAllForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSendOneScrToAllForm>()), m_rows(nullptr)
{
    ui->setupUi(this);
    setObjectName(u"SendOneScrToAllForm"_s);
    setFixedSize(size());
    // A fixed border with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_rows = TargetRows(ui->ScrollContents);
    // Sky blue behind the rows.
    QPalette palette = ui->ScrollContents->palette();
    palette.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    ui->ScrollContents->setPalette(palette);
    // At the centre of the display.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(ui->ButAdd, &QPushButton::clicked, this, &TSendOneScrToAllForm::ButAddClick);
    connect(ui->ButDel, &QPushButton::clicked, this, &TSendOneScrToAllForm::ButDelClick);
    connect(ui->ButSave, &QPushButton::clicked, this, &TSendOneScrToAllForm::ButSaveClick);
    connect(ui->ButOpen, &QPushButton::clicked, this, &TSendOneScrToAllForm::ButOpenClick);
    connect(ui->ButSend, &QPushButton::clicked, this, &TSendOneScrToAllForm::ButSendClick);
}

TSendOneScrToAllForm::~TSendOneScrToAllForm() = default;

void TSendOneScrToAllForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window also raises a show event, but a spontaneous one; without this
    // test it would wipe the rows.
    if (!event->spontaneous())
        FormShow();
}

void TSendOneScrToAllForm::FormShow()
{
    // Every showing starts without rows.
    m_rows.clear();
}

bool TSendOneScrToAllForm::FormCloseQuery()
{
    // The running send reads the rows: the window stays until it ends.
    if (sendToAllState().SendToAllRunning)
        return false;
    m_rows.clear();
    if (WriteAndSendForm)
        WriteAndSendForm->deactivateUdp();
    return true;
}

// Closing (the close box, Esc, closing from code) is refused while the send runs.
void TSendOneScrToAllForm::reject()
{
    // QDialog's close event calls reject() and ignores the close if the dialog is still visible
    // afterwards, so leaving out the base call here also holds off the close box.
    if (FormCloseQuery())
        QDialog::reject();
}

void TSendOneScrToAllForm::addRow(const QString &ip, const QString &port, bool keyFilter)
{
    auto *ipBox = new QLineEdit(ip, ui->ScrollContents);
    ipBox->resize(120, 21);
    auto *portBox = new QLineEdit(port, ui->ScrollContents);
    portBox->resize(65, 21);
    for (QLineEdit *box : {ipBox, portBox}) {
        box->installEventFilter(this);
        // Kept on the box itself, since one event filter serves both kinds of row: those added by
        // hand restrict typing, those from a file do not.
        box->setProperty("keyFilter", keyFilter);
    }
    // The order fixes the columns: box(n, 0) is the address and box(n, 1) the port wherever rows
    // are saved or sent.
    m_rows.add({ipBox, portBox}, {IpLeft, PortLeft}, {u"I"_s, u"P"_s});
}

bool TSendOneScrToAllForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        MouseDown1(TargetRows::rowOf(box));
        break;
    case QEvent::FocusOut:
        EditExit1(TargetRows::rowOf(box));
        break;
    case QEvent::KeyPress:
        // Returning true swallows the key, so the box does not receive it. Clicks and focus
        // changes are only noted here and still go on to the box.
        if (box->property("keyFilter").toBool() && !keyAccepted(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TSendOneScrToAllForm::ButAddClick()
{
    addRow(QString(), QString(), true);
}

void TSendOneScrToAllForm::MouseDown1(int row)
{
    m_rows.setCurrent(row, true);
}

void TSendOneScrToAllForm::EditExit1(int row)
{
    m_rows.setCurrent(row, false);
}

void TSendOneScrToAllForm::ButDelClick()
{
    m_rows.removeCurrent();
}

void TSendOneScrToAllForm::ButSaveClick()
{
    const QString path = Prompts::saveFile(this, ui->ButSave->text(), QString(), u"All(*.ini)|*.ini"_s);
    if (path.isEmpty())
        return;
    QList<QStringList> rows;
    // Rows count from 1, columns from 0. The two texts must stand in the order of the keys passed
    // to save, as ButOpenClick takes address and port by position.
    for (int i = 1; i <= m_rows.count(); ++i)
        rows.append({static_cast<QLineEdit *>(m_rows.box(i, 0))->text(),
                     static_cast<QLineEdit *>(m_rows.box(i, 1))->text()});
    TargetList::save(TargetList::withIniSuffix(path), rows, {u"IP"_s, u"Port"_s});
}

void TSendOneScrToAllForm::ButOpenClick()
{
    const QString path = Prompts::openFile(this, ui->ButOpen->text(), QString(), u"All(*.ini)|*.ini"_s);
    if (path.isEmpty())
        return;
    // Cleared only once a path is known, so backing out keeps the list. An opened file replaces
    // the rows and does not add to them.
    m_rows.clear();
    // Rows read from a file take any typed character.
    for (const QStringList &row : TargetList::open(path, {u"IP"_s, u"Port"_s}))
        addRow(row.at(0), row.at(1), false);
}

void TSendOneScrToAllForm::setControlsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->ScrollBox1), static_cast<QWidget *>(ui->ButAdd),
                       static_cast<QWidget *>(ui->ButDel), static_cast<QWidget *>(ui->ButSave),
                       static_cast<QWidget *>(ui->ButOpen), static_cast<QWidget *>(ui->ButSend)})
        w->setEnabled(enabled);
}

void TSendOneScrToAllForm::ButSendClick()
{
    // Without the form, programs is null and the method returns below, so later uses of
    // WriteAndSendForm need no test of their own.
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
    // A serial screen's requests would all go down its own line, never to the rows' addresses.
    if (!SendToAll::isNetworkScreen(*project, s)) {
        Prompts::message(this, u"请选择网络通讯的屏体！"_s, languageInUse().Caption, PromptIcon::Information);
        return;
    }
    // Called once before the loop, not for each row. A failure returns while the controls are
    // still enabled and the running flag is still clear, so there is nothing to restore.
    if (!programs->host().makeSendData())
        return;

    setControlsEnabled(false);
    sendToAllState().SendToAllRunning = true;
    QString failedRows;
    for (int n = 1; n <= m_rows.count(); ++n) {
        // Cleared for each row, so that an incomplete one does not leave the previous card as the
        // target.
        TargetIP.clear();
        TargetPort.clear();
        const QString ip = static_cast<QLineEdit *>(m_rows.box(n, 0))->text();
        const QString port = static_cast<QLineEdit *>(m_rows.box(n, 1))->text();
        if (ip.isEmpty() || port.isEmpty()) {
            // Rows 2 and 5 left incomplete add "2," and "5,"; the run goes on with the next row.
            failedRows += QString::number(n) + u',';
            continue;
        }
        TargetIP = ip;
        TargetPort = port;
        SendToAll::sendScreen(s, n, true, failedRows);
    }
    WriteAndSendForm->deactivateUdp();
    // A program that is ending shows no box.
    if (!WriteAndSendForm->link().stopped())
        SendToAll::showResult(this, failedRows);
    // Lowered only after the result, so that the window cannot be closed while showResult is using
    // it.
    sendToAllState().SendToAllRunning = false;
    setControlsEnabled(true);
}
