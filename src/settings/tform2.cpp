/*
 * Lets the user change a card's port, mask, gateway and MAC address and writes them to the
 * selected screen's card. The showRead methods and setMacText fill the edits from outside, and
 * Button1Click checks the input, sends it and stores the port and IP in the project. While the
 * window is open it keeps NetSettingsOpen set on the screen settings form. m_macChosen records
 * that a MAC was typed, generated or handed in, and without it the MAC is left alone.
 */
#include "settings/tform2.h"
#include "ui_tform2.h"

#include "model/openproject.h"
#include "shell/languageinuse.h"
#include "link/cardfactory.h"
#include "link/macaddress.h"
#include "link/screenparams.h"
#include "link/twriteandsendform.h"
#include "platform/handlerguard.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "settings/tscrsettingform.h"
#include "tools/tform_mac.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TForm2> Form2;

TForm2::TForm2(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    setObjectName(u"Form2"_s);
    // The card's factory address, and the gateway a card of this kind ships with.
    ui->Edit1->setText(CardFactory::Ip);
    // The port takes digits, "%", "'" and "."; the mask and gateway also "n".
    ui->Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.%']*"_s), this));
    // These validators limit the characters, not the form: an empty text or "1..2" passes here and
    // is left for buildBlock to judge in Button1Click.
    for (QLineEdit *edit : {ui->Edit3, ui->Edit4})
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.%'n]*"_s), this));
    connect(ui->Button1, &QPushButton::clicked, this, [this] { guarded(this, [this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    // textEdited reports typing but not setText, which is why Button2Click and setMacText set the
    // flag themselves.
    connect(ui->Edit5, &QLineEdit::textEdited, this, [this] { m_macChosen = true; });
}

TForm2::~TForm2() = default;

namespace {

// Looks the edit up by its object name, so renaming one in the form makes this return an empty
// text without a compile error.
QString editText(const QObject *form, const QString &name)
{
    const auto *edit = form->findChild<QLineEdit *>(name);
    return edit ? edit->text() : QString();
}

} // namespace

QString TForm2::portText() const
{
    return editText(this, u"Edit2"_s);
}

QString TForm2::maskText() const
{
    return editText(this, u"Edit3"_s);
}

QString TForm2::gatewayText() const
{
    return editText(this, u"Edit4"_s);
}

void TForm2::showReadPort(const QString &text)
{
    ui->Edit2->setText(text);
}

void TForm2::showReadIp(const QString &text)
{
    ui->Edit1->setText(text);
}

void TForm2::showReadGateway(const QString &text)
{
    ui->Edit4->setText(text);
}

void TForm2::showReadMask(const QString &text)
{
    ui->Edit3->setText(text);
}

void TForm2::setMacText(const QString &text)
{
    if (auto *edit = findChild<QLineEdit *>(u"Edit5"_s)) {
        edit->setText(text);
        m_macChosen = true;
    }
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Closing by the title bar may run FormClose twice, which is harmless as it just clears a flag.
void TForm2::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TForm2::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TForm2::FormShow()
{
    if (ScrSettingForm)
        ScrSettingForm->NetSettingsOpen = true;
}

void TForm2::FormClose()
{
    if (ScrSettingForm)
        ScrSettingForm->NetSettingsOpen = false;
}

void TForm2::Button2Click()
{
    ui->Edit5->setText(MacAddress::GenerateMac());
    m_macChosen = true;
}

// Button1 is among them so that a second click cannot start another write while one is under way;
// each way out of Button1Click after the lock has to unlock them again.
void TForm2::enableEdits(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->Button1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5})
        w->setEnabled(on);
}

// Sends in a fixed order: MAC if chosen, parameter block, then vendor save. The window closes just
// when the whole sequence worked, and otherwise stays open for another try.
void TForm2::Button1Click()
{
    const QString caption = languageInUse().Caption;
    // A MAC that is not six hexadecimal groups goes nowhere.
    const std::optional<QString> digits = MacAddress::MacDigits(ui->Edit5->text());
    if (!digits) {
        Prompts::information(this, u"MAC地址格式错误！"_s, caption);
        return;
    }
    IniFile *ini = openProject().ProjectIni.get();
    const int s = TScrSettingForm::selectedScreen();
    // Without a project, a selected screen or the sending form there is nothing to write to, and
    // the click ends silently.
    if (!ini || s <= 0 || !WriteAndSendForm)
        return;
    // The network block is checked before anything goes to the card: a port or address it cannot
    // take is named, and nothing is written or stored.
    ScreenParamInputs block;
    block.ip = ScrSettingForm ? ScrSettingForm->EditIP->text() : QString();
    block.port = portText();
    block.gateway = gatewayText();
    block.mask = maskText();
    // Set by hand for this trial block, which is built from the edits here and used for the check
    // alone.
    block.netSettingsOpen = true;
    QString problem;
    if (!ScreenParams::buildBlock(*ini, s, block, &problem)) {
        Prompts::information(this, problem, caption);
        return;
    }
    enableEdits(false);
    const QString scr = u"Scr"_s + QString::number(s);
    QString ip = ini->readString(scr, u"IP"_s, QString());
    QString port = ini->readString(scr, u"Port"_s, u"5050"_s);
    // When either stored value is empty, both are taken from the edits. The port is stored at
    // once, the address after the save below.
    if (ip.isEmpty() || port.isEmpty()) {
        ip = ScrSettingForm ? ScrSettingForm->EditIP->text() : QString();
        port = ui->Edit2->text();
        ini->writeString(scr, u"Port"_s, port);
    }
    bool macWritten = true;
    if (m_macChosen) {
        // WriteMac is given just the screen number, so the digits are left in Form_Mac beforehand.
        if (Form_Mac)
            Form_Mac->MacDigits = *digits;
        // A refused MAC does not stop the block from being written; the result is kept and
        // reported at the end.
        macWritten = WriteAndSendForm->WriteMac(s);
    }
    if (!WriteAndSendForm->WriteScreenParams()) {
        enableEdits(true);
        Prompts::information(this, u"修改失败！"_s, caption);
        return;
    }
    if (ScrSettingForm)
        ScrSettingForm->Edit3->setText(ui->Edit2->text());
    // Stored once the card has taken the block, so a failed write leaves the old port in the
    // project, whereas a failed save after this keeps the new one.
    ini->writeString(scr, u"Port"_s, ui->Edit2->text());
    if (!WriteAndSendForm->SaveVendorParams(s)) {
        enableEdits(true);
        Prompts::information(this, u"修改失败！"_s, caption);
        return;
    }
    ini->writeString(scr, u"IP"_s, ip);
    enableEdits(true);
    // The network block went through; a MAC the card did not take is still a failure.
    if (!macWritten) {
        Prompts::information(this, u"修改失败！"_s, caption);
        return;
    }
    Prompts::information(this, u"修改成功！"_s, caption);
    // Ends in done, which clears NetSettingsOpen through FormClose.
    accept();
}
