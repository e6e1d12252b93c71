/*
 * Builds the text of the single controller requests, sends it over the caller's link and judges
 * the reply. The writing commands meet in change(), which shows the progress text, makes the
 * request and shows the outcome. The brightness reads go through readLevel() or readLevelAnswer(),
 * which cut the first item out of the reply. Nothing is kept between calls but the link reference,
 * so the link must outlive the object and be open for the screen beforehand.
 */
#include "link/singlecommands.h"

#include "link/controllerlink.h"
#include "link/lettereditems.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"

using namespace Qt::Literals::StringLiterals;
using namespace Protocol;

void SingleCommands::status(const char16_t *key, const char16_t *def, int squares)
{
    // The squares (U+25A0) trail the translated text as a progress mark; with the default count of
    // 0 the result texts get none.
    m_link.host().setStatusText(2, m_link.host().languageText(QString::fromUtf16(key), QString::fromUtf16(def)) +
                                       QString(squares, QChar(0x25A0)));
}

bool SingleCommands::change(int screen, const QString &data, int command, const Texts *texts)
{
    // A request refused because another one waits was never sent: it reports nothing.
    if (m_link.refusing())
        return false;
    // Written before request(), which hands back the finished reply; any later, the text would
    // announce a request that is already over.
    if (texts)
        status(texts->progressKey, texts->progressDefault, texts->squares);
    const ControllerLink::Reply reply = m_link.request(data, screen, command);
    // A write succeeds only when the reply is accepted() under the command's reply code; the reads
    // below settle for answered().
    const bool ok = reply.accepted(replyCode(command));
    // Texts without okKey, as for the clock and the lock commands, leave the progress text
    // standing and give the outcome through the return value alone.
    if (texts && texts->okKey) {
        if (ok)
            status(texts->okKey, texts->okDefault);
        else
            status(texts->failKey, texts->failDefault);
    }
    return ok;
}

bool SingleCommands::ScreenOff(int screen)
{
    static const Texts t{u"Sending_Close_Scr",      u"正在发送关闭显示屏", 6,
                         u"Send_Close_Scr_Succeed", u"关闭显示屏成功！",   u"Send_Close_Scr_Fail",
                         u"关闭显示屏失败！"};
    return change(screen, u"S0,"_s, CmdSetControl, &t);
}

bool SingleCommands::ScreenOn(int screen)
{
    static const Texts t{u"Sending_Open_Scr",   u"正在发送打开显示屏", 6, u"Send_Open_Scr_Succeed", u"打开显示屏成功！",
                         u"Send_Open_Scr_Fail", u"打开显示屏失败！"};
    return change(screen, u"S1,"_s, CmdSetControl, &t);
}

bool SingleCommands::ClearPrograms(int screen)
{
    static const Texts t{u"Sending_Clear_Scr",   u"正在发送清屏", 2, u"Send_Clear_Scr_Succeed", u"清屏成功！",
                         u"Send_Clear_Scr_Fail", u"清屏失败！"};
    return change(screen, u"DCLEAN,"_s, CmdProgram, &t);
}

bool SingleCommands::SaveDisplayParams(int screen)
{
    static const Texts t{u"Sending_Save_DisPlay_Parameter",
                         u"正在发送保存显示参数",
                         6,
                         u"Send_Save_DisPlay_Parameter_Succeed",
                         u"保存显示参数成功！",
                         u"Send_Save_DisPlay_Parameter_Fail",
                         u"保存显示参数失败！"};
    return change(screen, u"SAVE_DISPLAY_PARA"_s, CmdSaveDisplayParams, &t);
}

bool SingleCommands::SaveVendorParams(int screen)
{
    // With null texts change() writes nothing to the status panel, so the caller has to report the
    // result.
    return change(screen, u"SAVE_VENDOE_CARD_PARA"_s, CmdSaveVendorParams, nullptr);
}

QString SingleCommands::cardTimeText(const QTime &time, const QDate &date)
{
    // Qt counts Monday as 1 and Sunday as 7; the remainder changes only Sunday, to 0.
    const int weekday = date.dayOfWeek() % 7; // 0 Sunday .. 6 Saturday
    // Only the year is padded with zeros: Tuesday 5 March 2024 at 14:07:09 gives
    // "D2024-3-5-2,T14:07:09,".
    return u"D"_s + QString::number(date.year()).rightJustified(4, u'0') + u'-' + QString::number(date.month()) + u'-' +
           QString::number(date.day()) + u'-' + QString::number(weekday) + u",T"_s + time.toString(u"HH:mm:ss"_s) +
           u',';
}

bool SingleCommands::SetCardTime(int screen, const QTime &time, const QDate &date)
{
    static const Texts t{u"Sending_AdjustDateTime", u"正在校时", 6};
    return change(screen, cardTimeText(time, date), CmdSetControl, &t);
}

bool SingleCommands::SendControlText(const QString &text, int screen)
{
    return change(screen, text, CmdSetControl, nullptr);
}

bool SingleCommands::LockCard(int screen, const QString &password, const QString &days)
{
    static const Texts t{u"Sending_LockScreen", u"正在锁屏", 6};
    // Checked before change(), so a refused value leaves no progress text behind. The days may not
    // hold "-" because that sign parts them from T1.
    if (!LetteredItems::isSafeValue(password) || !LetteredItems::isSafeValue(days, u'-'))
        return false;
    // Password 1234 and 30 days give "V1234,T1-30,"; UnlockCard() sends T0 and no days.
    return change(screen, u"V"_s + password + u",T1-"_s + days + u',', CmdLock, &t);
}

bool SingleCommands::UnlockCard(int screen, const QString &password)
{
    static const Texts t{u"Sending_UnLockScreen", u"正在解锁", 6};
    if (!LetteredItems::isSafeValue(password))
        return false;
    return change(screen, u"V"_s + password + u",T0,"_s, CmdLock, &t);
}

bool SingleCommands::ChangeLockPassword(int screen, const QString &oldPassword, const QString &newPassword)
{
    static const Texts t{u"Sending_ChangePassWord", u"正在修改密码", 6};
    if (!LetteredItems::isSafeValue(oldPassword) || !LetteredItems::isSafeValue(newPassword))
        return false;
    return change(screen, u"V"_s + oldPassword + u",S"_s + newPassword + u',', CmdLock, &t);
}

int SingleCommands::readLevel(int screen, const QString &data)
{
    const ControllerLink::Reply reply = m_link.request(data, screen, CmdReadControl);
    // 0 stands both for a missing reply and for a level of 0; the Answer variants tell the two
    // apart.
    if (!reply.answered(replyCode(CmdReadControl)))
        return 0;
    // Kept in a local because the view made from it below refers to its characters.
    const QString first = QString::fromLatin1(reply.data);
    const qsizetype comma = first.indexOf(u',');
    return LetteredItems::leadingNumber(comma < 0 ? QStringView(first) : QStringView(first).left(comma));
}

std::optional<int> SingleCommands::readLevelAnswer(int screen, const QString &data)
{
    const ControllerLink::Reply reply = m_link.request(data, screen, CmdReadControl);
    if (!reply.answered(replyCode(CmdReadControl)))
        return std::nullopt;
    const QStringView text(reply.text);
    const qsizetype comma = text.indexOf(u',');
    const QStringView first = comma < 0 ? text : text.left(comma);
    // An empty reply, or an item of the letter alone, has no number to read.
    if (first.size() < 2)
        return std::nullopt;
    // From "L-1,5" the cut leaves "L-1", and skipping the letter gives -1.
    return LetteredItems::toInt(first.mid(1));
}

std::optional<int> SingleCommands::ReadLevelSmallLAnswer(int screen)
{
    return readLevelAnswer(screen, u"l,"_s);
}

std::optional<int> SingleCommands::ReadLevelBigLAnswer(int screen)
{
    return readLevelAnswer(screen, u"L,"_s);
}

int SingleCommands::ReadLevelSmallL(int screen)
{
    return readLevel(screen, u"l,"_s);
}

int SingleCommands::ReadLevelBigL(int screen)
{
    return readLevel(screen, u"L,"_s);
}

bool SingleCommands::ReadOnOffSchedule(int screen)
{
    return m_link.request(u"N,F,"_s, screen, CmdReadControl).answered(replyCode(CmdReadControl));
}
