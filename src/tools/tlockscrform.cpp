#include "tools/tlockscrform.h"
#include "ui_tlockscrform.h"

#include "link/controllerlink.h"
#include "link/fieldranges.h"
#include "link/singlecommands.h"
#include "platform/handlerguard.h"
#include "platform/integertext.h"
#include "platform/prompts.h"

#include "platform/gbk.h"

#include <QRegularExpressionValidator>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

LazyWindow<TLockScrForm> LockScrForm;

namespace {

// A password takes any character the request's frame can carry: every one that has a GBK form,
// except control characters. "," passes here and is refused with its own message on 确定.
class PasswordValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : std::as_const(input)) {
            if (c.unicode() < 0x20 || c == QChar(0x7F))
                return Invalid;
        }
        return Gbk::canEncode(input) ? Acceptable : Invalid;
    }
};

} // namespace

TLockScrForm::TLockScrForm(QWidget *parent) : ControllerToolDialog(parent), ui(std::make_unique<Ui::TLockScrForm>())
{
    ui->setupUi(this);
    setObjectName(u"LockScrForm"_s);
    GroupBox1 = ui->GroupBox1;
    RadioBLockScr = ui->RadioBLockScr;
    RadioBUnLockScr = ui->RadioBUnLockScr;
    RadioBChangPwd = ui->RadioBChangPwd;
    GroupBox2 = ui->GroupBox2;
    LabelPwd = ui->LabelPwd;
    EditPwd = ui->EditPwd;
    LabelLockDay = ui->LabelLockDay;
    EditLockDay = ui->EditLockDay;
    LabelOldPwd = ui->LabelOldPwd;
    EditOldPwd = ui->EditOldPwd;
    LabelNewPwd = ui->LabelNewPwd;
    EditNewPwd = ui->EditNewPwd;
    ButSure = ui->ButSure;
    MemoWarn = ui->MemoWarn;

    // Passwords: up to 6 characters, shown as "#". The day count takes digits and the characters
    // "%", "'" and "." (whose text then fails the whole-number conversion).
    for (QLineEdit *edit : {EditPwd, EditOldPwd, EditNewPwd}) {
        edit->setValidator(new PasswordValidator(edit));
        edit->setStyleSheet(u"lineedit-password-character: 35;"_s);
    }
    EditLockDay->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9%'.]*"_s), EditLockDay));

    for (QRadioButton *r : {RadioBLockScr, RadioBUnLockScr, RadioBChangPwd})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RadioBLockScrClick();
        });
    connect(ButSure, &QPushButton::clicked, this, &TLockScrForm::ButSureClick);
    centreOnScreen();
}

TLockScrForm::~TLockScrForm() = default;

void TLockScrForm::RadioBLockScrClick()
{
    EditPwd->clear();
    EditOldPwd->clear();
    EditNewPwd->clear();
    const bool lock = RadioBLockScr->isChecked();
    const bool change = RadioBChangPwd->isChecked();
    LabelPwd->setEnabled(!change);
    EditPwd->setEnabled(!change);
    LabelLockDay->setEnabled(lock);
    EditLockDay->setEnabled(lock);
    for (QWidget *w : std::initializer_list<QWidget *>{LabelOldPwd, EditOldPwd, LabelNewPwd, EditNewPwd})
        w->setEnabled(change);
}

void TLockScrForm::ButSureClick()
{
    guarded(this, [this] { runOperation(); });
}

void TLockScrForm::runOperation()
{
    if (waiting() || linkRefusing())
        return;
    // An empty password, or a day count missing or over 366, is asked for again; a password
    // holding "," (which would end its item of the request early) is refused with its own message.
    // Either way nothing is sent.
    const QList<const QLineEdit *> passwords = RadioBChangPwd->isChecked()
                                                   ? QList<const QLineEdit *>{EditOldPwd, EditNewPwd}
                                                   : QList<const QLineEdit *>{EditPwd};
    bool missing = std::any_of(passwords.begin(), passwords.end(), [](auto *e) { return e->text().isEmpty(); });
    if (RadioBLockScr->isChecked())
        missing =
            missing || EditLockDay->text().isEmpty() || !FieldRanges::LockDays.holds(strToInt(EditLockDay->text()));
    if (missing) {
        Prompts::message(this, text(u"Prompt_Input_PassWord"_s, u"请输入密码"_s), caption(), PromptIcon::Information);
        return;
    }
    if (std::any_of(passwords.begin(), passwords.end(), [](auto *e) { return e->text().contains(u','); })) {
        Prompts::message(this, u"密码中不能使用“,”！"_s, caption(), PromptIcon::Information);
        return;
    }
    const int s = selectedScreen();
    if (s <= 0 || !PrepareScreenLink(s))
        return;
    QString result;
    {
        Waiting waiting(*this);
        SingleCommands commands(*link());
        if (RadioBLockScr->isChecked()) {
            const QString days = QString::number(strToInt(EditLockDay->text()));
            result = commands.LockCard(s, EditPwd->text(), days)
                         ? text(u"Prompt_Lock_Screen_Succeed"_s, u"锁屏成功"_s)
                         : text(u"Prompt_Lock_Screen_Fail"_s, u"锁屏失败"_s);
        } else if (RadioBUnLockScr->isChecked()) {
            result = commands.UnlockCard(s, EditPwd->text()) ? text(u"Prompt_UnLock_Screen_Succeed"_s, u"解锁成功"_s)
                                                             : text(u"Prompt_UnLock_Screen_Fail"_s, u"解锁失败"_s);
        } else {
            const bool changed =
                commands.ChangeLockPassword(s, EditOldPwd->text(), EditNewPwd->text()) && commands.SaveVendorParams(s);
            result = changed ? text(u"Prompt_Change_PassWord_Succeed"_s, u"修改密码成功"_s)
                             : text(u"Prompt_Change_PassWord_Fail"_s, u"修改密码失败"_s);
        }
    }
    Prompts::message(this, result, caption(), PromptIcon::Information);
    setStatus(QString());
    // The serial port is let go at once; a UDP link when the dialog closes.
    closeSerialPort(s);
}
