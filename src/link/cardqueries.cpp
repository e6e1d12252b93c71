/*
 * Sends short read and write requests to a card and checks each reply before its values are used.
 * Most reads follow one path: request, test of the reply code, split into lettered items, refusal
 * of an incomplete list, then picking by tag. The calls share the link's CardVersion: ReadVersion
 * sets it and ReadParamList chooses its request by it. CheckScreenMatchesCard compares the card
 * with the project's keys, and the MAC routines convert and check the digits through macDisplay.
 */
#include "link/cardqueries.h"

#include "link/controllerlink.h"
#include "link/lettereditems.h"
#include "link/linkhost.h"
#include "link/protocolframe.h"
#include "platform/inifile.h"

using namespace Qt::Literals::StringLiterals;
using namespace Protocol;

QString CardQueries::paramReadList(bool withCodingType)
{
    return withCodingType ? u"W,H,N,A,L,l,Z,z,B,V,S,c,C,m,f,s,o,P,I,G,n,M,"_s
                          : u"W,H,N,A,L,l,Z,z,B,V,S,c,C,m,f,s,o,P,I,G,n,"_s;
}

// Compares as a decimal number, not part by part: "1.09" is not above, while "1.1" and "1.10" both
// are.
std::optional<bool> CardQueries::versionAbove109(const QString &version)
{
    // A decimal number: digits with at most one point.
    const QString text = version.trimmed();
    bool ok = !text.isEmpty();
    int points = 0;
    for (const QChar c : text) {
        if (c == u'.')
            ++points;
        else if (c < u'0' || c > u'9')
            ok = false;
    }
    if (!ok || points > 1 || text == u"."_s)
        return std::nullopt;
    const double value = text.toDouble(&ok);
    // Can still fail for a run of digits too long for a double.
    if (!ok)
        return std::nullopt;
    // The small margin keeps a value that equals 1.09 up to rounding from counting as above it.
    return value > 1.09 + 1e-9;
}

bool CardQueries::ReadVersion(int screen)
{
    const ControllerLink::Reply reply = m_link.request(u"V,"_s, screen, CmdReadIdentity);
    // Set before the reply is tested, so that a silent card counts as version 1.00 and
    // ReadParamList can still go on with the short list.
    m_link.CardVersion = u"1.00"_s;
    if (!reply.answered(replyCode(CmdReadIdentity)))
        return false;
    bool complete = false;
    const QList<LetteredItem> items = LetteredItems::split(reply.text, &complete);
    if (items.isEmpty() || !complete) {
        m_link.CardVersion.clear(); // a malformed reply carries no version: the read fails
        return false;
    }
    // Takes the first item whatever its tag, since only one was asked for.
    m_link.CardVersion = items.first().value;
    return true;
}

std::optional<QString> CardQueries::ReadParamList(int screen)
{
    const std::optional<bool> above = versionAbove109(m_link.CardVersion);
    // Nothing is sent when the version is unusable, as after a malformed version reply.
    if (!above)
        return std::nullopt;
    const ControllerLink::Reply reply = m_link.request(paramReadList(*above), screen, CmdReadParams);
    if (!reply.answered(replyCode(CmdReadParams)))
        return std::nullopt;
    return reply.text;
}

std::optional<QString> CardQueries::ReadModelName(int screen)
{
    const ControllerLink::Reply reply = m_link.request(u"P,"_s, screen, CmdReadIdentity);
    if (!reply.answered(replyCode(CmdReadIdentity)))
        return std::nullopt;
    bool complete = false;
    const QList<LetteredItem> items = LetteredItems::split(reply.text, &complete);
    if (items.isEmpty() || !complete)
        return std::nullopt;
    // This replaces the version text, so ReadVersion has to run again before ReadParamList can go
    // by a version. A failed read leaves CardVersion as it was.
    m_link.CardVersion = items.first().value;
    return items.first().value;
}

bool CardQueries::ReadCardAddress(int screen, int *found)
{
    // Cleared first, so the caller sees 0 after each kind of failure as well.
    if (found)
        *found = 0;
    const ControllerLink::Reply reply = m_link.request(u"A"_s, screen, CmdReadParams);
    if (!reply.answered(replyCode(CmdReadParams)))
        return false;
    bool complete = false;
    const QList<LetteredItem> items = LetteredItems::split(reply.text, &complete);
    // The walk consumes the reply text.
    m_link.setReplyText({});
    if (!complete)
        return false;
    std::optional<int> address;
    for (const LetteredItem &item : items) {
        if (item.tag != u'A')
            continue;
        const std::optional<int> value = LetteredItems::toInt(item.value);
        // One bad A value fails the whole read, even after a good one. The project key is written
        // only after the loop, so it then keeps its old value.
        if (!value || *value < 1 || *value > MaxField)
            return false;
        address = value;
    }
    // With several A items only the last is stored: 3 followed by 5 writes 5. A complete reply
    // without any A writes nothing and still returns true.
    if (address) {
        if (IniFile *ini = m_link.host().projectIni())
            ini->writeInteger(u"Scr"_s + QString::number(screen), u"CardAddress"_s, *address);
    }
    if (found && address)
        *found = *address;
    return true;
}

std::optional<CardQueries::BasicParams> CardQueries::ReadBasicParams(int screen)
{
    const ControllerLink::Reply reply = m_link.request(u"W,H,N,c,"_s, screen, CmdReadParams);
    if (!reply.answered(replyCode(CmdReadParams)))
        return std::nullopt;
    bool complete = false;
    const QList<LetteredItem> items = LetteredItems::split(reply.text, &complete);
    if (!complete)
        return std::nullopt;
    BasicParams params;
    for (const LetteredItem &item : items) {
        if (item.tag == u'W') {
            params.width = item.value;
        } else if (item.tag == u'H') {
            params.height = item.value;
        } else if (item.tag == u'N') {
            params.name = item.value;
        } else if (item.tag == u'c') {
            const std::optional<int> c = LetteredItems::toInt(item.value);
            // INT_MIN is refused because the subtraction below would overflow; a c of 1 gives
            // index 0.
            if (!c || *c == INT_MIN)
                return std::nullopt;
            params.colorIndex = *c - 1;
        }
    }
    return params;
}

QString CardQueries::mismatchMessage()
{
    return u"屏体设置的名称,高度,宽度,基色与控制卡的不同，无法传输！"_s;
}

CardQueries::Match CardQueries::CheckScreenMatchesCard(int screen, bool compareName)
{
    LinkHost &host = m_link.host();
    host.setStatusText(2, host.languageText(u"Reading_CardInfo"_s, u"正在读取控制卡信息"_s) + u"■■■"_s);
    const ControllerLink::Reply reply = m_link.request(u"W,H,N,c,"_s, screen, CmdReadParams);
    Match result = Match::NoReply;
    if (reply.answered(replyCode(CmdReadParams))) {
        bool complete = false;
        const QList<LetteredItem> items = LetteredItems::split(reply.text, &complete);
        QString width, height, name;
        // A reply without c compares as colour 0, the same as a c of 1.
        qint64 color = 0;
        bool numbersOk = complete;
        for (const LetteredItem &item : items) {
            if (item.tag == u'W') {
                width = item.value;
            } else if (item.tag == u'H') {
                height = item.value;
            } else if (item.tag == u'N') {
                name = item.value;
            } else if (item.tag == u'c') {
                const std::optional<int> c = LetteredItems::toInt(item.value);
                numbersOk = numbersOk && c.has_value();
                // The project counts colours from 0 and the card from 1, so a ScrColor of 1
                // matches a c of 2. 64 bits keep the subtraction from overflowing.
                color = qint64(c.value_or(1)) - 1;
            }
        }
        // An incomplete list or a c that is no number skips the comparison and is reported as
        // NoReply, like silence.
        if (numbersOk) {
            IniFile *ini = host.projectIni();
            const QString section = u"Scr"_s + QString::number(screen);
            const QString defaultName =
                host.languageText(u"MianForm_ToolBAddScr"_s, u"屏幕"_s) + QString::number(screen);
            // Without a project file the same defaults apply as for missing keys. Width and height
            // are compared as text, so "064" and "64" would differ.
            const QString scrWidth = ini ? ini->readString(section, u"ScrWidth"_s, u"512"_s) : u"512"_s;
            const QString scrHeight = ini ? ini->readString(section, u"ScrHeigth"_s, u"256"_s) : u"256"_s;
            const QString scrName = ini ? ini->readString(section, u"name"_s, defaultName) : defaultName;
            const int scrColor = ini ? ini->readInteger(section, u"ScrColor"_s, 1) : 1;
            const bool matches =
                width == scrWidth && height == scrHeight && color == scrColor && (!compareName || name == scrName);
            // Returns before panel 2 is emptied, so the progress text stays up on a match.
            if (matches)
                return Match::Matches;
            result = Match::Differs;
        }
    }
    if (!host.sendToAllRunning())
        host.setStatusText(2, {});
    return result;
}

// "001171255" becomes "01-AB-FF-". Any multiple of three digits is accepted, so a caller that
// needs a full address must check the length itself.
std::optional<QString> CardQueries::macDisplay(const QString &digits)
{
    if (digits.isEmpty() || digits.size() % 3 != 0)
        return std::nullopt;
    QString text;
    for (qsizetype i = 0; i < digits.size(); i += 3) {
        const QStringView group = QStringView(digits).mid(i, 3);
        // Checked by character because toInt would also take a sign or blanks, as in "+12".
        for (const QChar c : group) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        const int value = group.toInt();
        if (value > 255)
            return std::nullopt;
        text += QString::number(value, 16).toUpper().rightJustified(2, u'0') + u'-';
    }
    return text;
}

std::optional<CardQueries::MacText> CardQueries::ReadMac(int screen)
{
    const ControllerLink::Reply reply = m_link.request(u"M,"_s, screen, CmdReadIdentity);
    if (!reply.answered(replyCode(CmdReadIdentity)))
        return std::nullopt;
    bool complete = false;
    const QList<LetteredItem> items = LetteredItems::split(reply.text, &complete);
    if (!complete)
        return std::nullopt;
    // Only the M item counts; other items are skipped.
    std::optional<QString> digits;
    for (const LetteredItem &item : items) {
        if (item.tag == u'M')
            digits = item.value;
    }
    if (!digits)
        return std::nullopt;
    const std::optional<QString> display = macDisplay(*digits);
    if (!display)
        return std::nullopt;
    // The display text is never empty here, since macDisplay refuses empty digits, so there is
    // always a final "-" to cut.
    return MacText{*display, display->chopped(1)};
}

CardQueries::MacWrite CardQueries::WriteMac(int screen, const QString &macDigits)
{
    // macDisplay serves only as the check of the digits here; its text is dropped and the decimal
    // digits are sent.
    if (macDigits.size() != 18 || !macDisplay(macDigits))
        return MacWrite::FailedBeforeSave;
    const ControllerLink::Reply first = m_link.request(u"M"_s + macDigits + u',', screen, CmdWriteIdentity);
    if (!first.accepted(replyCode(CmdWriteIdentity)))
        return MacWrite::FailedBeforeSave;
    // Sent only once the card has accepted the digits. Failed therefore means that the digits were
    // accepted but the save was not confirmed.
    const ControllerLink::Reply save = m_link.request(u"SAVE_VENDOE_CARD_PARA"_s, screen, CmdSaveVendorParams);
    return save.accepted(replyCode(CmdSaveVendorParams)) ? MacWrite::Written : MacWrite::Failed;
}
