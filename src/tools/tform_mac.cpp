/*
 * Shows the selected screen's stored link and exchanges a MAC address with its card through
 * WriteAndSendForm. Each showing reloads the link fields from the project's ini and puts a new
 * random address into the edit. A read from the card replaces that text, while a write takes
 * whatever the edit holds, turns it into digits in a member and then starts the sending. Reading
 * and writing both first pass the same tests of screen, waiting state and link.
 */
#include "tools/tform_mac.h"
#include "ui_tform_mac.h"

#include "link/linkshell.h"
#include "link/macaddress.h"
#include "link/twriteandsendform.h"
#include "model/projectfile.h"
#include "platform/errors.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/integertext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TForm_Mac> Form_Mac;

namespace {

// Shows `text` in a list the user cannot open: its item, or the text itself when the list holds
// no such item (a port or address beyond the list's range).
void showText(QComboBox *list, const QString &text)
{
    // A text not found gives index -1, which leaves the list without a selection, so the
    // placeholder becomes visible. With addresses 1 to 1000 in the list, 1500 is shown this way.
    const int at = list->findText(text);
    list->setCurrentIndex(at);
    list->setPlaceholderText(at < 0 ? text : QString());
}

} // namespace

TForm_Mac::TForm_Mac(QWidget *parent) : ControllerToolDialog(parent), ui(std::make_unique<Ui::TForm_Mac>())
{
    ui->setupUi(this);
    setObjectName(u"Form_Mac"_s);
    GroupBox1 = ui->GroupBox1;
    com_Type = ui->com_Type;
    Mac = ui->Mac;
    Label3 = ui->Label3;
    Box_Com = ui->Box_Com;
    Label4 = ui->Label4;
    Com_Baud = ui->Com_Baud;
    Label5 = ui->Label5;
    com_address = ui->com_address;
    lab_IP = ui->lab_IP;
    Ed_IP = ui->Ed_IP;
    Label6 = ui->Label6;
    ed_port = ui->ed_port;
    bt_Read = ui->bt_Read;
    bt_Por = ui->bt_Por;
    bt_Up = ui->bt_Up;
    // Item index and address differ by one: index 0 is address 1.
    for (int address = 1; address <= 1000; ++address)
        com_address->addItem(QString::number(address));
    com_address->setCurrentIndex(0);
    // The link fields only show the selected screen's link, which reading and writing use.
    for (QWidget *w : std::initializer_list<QWidget *>{com_Type, Box_Com, Com_Baud, com_address})
        w->setEnabled(false);
    for (QLineEdit *edit : {Ed_IP, ed_port})
        edit->setReadOnly(true);

    connect(com_Type, &QComboBox::currentIndexChanged, this, &TForm_Mac::com_TypeChange);
    connect(bt_Read, &QPushButton::clicked, this, [this] { guarded(this, [this] { bt_ReadClick(); }); });
    connect(bt_Por, &QPushButton::clicked, this, &TForm_Mac::bt_PorClick);
    connect(bt_Up, &QPushButton::clicked, this, &TForm_Mac::bt_UpClick);
    // The fields are filled before the first showing too; showEvent then fills them again.
    FormShow();
    centreOnScreen();
}

TForm_Mac::~TForm_Mac() = default;

void TForm_Mac::showEvent(QShowEvent *event)
{
    ControllerToolDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Reloading then would replace an address just read with a random one.
    if (!event->spontaneous())
        FormShow();
}

void TForm_Mac::FormShow()
{
    showScreenLink();
    bt_PorClick();
}

void TForm_Mac::setMacText(const QString &text)
{
    MacText = text;
    Mac->setText(text);
    bt_Up->setEnabled(true);
}

void TForm_Mac::showScreenLink()
{
    const int s = selectedScreen();
    LinkShell *shell = WriteAndSendForm ? WriteAndSendForm->shell() : nullptr;
    const IniFile *ini = s > 0 && shell ? shell->projectIni() : nullptr;
    const QString section = u"Scr"_s + QString::number(s);
    // The keys and defaults the link reads.
    const auto number = [&](const QString &key, int fallback) {
        // Without a project or a selected screen each field falls back to its default, which gives
        // the serial link, COM1, the rate of index 4 and address 1.
        return ini ? ini->readInteger(section, key, fallback) : fallback;
    };
    {
        // The index change would signal only if the index really differs, so the signal is held
        // back and com_TypeChange is called once by hand in either case.
        const QSignalBlocker blocker(com_Type);
        com_Type->setCurrentIndex(number(u"Communicate"_s, 0) != 0 ? 1 : 0);
    }
    com_TypeChange();
    // The number is widened before 1 is added, so the largest int cannot overflow. A stored 2 is
    // shown as COM3.
    showText(Box_Com, u"COM"_s + QString::number(qint64(number(u"Comm"_s, 0)) + 1)); // "Comm" counts from 0
    showText(Com_Baud, QString::number(ProjectFile::baudRateOfIndex(number(u"Baud"_s, 4))));
    showText(com_address, QString::number(number(u"CardAddress"_s, 1)));
}

void TForm_Mac::bt_PorClick()
{
    // MacText is left alone: it keeps the last address given to setMacText, while writing takes
    // the edit's text.
    Mac->setText(MacAddress::GenerateMac());
}

void TForm_Mac::com_TypeChange()
{
    const bool network = com_Type->currentIndex() == 1;
    if (network) {
        const int s = selectedScreen();
        LinkShell *shell = WriteAndSendForm ? WriteAndSendForm->shell() : nullptr;
        const IniFile *ini = shell ? shell->projectIni() : nullptr;
        const QString section = u"Scr"_s + QString::number(s);
        // Kept as text, so an absent entry shows as an empty field and not as a number.
        Ed_IP->setText(ini && s > 0 ? ini->readString(section, u"IP"_s, QString()) : QString());
        ed_port->setText(ini && s > 0 ? ini->readString(section, u"Port"_s, QString()) : QString());
    }
    for (QWidget *w : std::initializer_list<QWidget *>{lab_IP, Label6, Ed_IP, ed_port})
        w->setVisible(network);
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, Label4, Com_Baud})
        w->setVisible(!network);
}

void TForm_Mac::bt_ReadClick()
{
    const int s = selectedScreen();
    // PrepareScreenLink stands last so that the link is touched only when the other tests have
    // passed.
    if (s <= 0 || waiting() || linkRefusing() || !PrepareScreenLink(s))
        return;
    Waiting waiting(*this);
    WriteAndSendForm->ReadMac(s);
}

void TForm_Mac::bt_UpClick()
{
    // writeMac can throw on a text that is no address, and an exception must not leave a Qt slot.
    guarded(this, [this] { writeMac(); });
}

void TForm_Mac::writeMac()
{
    const int s = selectedScreen();
    if (s <= 0 || waiting() || linkRefusing() || !PrepareScreenLink(s))
        return;
    const QString text = Mac->text();
    const std::optional<QString> digits = MacAddress::MacDigits(text);
    // If every group converts and the text was still refused, the loop ends without throwing and
    // the error after it reports the whole text.
    if (!digits) {
        // Only an odd reply of a card puts such a text here: the group that is no number is
        // named by the standard conversion error, and nothing is sent.
        for (const QString &group : text.split(u'-'))
            strToInt(u"$"_s + group);
        throw UserError(u"'"_s + text + u"' 不是有效的整数值"_s);
    }
    // Has to be set before WriteMac, which is passed only the screen number and takes the address
    // from this member.
    MacDigits = *digits;
    Waiting waiting(*this);
    WriteAndSendForm->WriteMac(s);
}
