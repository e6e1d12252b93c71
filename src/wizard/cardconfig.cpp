/*
 * Brings one card to the chosen scan values and screen size. ConfigureCard drives the run: it
 * switches the screen off, asks for the hardware type, derives the parts of the code-file choice
 * from scan and height, lets CodeUpload replace the controller code if needed, then writes the
 * parameter block and has the card store it. The order matters, because the type selects both the
 * limits and the table entry, and storing follows an accepted block. The public fields carry the
 * choices from step to step and remain readable afterwards.
 */
#include "wizard/cardconfig.h"

#include "link/cardtypetable.h"
#include "link/fieldranges.h"
#include "link/lettereditems.h"
#include "wizard/cardsearch.h"
#include "wizard/wizardlink.h"
#include "wizard/wizardsend.h"

#include "platform/linktiming.h"

#include <QFileInfo>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int CmdReadIdentity = 1;
constexpr int CmdSaveVendorParams = 8;
constexpr int CmdWriteParams = 10;

// Turns a scan exponent into a count from 1 to 16; the clamp keeps the shift in range, so 7 gives
// 16 and -1 gives 1.
int power2(int exponent)
{
    return 1 << std::clamp(exponent, 0, 4);
}

bool groupB(const QString &type)
{
    return type == u"3851"_s || type == u"38574"_s || type == u"49311"_s || type == u"493174"_s;
}

bool groupA(const QString &type)
{
    return type == u"385"_s || type == u"3857"_s;
}

// "a.b.c.d" as four integers.
bool fourNumbers(const QString &text)
{
    // An empty text splits into one empty part, so it fails the count of four.
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (!LetteredItems::toInt(part.trimmed()))
            return false;
    }
    return true;
}

// Takes the text between the first character and the first comma, so "x3851," gives "3851";
// without a comma the result is empty.
QString typeOf(const QString &reply)
{
    const qsizetype comma = reply.indexOf(u',');
    return comma < 0 ? QString() : reply.mid(1, comma - 1);
}

} // namespace

// The code upload's requests over the wizard's link: the chosen card and Delay_time for the
// upload, card 1 and 15 s for the logic-code end and its check; the transfer shown in the
// status line and progress bar.
class CardConfigurator::Channel : public CodeUpload::Channel {
public:
    Channel(WizardLink &link, WizardHost &host, int address) : m_link(link), m_host(host), m_address(address) {}
    LinkReply exchange(const QByteArray &data, int command, Kind kind) override
    {
        switch (kind) {
        case Kind::CpldEnd:
        case Kind::CpldQuery:
            return m_link.request(data, 1, command, 15000);
        case Kind::MainEnd: {
            m_host.setProgress(0, 20);
            const LinkReply reply = m_link.request(data, m_address, command, m_link.delayMs());
            m_host.setProgress(20, 20);
            return reply;
        }
        default:
            if (kind == Kind::Query && command == 4907)
                m_host.setProgress(0, 20);
            return m_link.request(data, m_address, command, m_link.delayMs());
        }
    }
    void pause(unsigned ms) override { m_link.timing().sleep(ms); }
    void reading(qint64 bytes) override
    {
        // The size is kept because sending() scales the bar by it, so this call has to come first.
        m_bytes = bytes;
        m_host.setStatus(u"正在读取文件..."_s);
        m_host.setProgress(int(std::min<qint64>(bytes, INT_MAX)), int(std::min<qint64>(bytes, INT_MAX)));
    }
    void sending(int) override
    {
        m_host.setStatus(u"正在下载文件..."_s);
        // The division comes first and drops a partial kilobyte: 10500 bytes give 10 * 21 = 210
        // steps, of which blockSent takes one per call. The cap keeps the 64-bit product within
        // the bar's int.
        m_host.setProgress(0, int(std::min<qint64>(m_bytes / 1024 * 21, INT_MAX)));
    }
    void blockSent() override { m_host.advanceProgress(1); }

private:
    WizardLink &m_link;
    WizardHost &m_host;
    int m_address;
    qint64 m_bytes = 0;
};

CardConfigurator::CardConfigurator(WizardLink &link, WizardHost &host) : m_link(link), m_host(host) {}

CardConfigurator::~CardConfigurator() = default;

QString CardConfigurator::parameterBlock(const CardSetup &setup)
{
    using namespace FieldRanges;
    const ScanValues &scan = setup.scan;
    QString name = setup.cardName;
    name.remove(u',');
    const auto n = [](qint64 v) { return QString::number(v); };
    // L, l and z are sent as powers of two, not as the stored exponents. Values that hold() leaves
    // unchanged, such as ScanLines 4, ScanPlay 2 and ScanMove 1, give L16, l4 and z8.
    return u"W"_s + n(ScreenSize.hold(setup.ScreenWidth)) + u",H"_s + n(ScreenSize.hold(setup.ScreenHeight)) + u",N"_s +
           name + u",A1,L"_s + n(qint64(1) << ScanExponent.hold(scan.ScanLines)) + u",l"_s +
           n(qint64(1) << ScanExponent.hold(scan.ScanPlay)) + u",Z"_s + n(Wiring.hold(scan.ScanSnap)) + u",z"_s +
           n(qint64(1) << (Fold.hold(scan.ScanMove) + 2)) + u",V7,S1,c"_s + (setup.twoColour ? u"2"_s : u"1"_s) +
           u",m0,f1,s0,o0,M"_s + n(CodingType.hold(scan.CodingType));
}

// Lets ConfigureCard leave with one statement while keeping ConfigOk equal to its return value;
// each of its failing exits goes through here.
bool CardConfigurator::fail()
{
    ConfigOk = false;
    return false;
}

QString CardConfigurator::RequestCardModel()
{
    m_host.setProgress(0, 20);
    m_host.setStatus(u"正在请求型号..."_s);
    LinkReply reply = m_link.request(u"p,"_s, 1, CmdReadIdentity, m_link.delayMs());
    // The text "NO THIS TYPE," counts as no answer although its code is right, so the request is
    // repeated with a capital "P,".
    if (reply.answered(5001) && reply.text != u"NO THIS TYPE,"_s)
        return typeOf(reply.text);
    reply = m_link.request(u"P,"_s, 1, CmdReadIdentity, m_link.delayMs());
    if (reply.answered(5001))
        return typeOf(reply.text);
    return reply.text;
}

void CardConfigurator::ProgressPause(unsigned ms)
{
    // The five sleeps add up to half of ms: 1000 gives 5 * 100 = 500 ms.
    for (int i = 0; i < 5; ++i) {
        m_link.timing().sleep(ms / 10);
        m_host.advanceProgress(1);
    }
}

bool CardConfigurator::WriteScreenParams(const CardSetup &setup)
{
    m_host.setProgress(0, 40);
    m_host.setStatus(u"正在配置参数..."_s);
    m_link.ResetReceive();
    // The addresses just gate the write; parameterBlock puts none of them into the block. A
    // malformed one ends the call before anything is sent.
    if (!fourNumbers(setup.ip) || !fourNumbers(setup.gateway) || !fourNumbers(setup.mask))
        return false;
    ColorCount = setup.twoColour ? 2 : 1;
    const QString block = parameterBlock(setup);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        m_host.setProgress(0, 40);
        unsigned wait = 5000;
        // Attempts 1 and 2 follow each other directly with a 5000 ms wait. Attempts 3 and 4 first
        // drop old reply data and pause for about a tenth of the link's delay, then wait that full
        // delay.
        if (attempt > 2) {
            m_link.ResetReceive();
            ProgressPause(m_link.delayMs() / 5);
            wait = m_link.delayMs();
        }
        if (m_link.request(block, 1, CmdWriteParams, wait).accepted(5010))
            return true;
    }
    return false;
}

bool CardConfigurator::SaveVendorParamsByType(int address)
{
    m_host.setProgress(0, 20);
    // The card must already have accepted the block, since this request carries no parameters of
    // its own.
    const bool saved = m_link.request(u"SAVE_VENDOE_CARD_PARA"_s, address, CmdSaveVendorParams, 3000).accepted(5008);
    m_host.setStatus(saved ? u"参数配置成功"_s : u"参数配置失败"_s);
    return saved;
}

bool CardConfigurator::ConfigureCard(const CardSetup &setup)
{
    // Assumed true until fail() clears it.
    ConfigOk = true;
    if (m_link.mode == WizardLink::Serial) {
        if (!m_link.PortOpen)
            m_link.OpenCommPort();
        // OpenCommPort's outcome is read from PortOpen, hence the second test.
        if (!m_link.PortOpen)
            return fail();
    }
    if (!ScreenOff(m_link, m_host))
        return fail();
    CardType = RequestCardModel();

    const int lines = power2(setup.scan.ScanLines);
    const int play = power2(setup.scan.ScanPlay);
    const int height = setup.ScreenHeight;
    const auto scanPart = [](int rows) { return u"L16l"_s + QString::number(16 / std::clamp(rows, 1, 16)); };
    // Tells the user the greatest height and returns true when the screen exceeds it; a height
    // equal to the limit passes.
    const auto tooHigh = [&](int greatest) {
        if (height <= greatest)
            return false;
        m_host.message(u"此种扫描方式最大支持的高度为:"_s + QString::number(greatest));
        return true;
    };
    if (groupB(CardType) || groupA(CardType)) {
        ScanRows = lines / play;
        if (lines % play != 0) {
            m_host.message(u"不支持此扫描方式"_s);
            return fail();
        }
        CodeScanPart = scanPart(ScanRows);
        // Integer division decides: with 16 lines, heights up to 79 give I4 and 80 gives I8.
        const auto iPart = [&] { return height / lines <= 4 ? u"I4"_s : u"I8"_s; };
        if (groupB(CardType)) {
            const int limit = CardType == u"3851"_s || CardType == u"38574"_s ? 512 : 1024;
            ColorCount = setup.twoColour ? 1 : 0;
            if (!setup.twoColour) {
                if (tooHigh(lines * 8))
                    return fail();
                CodeIPart = u"I8"_s;
                CodeColorPart = u"C1"_s;
            } else {
                CodeColorPart = u"C2"_s;
                if (tooHigh(height > limit ? lines * 4 : lines * 8))
                    return fail();
                CodeIPart = iPart();
            }
        } else {
            // Screens wider than 512 get half the height: with 16 lines the limit drops from 128
            // to 64.
            if (tooHigh(setup.ScreenWidth > 512 ? lines * 4 : lines * 8))
                return fail();
            CodeIPart = iPart();
        }
    }
    // Without a type there is nothing to look up, so the run stops before the table is read.
    if (CardType.isEmpty())
        return fail();

    // The card-type table; a missing file keeps the lines of an earlier load.
    if (const std::optional<QStringList> lines = CardTypeTable::readLines(setup.configFolder + u"Setting.ini"_s))
        tableLines = *lines;
    const std::optional<QString> base = CardTypeTable::lookup(tableLines, CardType);
    // A type missing from the table skips the code upload, yet the parameters below are still
    // written.
    if (base) {
        CodeBaseName = *base;
        Channel channel(m_link, m_host, setup.probeAddress);
        CodeUpload upload(channel, CodeUpload::Flavour::Wizard);
        CodeUploadInputs in;
        in.cardType = CardType;
        in.codeBaseName = CodeBaseName;
        in.codeScanPart = CodeScanPart;
        in.codeIPart = CodeIPart;
        in.codeColorPart = CodeColorPart;
        in.scanRows = ScanRows;
        // The upload takes the exponents 0..4 here, while scanRows above is the quotient of the
        // real counts.
        in.curScanLines = std::clamp(setup.scan.ScanLines, 0, 4);
        in.curScanPlay = std::clamp(setup.scan.ScanPlay, 0, 4);
        in.width = setup.ScreenWidth;
        in.height = setup.ScreenHeight;
        in.codeFolder = setup.configFolder;
        const bool needsCode = upload.UploadConfigFile(in);
        CodeFilePath = upload.CodePath;
        // When the card needs no new code, the run goes straight to the parameters; CodeFilePath
        // is set in either case.
        if (needsCode) {
            if (!upload.UploadMainCode(CodeFilePath, CardType)) {
                ProbeCard(m_link, m_host, setup.probeAddress);
                return fail();
            }
            // The main code is in the card by now, and the type decides the ending: main-code
            // types are just finished, the others go on to the CPLD code. A failure in either
            // stops the run before any parameter is written.
            const bool finished =
                CodeUpload::isMainCodeType(CardType) ? upload.FinishMainCode() : upload.UploadCpldCode(in);
            if (!finished) {
                m_host.message(u"保存CPLD失败！"_s);
                ProbeCard(m_link, m_host, setup.probeAddress);
                return fail();
            }
        }
    }
    // A block the card refused fails the configuration (the save would store the old one).
    if (!WriteScreenParams(setup) || !SaveVendorParamsByType(1)) {
        // Also reached when the block was accepted but not stored, as the save runs after a
        // successful write. The probe uses probeAddress, while block and save go to card 1.
        ProbeCard(m_link, m_host, setup.probeAddress);
        return fail();
    }
    return true;
}
