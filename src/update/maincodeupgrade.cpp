/*
 * Uploads new main code to a controller card over a serial port, one request and one reply at a
 * time. ButUpdateClick drives it: it opens the port, reads the card's versions and type, picks the
 * code file through the lines of Setting.ini, sends the file unless its header is older, and
 * closes with a MAINOVER request. The steps share CodeVersion, CardVersion and CardType, so the
 * reads have to come before the file is chosen and compared. Once the controls are locked, success
 * and failure both end in EnableControls.
 */
#include "update/maincodeupgrade.h"

#include "link/cardtypetable.h"
#include "link/protocolframe.h"
#include "platform/gbk.h"
#include "update/updatelink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
const QString ReadTypeFail = u"读取控制卡型号失败！/Read Card Type Fail!"_s;
const QString UpdateFail = u"更新失败！/Update Fail!"_s;
const QString SaveFail = u"保存失败！/Save Fail!"_s;
const QString UpdateDone = u"更新完成！/Update successful!"_s;
const QString FileMissing = u"要下载的文件不存在!"_s;
const QString Notice = u"提示"_s;
// Code files that cannot be sent, named with the file.
const QString CodeFileShort =
    u"代码文件不完整，不足16字节的版本头：%1/The code file is shorter than its 16-byte header: %1"_s;
const QString CodeFileNoVersion = u"代码文件的版本头不以V开头：%1/The code file's header does not begin with V: %1"_s;
} // namespace

MainCodeUpgrade::MainCodeUpgrade(UpdateLink &link, Host &host, const QString &folder)
    : m_link(link), m_host(host), m_folder(folder)
{
}

QString MainCodeUpgrade::codeFilePath(const QString &stem) const
{
    return QDir(m_folder).filePath(stem + u"_MAINCODE.dll"_s);
}

// Takes the first item of the last reply without its leading character: "V4.05,x" gives "4.05". A
// text without a comma is taken whole after that character, and an empty one gives an empty
// string.
QString MainCodeUpgrade::itemValue() const
{
    const QString text = Gbk::decode(m_link.ReplyText());
    return text.mid(1).section(u',', 0, 0);
}

// True only for a complete reply with the expected code. The reply stays in m_link, so callers
// read its text or first data byte before the next exchange resets it.
bool MainCodeUpgrade::exchange(const QByteArray &data, int address, int command, int expected)
{
    m_link.ResetReceive();
    m_link.SendAndWait(m_link.MakeFrame(data, address, command), expected);
    const ReplyParser &r = m_link.receive();
    return r.complete() && r.RecvCode == expected;
}

void MainCodeUpgrade::ButUpdateClick(int port, int baudIndex, int address)
{
    // A port opened for an earlier upgrade on another port is closed first, so that frames never
    // go to a port this program did not open.
    if (m_link.PortOpen() && m_link.openPort() != port) {
        m_link.CloseCommPort(m_link.openPort());
        if (m_link.PortOpen())
            return;
    }
    if (!m_link.PortOpen())
        m_link.OpenCommPort(port, baudIndex);
    // Nothing is locked yet, so this return needs no EnableControls; after the next step, a return
    // that skips it would leave the window locked and the port open.
    if (!m_link.PortOpen())
        return;

    m_host.lockControls(true);
    m_host.setProgress(0);
    auto fail = [this](const QString &text) {
        m_host.message(text);
        EnableControls();
    };

    if (!ReadCodeVersion(address) || !ReadCodeVersion(address))
        return fail(ReadTypeFail);
    if (!ReadCardType(address) && CardVersion != CodeVersion)
        return fail(ReadTypeFail);

    const QString settingPath = QDir(m_folder).filePath(u"Setting.ini"_s);
    if (QFileInfo::exists(settingPath))
        m_settingLines = CardTypeTable::readLines(settingPath).value_or(QStringList());
    // The versions agreed, but without the card's type no code file can be chosen: said as such.
    if (CardType.isEmpty())
        return fail(ReadTypeFail);
    const std::optional<QString> stem = CardTypeTable::lookup(m_settingLines, CardType);
    if (!stem) {
        // No line names this card: no file could be the right one.
        m_host.message(FileMissing, Notice);
        return fail(UpdateFail);
    }

    // A file too short for its header, or whose header is no version, is no code file.
    QFile file(codeFilePath(*stem));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray header = file.read(HeaderSize);
        const QString name = QFileInfo(file.fileName()).fileName();
        if (header.size() < HeaderSize || !header.startsWith('V')) {
            m_host.message((header.size() < HeaderSize ? CodeFileShort : CodeFileNoVersion).arg(name), Notice);
            return fail(UpdateFail);
        }
        file.close();
    }

    // An older file skips only the upload: MAINOVER is still sent, and the run can end with the
    // success message.
    if (!CodeFileIsOlder(*stem)) {
        if (!UploadMainCode(*stem, address))
            return fail(UpdateFail);
    }
    if (!FinishMainCode(address))
        return fail(SaveFail);
    EnableControls();
    m_host.message(UpdateDone);
}

bool MainCodeUpgrade::ReadCodeVersion(int address)
{
    m_link.ResetReceive();
    m_link.SendAndWait(m_link.MakeFrame("V,", address, Protocol::CmdCodeQuery), 9903);
    const ReplyParser &r = m_link.receive();
    // Two reply codes are accepted here; exchange checks for a single one and so cannot replace
    // these lines.
    if (!r.complete() || (r.RecvCode != 9903 && r.RecvCode != 9902))
        return false;
    // Taken without its comma, as the card's version is, so the two compare like with like.
    CodeVersion = itemValue();
    return true;
}

bool MainCodeUpgrade::ReadCardType(int address)
{
    m_host.setProgressRange(20);
    m_host.setProgress(0);
    const int reply = Protocol::replyCode(Protocol::CmdReadIdentity);
    const bool versionRead = exchange("V,", address, Protocol::CmdReadIdentity, reply);
    // Emptied before the type is asked for, so a failed read cannot pass off an earlier card's
    // values as this one's. An empty CardVersion makes headerIsOlder return false, so the file is
    // not held back as older.
    CardVersion.clear();
    CardType.clear();
    if (versionRead)
        CardVersion = itemValue();
    if (!exchange("p,", address, Protocol::CmdReadIdentity, reply))
        return false;
    if (m_link.ReplyText() != "NO THIS TYPE,") {
        CardType = itemValue();
        return true;
    }
    if (!exchange("P,", address, Protocol::CmdReadIdentity, reply))
        return false;
    CardType = itemValue();
    return true;
}

bool MainCodeUpgrade::headerIsOlder(const QByteArray &header, const QString &cardVersion)
{
    // Both sides become the decimal codes of their first 16 characters; 8 digits from the third
    // on (the four characters after "V") are compared as numbers.
    const QByteArray card = Gbk::encode(u"V"_s + cardVersion);
    QByteArray cardDigits;
    QByteArray fileDigits;
    for (int i = 0; i < 16; ++i) {
        cardDigits += i < card.size() ? QByteArray::number(quint8(card[i])) : QByteArray("0");
        fileDigits += i < header.size() ? QByteArray::number(quint8(header[i])) : QByteArray("0");
    }
    bool cardOk = false;
    bool fileOk = false;
    // With the file's header "V4.05" and the card at "4.06", the codes run 86 52 46 48 53 and 86
    // 52 46 48 54; without the 86 that leaves 52464853 < 52464854, so the file is older. Equal
    // versions are not older, and the file is sent again.
    const qlonglong cardNumber = cardDigits.mid(2, 8).toLongLong(&cardOk);
    const qlonglong fileNumber = fileDigits.mid(2, 8).toLongLong(&fileOk);
    return cardOk && fileOk && fileNumber < cardNumber;
}

bool MainCodeUpgrade::CodeFileIsOlder(const QString &stem)
{
    QFile file(codeFilePath(stem));
    if (!file.open(QIODevice::ReadOnly)) {
        m_host.message(FileMissing, Notice);
        return false;
    }
    return headerIsOlder(file.read(HeaderSize), CardVersion);
}

bool MainCodeUpgrade::UploadMainCode(const QString &stem, int address)
{
    m_host.setProgressRange(20);
    m_host.setProgress(0);
    m_link.ResetReceive();
    m_link.SendAndWait(m_link.MakeFrame("V,", address, Protocol::CmdCodeQuery), 9903);
    const ReplyParser &r = m_link.receive();
    if (!r.complete() || (r.RecvCode != 9903 && r.RecvCode != 9902))
        return false;

    QFile file(codeFilePath(stem));
    if (!file.open(QIODevice::ReadOnly)) {
        m_host.message(FileMissing, Notice);
        return false;
    }
    const qint64 size = file.size();
    m_host.setProgress(0);
    m_host.setProgressRange(int(qMin<qint64>(size, INT_MAX)));
    // The header serves only the version checks and is not sent to the card.
    file.seek(HeaderSize);
    const QByteArray code = file.readAll();
    m_host.setProgress(0);
    // Whole kilobytes times 21: 100,000 bytes give 97 * 21 = 2037, and a file under 1024 bytes
    // gives 0.
    m_host.setProgressRange(int(qMin<qint64>(size / 1024 * 21, INT_MAX)));

    const QList<QByteArray> blocks = CodeBlocks::split("MAINCODE", code);
    const int expected = Protocol::replyCode(Protocol::CmdMainCode);
    for (int number = 0; number < blocks.size(); ++number) {
        const QByteArray &data = blocks[number];
        // Each block needs a reply whose first data byte is '0' before the next one goes out; the
        // first block without it ends the upload, and MAINOVER is then not sent.
        const bool stored = exchange(data, address, Protocol::CmdMainCode, expected) &&
                            m_link.receive().firstDataByte() == '0';
        if (number + 1 < blocks.size())
            m_host.advanceProgress(1);
        if (!stored)
            return false;
    }
    return true;
}

bool MainCodeUpgrade::FinishMainCode(int address)
{
    m_host.setProgress(0);
    m_host.setProgressRange(20);
    const int expected = Protocol::replyCode(Protocol::CmdMainCode);
    const bool stored =
        exchange("MAINOVER", address, Protocol::CmdMainCode, expected) && m_link.receive().firstDataByte() == '0';
    // The bar fills even when the card did not confirm; only the return value tells.
    m_host.setProgress(20);
    return stored;
}

void MainCodeUpgrade::EnableControls()
{
    m_host.lockControls(false);
    m_host.setProgress(0);
    if (m_link.PortOpen())
        m_link.CloseCommPort(m_link.openPort());
}
