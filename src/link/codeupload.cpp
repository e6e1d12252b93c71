/*
 * Decides whether a card needs another code image, sends that image in blocks and ends the upload.
 * UploadConfigFile queries the card, compares its answer with the screen's scan and size, and
 * leaves the chosen file in CodePath. UploadMainCode sends a file but not the end message:
 * FinishMainCode ends a main-code upload, UploadCpldCode a logic-code one. UploadCpldCode reads
 * CodePath again, so it has to follow UploadConfigFile on the same object. Requests go through one
 * Channel, either the built-in one over ControllerLink or one the caller supplies, and the flavour
 * selects the rules that differ for the wizard.
 */
#include "link/codeupload.h"

#include "link/cardtypetable.h"
#include "link/controllerlink.h"
#include "link/lettereditems.h"
#include "platform/linktiming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// A reply's code is checked as the command plus 5000, so 4902 is answered by 9902.
constexpr int CmdCpldQuery = 4907;
constexpr int CmdCodeQuery = 4903;
constexpr int CmdMainCode = 4902;
constexpr int CmdCpldCode = 4906;
constexpr int CmdSaveVendorParams = 8;

// The file `name` in `folder`, found without regard to case as the card's code names are
// written on Windows; empty when there is none.
QString findFile(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // The exact name wins; the folder is listed only when that fails.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

// Tags the card leaves out stay 0, which UploadConfigFile relies on when it tests l before
// dividing by it.
struct CardConfig {
    QString version;
    int W = 0, C = 0, l = 0, L = 0, I = 0;
};

CardConfig parseConfig(const QString &text)
{
    CardConfig config;
    for (const LetteredItem &item : LetteredItems::split(text)) {
        const int number = LetteredItems::toInt(item.value).value_or(0);
        // Tags are case-sensitive: l and L fill different fields. A value that is no number counts
        // as 0, and a repeated tag overwrites the earlier one.
        switch (item.tag.unicode()) {
        case u'V':
            config.version = item.value;
            break;
        case u'W':
            config.W = number;
            break;
        case u'C':
            config.C = number;
            break;
        case u'l':
            config.l = number;
            break;
        case u'L':
            config.L = number;
            break;
        case u'I':
            config.I = number;
            break;
        default:
            break;
        }
    }
    return config;
}

// "major.minor" as two numbers (0 where absent).
std::pair<int, int> splitVersion(const QString &text)
{
    const qsizetype dot = text.indexOf(u'.');
    const QString major = dot < 0 ? text : text.left(dot);
    const QString minor = dot < 0 ? QString() : text.mid(dot + 1);
    return {LetteredItems::toInt(major).value_or(0), LetteredItems::toInt(minor).value_or(0)};
}

int power2(int exponent)
{
    // Exponents outside 0 to 15 give 1, so the result is never 0 and can be used as a divisor.
    return exponent >= 0 && exponent < 16 ? 1 << exponent : 1;
}

} // namespace

// The main program's link for one screen: the screen's address, link and wait.
class CodeUpload::LinkChannel : public CodeUpload::Channel {
public:
    // Both references are kept, so the link and the timing must outlive this channel.
    LinkChannel(ControllerLink &link, LinkTiming &timing, int screen) : m_link(link), m_timing(timing), m_screen(screen)
    {
    }
    LinkReply exchange(const QByteArray &data, int command, Kind kind) override
    {
        // Only the logic-code end goes out as a single transmission; the other kinds use the
        // link's repeated sending.
        return m_link.request(data, m_screen, command, kind == Kind::CpldEnd);
    }
    void pause(unsigned ms) override { m_timing.sleep(ms); }

private:
    ControllerLink &m_link;
    LinkTiming &m_timing;
    int m_screen;
};

// m_own is declared before m_channel, so it is already built when its pointer is taken here.
CodeUpload::CodeUpload(ControllerLink &link, LinkTiming &timing, int screen)
    : m_own(std::make_unique<LinkChannel>(link, timing, screen)), m_channel(m_own.get()), m_flavour(Flavour::Screen)
{
}

// The channel stays the caller's and must outlive this object; m_own remains empty.
CodeUpload::CodeUpload(Channel &channel, Flavour flavour) : m_channel(&channel), m_flavour(flavour) {}

CodeUpload::~CodeUpload() = default;

// This choice runs through the whole upload: it selects the query, the file naming, the block
// keyword and the command. Both upload steps must therefore be given the same card type.
bool CodeUpload::isMainCodeType(const QString &cardType)
{
    static const QStringList types{u"385"_s, u"3857"_s, u"3851"_s, u"38574"_s, u"49311"_s, u"493174"_s};
    return types.contains(cardType);
}

// Gives nullopt when the query fails, but an empty string when the card answers with another
// number; the file name is then built without a bank part.
std::optional<QString> CodeUpload::codeBank()
{
    const LinkReply reply = m_channel->exchange("E,", CmdCodeQuery, Channel::Kind::Query);
    if (!reply.sent || !reply.complete || (reply.code != 9903 && reply.code != 9902))
        return std::nullopt;
    const int word = LetteredItems::toInt(reply.text).value_or(-1);
    if (word == 21930)
        return u"SECOND"_s;
    if (word == 43605)
        return u"FIRST"_s;
    return QString();
}

QStringList CodeUpload::family(const QString &folder, const QString &base, int width, int play) const
{
    const QString prefix = base + u"W"_s + QString::number(width) + u"S"_s + QString::number(play) + u"_"_s;
    QStringList versions;
    // Sorting is by name as text, so 1.10 comes before 1.2; chooseVersion depends on this order.
    const QStringList files = QDir(folder).entryList({prefix + u"*.dll"_s}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // What follows the family's prefix: "V" + major + "." + minor + ".dll".
        QString rest = file.mid(prefix.size());
        // Drops ".dll", so that "V1.3.dll" ends as "1.3".
        rest.chop(4);
        if (rest.startsWith(u'V', Qt::CaseInsensitive))
            rest.remove(0, 1);
        versions.append(rest);
    }
    return versions;
}

CodeUpload::VersionChoice CodeUpload::chooseHighestVersion(const QStringList &versions, int baseMajor, int baseMinor)
{
    VersionChoice choice;
    choice.bestMajor = baseMajor;
    choice.bestMinor = baseMinor;
    bool any = false;
    for (const QString &version : versions) {
        const auto [major, minor] = splitVersion(version);
        // The first file replaces the baseline even when it is lower; after that only a higher
        // pair does, so 1.10 beats 1.2.
        if (!any || std::pair(major, minor) > std::pair(choice.bestMajor, choice.bestMinor)) {
            choice.bestMajor = major;
            choice.bestMinor = minor;
            choice.text = QString::number(major) + u"."_s + QString::number(minor);
            any = true;
        }
    }
    // Makes the callers' test of lastMajor against bestMajor hold for this way of choosing.
    choice.lastMajor = choice.bestMajor;
    return choice;
}

CodeUpload::VersionChoice CodeUpload::choose(const QStringList &versions, int baseMajor, int baseMinor) const
{
    return m_flavour == Flavour::Wizard ? chooseHighestVersion(versions, baseMajor, baseMinor)
                                        : chooseVersion(versions, baseMajor, baseMinor);
}

// Walks the list once, so its order matters: the text follows the last version whose major is not
// below the best so far. From 1.0, the list 1.2, 1.3 gives "1.3". With no files the text stays
// "1.0" and lastMajor stays 0.
CodeUpload::VersionChoice CodeUpload::chooseVersion(const QStringList &versions, int baseMajor, int baseMinor)
{
    VersionChoice choice;
    choice.bestMajor = baseMajor;
    choice.bestMinor = baseMinor;
    for (const QString &version : versions) {
        const auto [major, minor] = splitVersion(version);
        const QString text = QString::number(major) + u"."_s + QString::number(minor);
        if (major >= choice.bestMajor) {
            choice.bestMajor = major;
            choice.text = text;
        }
        if (minor >= choice.bestMinor && major >= choice.bestMajor) {
            choice.bestMinor = minor;
            choice.text = text;
        }
        choice.lastMajor = major;
    }
    return choice;
}

bool CodeUpload::UploadConfigFile(const CodeUploadInputs &in)
{
    CodePath.clear();
    const int A = power2(in.curScanPlay);
    const int B = power2(in.curScanLines);
    // The division is between whole powers of two and gives 0 when B is smaller than A. Width 320
    // with B 16 and A 4 needs 1280, which the loop below rounds up to 2048.
    const qint64 need = qint64(in.width) * (B / A);
    int P = 256;
    // The bound stops the doubling at 2^30, before an int would overflow.
    while (P < need && P < (1 << 30))
        P *= 2;

    const bool mainCode = isMainCodeType(in.cardType);
    const LinkReply reply =
        m_channel->exchange(mainCode ? "V,W,C,l,I," : "V,W,l,I,", CmdCpldQuery, Channel::Kind::Query);
    if (!reply.answered(CmdCpldQuery + 5000))
        return false;
    const CardConfig card = parseConfig(reply.text);
    const bool wizard = m_flavour == Flavour::Wizard;
    // The wizard takes a card that reports no play lines for one that did not answer.
    if (wizard && card.l == 0)
        return false;
    // With I 4 and B 16, a height of up to 128 fits.
    const bool fits = card.l == A && P <= card.W && in.height <= 2 * card.I * B;
    // A card reporting no play lines has no rows per group: it needs new code.
    const int cardRows = card.l != 0 ? card.L / card.l : -1;

    static const QStringList groupA{u"385"_s, u"3857"_s};
    if (mainCode) {
        const std::optional<QString> bank = codeBank();
        if (!bank)
            return false;
        const bool groupAType = groupA.contains(in.cardType);
        const QString name =
            groupAType ? in.codeBaseName + *bank + in.codeScanPart + in.codeIPart + u".DLL"_s
                       : in.codeBaseName + *bank + in.codeScanPart + in.codeColorPart + in.codeIPart + u".dll"_s;
        const QString path = findFile(in.codeFolder, name);
        if (path.isEmpty())
            return false;
        CodePath = path;
        const bool rowsDiffer = cardRows != in.scanRows;
        // Whole division: with B 16 and I 4, height 79 gives 4 and passes, while 80 gives 5 and is
        // too high.
        const bool tooHigh = in.height / B > card.I;
        const bool wide1024 = card.W == 1024 && in.width > 1024;
        bool needs = false;
        if (groupAType) {
            // The wizard judges a 512-pixel card by the width when the configuration fits, else
            // by the height.
            const int side = wizard && !fits ? in.height : in.width;
            needs = rowsDiffer || tooHigh || (card.W == 512 && side > 512);
        } else {
            // The wizard judges the larger codes of the other types by the height.
            const bool wide512 = card.W == 512 && (wizard ? in.height : in.width) > 512;
            // For a C1 file the size tests count only when the card reports C as 2; for other
            // files a card reporting 1 needs new code whatever its size.
            if (in.codeColorPart == u"C1"_s)
                needs = rowsDiffer || (card.C == 2 && (wide512 || tooHigh || wide1024));
            else
                needs = card.C == 1 || rowsDiffer || tooHigh || wide512 || wide1024;
        }
        // For the wizard an empty CodePath goes with "nothing to send"; the Screen flavour keeps
        // the path even when the result is false.
        if (!needs && wizard)
            CodePath.clear();
        return needs;
    }

    const auto fileName = [&](int width, const QString &version) {
        // The folder is joined without a separator, so codeFolder must end in "/".
        return in.codeFolder + in.codeBaseName + u"W"_s + QString::number(width) + u"S"_s + QString::number(A) +
               u"_V"_s + version + u".dll"_s;
    };
    if (fits) {
        const auto [cardMajor, cardMinor] = splitVersion(card.version);
        const VersionChoice choice = choose(family(in.codeFolder, in.codeBaseName, P, A), cardMajor, cardMinor);
        CodePath = fileName(P, choice.text);
        // A card at 1.2 with files 1.2 and 1.3 needs new code: the majors are equal and 2 is below
        // 3.
        return cardMajor < choice.bestMajor || (cardMinor < choice.bestMinor && choice.lastMajor == choice.bestMajor);
    }
    int width = P;
    QStringList versions;
    // Tries wider families by doubling until one has files: from 256, with files only at 1024, it
    // looks at 256, 512 and 1024. At 32768 the search ends even if nothing is there, and the
    // version text is then "1.0".
    for (;;) {
        if (width >= 32768) {
            width = 32768;
            versions = family(in.codeFolder, in.codeBaseName, width, A);
            break;
        }
        versions = family(in.codeFolder, in.codeBaseName, width, A);
        if (!versions.isEmpty())
            break;
        width *= 2;
    }
    // The baseline is 1.0 here, not the card's own version, since the card does not fit the
    // screen.
    const VersionChoice choice = choose(versions, 1, 0);
    CodePath = fileName(width, choice.text);
    if (!wizard)
        return true;
    // With B 4 and I 4 the product is 32 and passes; with B 2 it is 16 and new code is needed.
    const bool needs = card.l != A || card.W < P || 32 > B * 2 * card.I || 1 < choice.bestMajor ||
                       (0 < choice.bestMinor && choice.lastMajor == choice.bestMajor);
    if (!needs)
        CodePath.clear();
    return needs;
}

bool CodeUpload::UploadMainCode(const QString &path, const QString &cardType)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray image = file.readAll();
    // readAll returns whatever it got, so a read that broke off shows only in the file's error
    // state.
    if (file.error() != QFileDevice::NoError)
        return false;
    m_channel->reading(image.size());
    const bool mainCode = isMainCodeType(cardType);
    const int command = mainCode ? CmdMainCode : CmdCpldCode;
    const QList<QByteArray> blocks = CodeBlocks::split(mainCode ? "MAINCODE" : "CPLDCODE", image);
    m_channel->sending(int(blocks.size()));
    for (const QByteArray &data : blocks) {
        // Each block waits for its acceptance before the next one goes out.
        if (!m_channel->exchange(data, command, Channel::Kind::Block).accepted(command + 5000))
            return false;
        m_channel->blockSent();
    }
    return true;
}

bool CodeUpload::FinishMainCode()
{
    return m_channel->exchange("MAINOVER", CmdMainCode, Channel::Kind::MainEnd).accepted(CmdMainCode + 5000);
}

// A size of 123456 gives "CPLDOVER00000006123456".
QByteArray CodeUpload::cpldOverText(qint64 fileSize)
{
    const QByteArray size = QByteArray::number(fileSize);
    return "CPLDOVER0000" + QByteArray::number(size.size()).rightJustified(4, '0') + size;
}

bool CodeUpload::UploadCpldCode(const CodeUploadInputs &in)
{
    const bool wizard = m_flavour == Flavour::Wizard;
    // The reply is not looked at; success is judged by the configuration query that follows.
    m_channel->exchange(cpldOverText(QFileInfo(CodePath).size()), CmdCpldCode, Channel::Kind::CpldEnd);
    if (!wizard)
        m_channel->pause(8000);
    LinkReply reply = m_channel->exchange("V,W,l,I,", CmdCpldQuery, Channel::Kind::CpldQuery);
    // Only the wizard asks a second time, as it has not paused before the first query.
    if (wizard && !reply.answered(CmdCpldQuery + 5000))
        reply = m_channel->exchange("V,W,l,I,", CmdCpldQuery, Channel::Kind::CpldQuery);
    if (!reply.answered(CmdCpldQuery + 5000)) {
        CodePath.clear();
        return false;
    }
    const CardConfig card = parseConfig(reply.text);
    // Rebuilds the file name from what the card now reports, in the pattern UploadConfigFile used.
    // The version is compared as text, so a card reporting "1.03" does not match a file named
    // V1.3.
    const QString built = in.codeFolder + in.codeBaseName + u"W"_s + QString::number(card.W) + u"S"_s +
                          QString::number(card.l) + u"_V"_s + card.version + u".dll"_s;
    // A mismatch returns false but leaves CodePath set, unlike an unanswered query.
    return !CodePath.isEmpty() && built.compare(CodePath, wizard ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool CodeUpload::SaveVendorParamsByType()
{
    // Success takes an accepted reply with code 5008.
    return m_channel->exchange("SAVE_VENDOE_CARD_PARA", CmdSaveVendorParams, Channel::Kind::Query)
        .accepted(CmdSaveVendorParams + 5000);
}
