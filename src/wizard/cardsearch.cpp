/*
 * Looks for a controller card on the serial ports or at the network address and copies what it
 * reports into facts and the link settings. run chooses the branch by the link's mode; both
 * branches probe first and call ReadCardInfo once a card has accepted the probe, and ReadCardInfo
 * hands the parameter reply to ParseParamReply. The flags m_running and m_stopped are tested
 * between requests, so a cancel or stop takes effect at the next test, not at once. cancel clears
 * m_running alone, while stop also sets m_stopped, which suppresses the closing messages of a
 * serial search.
 */
#include "wizard/cardsearch.h"

#include "link/lettereditems.h"
#include "platform/inifile.h"
#include "platform/serialport.h"
#include "settings/carddetection.h"
#include "wizard/wizardlink.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int CmdReadIdentity = 1;
constexpr int CmdReadParams = 11;
constexpr int CmdSetControl = 20;

// A 12-digit address value as four dotted numbers ("010000000001" gives "10.0.0.1"); nullopt when
// the value is not 12 digits.
std::optional<QString> dotted(const QString &value)
{
    if (value.size() != 12)
        return std::nullopt;
    QStringList parts;
    for (int i = 0; i < 12; i += 3) {
        bool ok = false;
        const int n = value.mid(i, 3).toInt(&ok);
        // toInt alone would take a signed group such as "-10" or "+10", so the first character
        // must be a digit as well.
        if (!ok || !value.mid(i, 3).at(0).isDigit())
            return std::nullopt;
        parts.append(QString::number(n));
    }
    return parts.join(u'.');
}

// The text after the tag of the first item, up to its comma ("V1.10," gives "1.10").
QString firstValue(const QString &reply)
{
    // Without a comma there is no complete item and the result is empty, which ReadCardInfo then
    // treats as a version that is not a number.
    const qsizetype comma = reply.indexOf(u',');
    return comma < 0 ? QString() : reply.mid(1, comma - 1);
}

} // namespace

CardSearch::CardSearch(WizardLink &link, Host &host) : m_link(link), m_host(host) {}

QStringList CardSearch::ListSerialPorts(WizardHost *host)
{
    QStringList names;
    for (const int port : SerialPortMap::availablePorts())
        names.append(u"COM"_s + QString::number(port));
    if (names.isEmpty() && host)
        host->message(u"没有查找到串口"_s);
    return names;
}

int CardSearch::SetBaudValue(int baudIndex)
{
    // The bounds test comes before the table access, so an index of -1 or one past the fastest
    // rate gives 9600 and reads nothing outside Rates.
    return baudIndex >= 0 && baudIndex <= CardDetection::FastestBaudIndex ? CardDetection::Rates[baudIndex] : 9600;
}

void CardSearch::stop()
{
    // Both flags are set before the abort, so a search that resumes from the aborted request
    // already finds them changed.
    m_running = false;
    m_stopped = true;
    m_link.abort();
}

bool ProbeCard(WizardLink &link, WizardHost &host, int address)
{
    host.setProgress(0, 20);
    return link.request(u"S1,"_s, address, CmdSetControl, 2000, true).accepted(5020);
}

bool CardSearch::ProbeCard()
{
    // facts.addressIndex counts from 0 and card addresses from 1, so index 0 probes address 1.
    return ::ProbeCard(m_link, m_host, facts.addressIndex + 1);
}

CardSearch::Outcome CardSearch::run(QStringList list)
{
    m_link.deactivateUdp();
    m_host.closeMainPort();
    m_running = true;
    m_stopped = false;
    // The result line names what this search read: a card that tells no name shows none.
    facts.name.clear();
    m_host.searching(true);
    // From here on, leave run through finish; a plain return would keep m_running set and the host
    // in its searching state.
    const auto finish = [&](Outcome outcome) {
        m_running = false;
        m_host.searching(false);
        return outcome;
    };

    if (m_link.mode == WizardLink::Network) {
        // The port the requests go to; the card's parameters may name another for next time.
        const QString port = m_link.udpPort.trimmed();
        const bool found = ProbeCard();
        // This branch tests m_stopped alone, so cancel() does not change its outcome.
        if (m_stopped)
            return finish(Outcome::Cancelled);
        if (found) {
            ReadCardInfo();
            // baudComboIndex was just filled from the card's B item if the reply had a known rate;
            // otherwise it holds its earlier value.
            CurrentBaudRate = SetBaudValue(facts.baudComboIndex);
        }
        m_host.setProgress(0, -1);
        m_host.setResultLine(u"卡名称:"_s + facts.name + u"IP:"_s + m_link.ip + u"  端口号:"_s + port +
                             (found ? u" 读取成功!     "_s : u" 读取失败!    "_s));
        return finish(found ? Outcome::NetworkFound : Outcome::NetworkFailed);
    }

    // The port used last goes first.
    IniFile *ini = m_link.projectIni;
    const QString last = u"COM"_s + QString::number(m_link.commPort());
    // Position 0 needs no move and -1 means the port is not in the list. With COM5 used last,
    // COM1, COM3, COM5 becomes COM5, COM1, COM3.
    if (const qsizetype at = list.indexOf(last); at > 0)
        list.move(at, 0);
    ports = list;

    // Both lambdas below work on these two variables, and the result lines after the walk read
    // them; outcome stays Failed unless an attempt sets it.
    QString number;
    Outcome outcome = Outcome::Failed;
    const auto enterPort = [&](int row) {
        m_link.BaudIndex = 0;
        // Dropping the three letters turns "COM7" into "7"; the settings count ports from 0, so 6
        // is stored.
        number = ports.at(row).mid(3);
        if (ini)
            ini->writeInteger(u"Scr"_s, u"Comm"_s, number.toInt() - 1);
    };
    const auto attempt = [&](int, int baud) {
        // A name that is not "COM" and a number is no port of this machine.
        if (LetteredItems::toInt(number).value_or(0) <= 0)
            return CardDetection::Attempt::NextPort;
        if (m_stopped) {
            outcome = Outcome::Cancelled;
            return CardDetection::Attempt::End;
        }
        CurrentBaudRate = SetBaudValue(baud);
        m_link.BaudIndex = baud;
        m_host.setResultLine(u"正在读取串口：COM"_s + number + u"波特率:"_s + QString::number(CurrentBaudRate) +
                             u"       "_s);
        m_link.OpenCommPort();
        // Tested after the open, so a cancel or stop that arrived during the previous rate or
        // during the open itself ends the walk before another probe is sent.
        if (!m_running) {
            outcome = Outcome::Cancelled;
            return CardDetection::Attempt::End;
        }
        // A port that cannot be opened (held by another program, or gone) is left; the search
        // goes on with the next one.
        if (!m_link.PortOpen)
            return CardDetection::Attempt::NextPort;
        // The probe has its own fixed wait. DelayTime is raised to "5" after a hit, before
        // ReadCardInfo sends its requests, which wait for delayMs().
        m_link.DelayTime = u"1"_s;
        m_host.advanceProgress(50);
        if (ProbeCard()) {
            m_link.DelayTime = u"5"_s;
            CurrentBaudRate = SetBaudValue(m_link.BaudIndex);
            if (!m_running) {
                outcome = Outcome::Cancelled;
                return CardDetection::Attempt::End;
            }
            ReadCardInfo();
            // Here m_stopped is tested and not m_running: a cancel that comes while the card is
            // being read no longer discards the card, but closing the wizard does.
            if (m_stopped) {
                outcome = Outcome::Cancelled;
                return CardDetection::Attempt::End;
            }
            m_host.setResultLine(u"卡名称:"_s + facts.name + u"串口：COM"_s + number + u"波特率:"_s +
                                 QString::number(CurrentBaudRate) + u"读取成功!             "_s);
            if (ini)
                ini->writeInteger(u"Scr"_s, u"Comm"_s, number.toInt() - 1);
            outcome = Outcome::Found;
            return CardDetection::Attempt::End;
        }
        m_host.advanceProgress(50);
        // The port is closed after a failed probe so that the next attempt opens it again with its
        // new BaudIndex.
        m_link.CloseCommPort();
        return CardDetection::Attempt::Next;
    };
    CardDetection::walkPortsAndRates(int(ports.size()), enterPort, attempt);
    // An attempt that ends the walk leaves the port open, so it is closed here for those outcomes.
    m_link.CloseCommPort();
    m_host.setProgress(0, -1);
    if (outcome == Outcome::Found)
        return finish(outcome);
    // Closing the wizard ends the search without a word.
    if (m_stopped)
        return finish(outcome);
    m_host.message(u"串口查找失败"_s);
    // A cancelled search names the port and rate it had reached; one that ran through all ports
    // clears the line.
    if (outcome == Outcome::Cancelled)
        m_host.setResultLine(u"正在读取串口：COM"_s + number + u"波特率:"_s + QString::number(CurrentBaudRate) +
                             u"       "_s + u"读取失败 !"_s);
    else
        m_host.setResultLine(QString());
    return finish(outcome);
}

// Asks for the version, then the parameters, then the identity, and tests m_stopped between them.
// Fields filled by an earlier reply stay when a later request gets no answer.
void CardSearch::ReadCardInfo()
{
    if (m_link.mode == WizardLink::Serial) {
        if (!m_link.PortOpen)
            m_link.OpenCommPort();
        if (!m_link.PortOpen)
            return;
    }
    m_host.setProgress(0, 30);
    // Reset first, so that a card which does not answer is not left with the version of the card
    // read before it.
    facts.CardVersion = u"1.00"_s;
    LinkReply reply = m_link.request(u"V,"_s, 1, CmdReadIdentity, m_link.delayMs());
    // The version request is repeated once. After a second silence the method gives up with
    // CardVersion at "1.00" and the other facts untouched.
    if (!reply.answered(5001)) {
        if (m_stopped)
            return;
        m_host.setProgress(0, 30);
        reply = m_link.request(u"V,"_s, 1, CmdReadIdentity, m_link.delayMs());
        if (!reply.answered(5001))
            return;
    }
    facts.CardVersion = firstValue(reply.text);
    if (m_stopped)
        return;

    // Cards up to version 1.09 know no item M.
    bool numeric = false;
    // The version is compared as a decimal number: "1.10" reads as 1.1, which is above 1.09, so M
    // is requested. Text that is not a number gets the list without M.
    const double version = facts.CardVersion.toDouble(&numeric);
    const QString tags = u"W,H,N,A,L,l,Z,z,B,V,S,c,C,m,f,s,o,P,I,G,n,"_s;
    reply = m_link.request(numeric && version > 1.09 ? tags + u"M,"_s : tags, 1, CmdReadParams, m_link.delayMs());
    if (reply.answered(5011))
        ParseParamReply(reply.text);
    if (m_stopped)
        return;

    reply = m_link.request(u"P,D,V,p,"_s, 1, CmdReadIdentity, m_link.delayMs());
    if (reply.answered(5001)) {
        // An item missing from the reply leaves its field as it was, possibly from an earlier
        // search.
        for (const LetteredItem &item : LetteredItems::split(reply.text)) {
            switch (item.tag.unicode()) {
            case u'P':
                facts.model = item.value;
                break;
            case u'V':
                facts.version = item.value;
                break;
            case u'D':
                facts.memory = item.value;
                break;
            case u'p':
                facts.typeCode = item.value;
                break;
            default:
                break;
            }
        }
        // The model goes to the new screen when the wizard adds it, not to a screen of the project.
        m_host.setCardIdentity(facts.model, facts.typeCode);
        // The memory value has its first character moved to the end for display, so "M8" is shown
        // as "8M".
        m_host.setMainStatus(2, m_host.languageText(u"Factory_Settings_Model"_s, u"型号："_s) + facts.model +
                                    u"    "_s + m_host.languageText(u"Factory_Settings_Version"_s, u"版本："_s) +
                                    facts.version + u"    "_s +
                                    m_host.languageText(u"Factory_Settings_Memory"_s, u"容量："_s) +
                                    facts.memory.mid(1) + facts.memory.left(1));
        m_host.setMainStatus(4, facts.typeCode);
    }
    if (m_stopped)
        return;
    m_link.request(u"P,"_s, 1, CmdReadIdentity, m_link.delayMs());
}

// Tags are case-sensitive and belong to this reply: N is the name and n the mask, and P is the
// port here but the model in the identity reply.
void CardSearch::ParseParamReply(const QString &text)
{
    // Items that do not parse are skipped; the walk always goes on to the next item.
    for (const LetteredItem &item : LetteredItems::split(text)) {
        const std::optional<int> number = LetteredItems::toInt(item.value);
        switch (item.tag.unicode()) {
        case u'A':
            // Address 3 is stored as index 2. A value outside 1 to 9 keeps the previous index, so
            // the probe address stays within range.
            if (number && *number >= 1 && *number <= 9)
                facts.addressIndex = *number - 1;
            break;
        case u'B':
            // The card reports the rate itself, not an index, so it is looked up: 57600 gives
            // index 3. A rate that is not in the table changes nothing.
            for (int i = 0; i <= CardDetection::FastestBaudIndex; ++i) {
                if (number && *number == CardDetection::Rates[i])
                    facts.baudComboIndex = i;
            }
            break;
        case u'I':
            // The address and the port go into the link's own settings, not into facts, while
            // gateway and mask stay in facts.
            if (const std::optional<QString> ip = dotted(item.value))
                m_link.ip = *ip;
            break;
        case u'G':
            if (const std::optional<QString> ip = dotted(item.value))
                facts.gateway = *ip;
            break;
        case u'n':
            if (const std::optional<QString> ip = dotted(item.value))
                facts.mask = *ip;
            break;
        case u'P':
            if (number && *number > 0 && *number <= 65535)
                m_link.udpPort = QString::number(*number);
            break;
        case u'N':
            facts.name = item.value;
            break;
        default:
            break;
        }
        m_host.setProgress(0, -1);
    }
}
