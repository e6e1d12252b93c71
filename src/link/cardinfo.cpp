/*
 * Turns a controller card's lettered parameter reply into captions for the card information
 * window. ReadCardInfo has CardQueries read the version, which stays in the link as CardVersion,
 * then asks for the parameter list chosen by that version and hands the reply to ShowCardInfo.
 * That decoder splits the reply into tagged items and maps each tag it knows to a label name and a
 * caption. It gets its texts through a callback, so it needs no link itself. A failed read and a
 * value that cannot be decoded both end in the same message on status panel 2.
 */
#include "link/cardinfo.h"

#include "link/cardqueries.h"
#include "link/controllerlink.h"
#include "link/lettereditems.h"
#include "link/linkhost.h"

using namespace Qt::Literals::StringLiterals;

// ShowCardInfo joins the prefix Read_CardInfo_ and a suffix to form these keys, so both places
// must share each spelling, "Heigth" and "ScanRow_26Row" included. A key changed on one side only
// finds no entry, and its default becomes an empty string.
const QHash<QString, QString> &CardInfo::builtinTexts()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QHash<QString, QString> texts{
        {u"Read_CardInfo_Width"_s, u"宽度"_s},
        {u"Read_CardInfo_Heigth"_s, u"高度"_s},
        {u"Read_CardInfo_Name"_s, u"卡名称"_s},
        {u"Read_CardInfo_Address"_s, u"卡地址"_s},
        {u"Read_CardInfo_ScanRow"_s, u"扫描行数"_s},
        {u"Read_CardInfo_ScanRow_1Row"_s, u"每区1行"_s},
        {u"Read_CardInfo_ScanRow_26Row"_s, u"每区2行"_s},
        {u"Read_CardInfo_ScanRow_4Row"_s, u"每区4行"_s},
        {u"Read_CardInfo_ScanRow_8Row"_s, u"每区8行"_s},
        {u"Read_CardInfo_ScanRow_16Row"_s, u"每区16行"_s},
        {u"Read_CardInfo_ScanType"_s, u"扫描方式"_s},
        {u"Read_CardInfo_ScanType_1Type"_s, u"静态扫描"_s},
        {u"Read_CardInfo_ScanType_2Type"_s, u"1/2扫描"_s},
        {u"Read_CardInfo_ScanType_4Type"_s, u"1/4扫描"_s},
        {u"Read_CardInfo_ScanType_8Type"_s, u"1/8扫描"_s},
        {u"Read_CardInfo_ScanType_16Type"_s, u"1/16扫描"_s},
        {u"Read_CardInfo_MoveType"_s, u"绕线方式"_s},
        {u"Read_CardInfo_MoveType_Up"_s, u"上蛇行"_s},
        {u"Read_CardInfo_MoveType_Down"_s, u"下蛇行"_s},
        {u"Read_CardInfo_SnapType"_s, u"折行方式"_s},
        {u"Read_CardInfo_SnapType_4Line"_s, u"4列折行"_s},
        {u"Read_CardInfo_SnapType_8Line"_s, u"8列折行"_s},
        {u"Read_CardInfo_SnapType_16Line"_s, u"16列折行"_s},
        {u"Read_CardInfo_BaudRate"_s, u"波特率"_s},
        {u"Read_CardInfo_RowAdjust"_s, u"行调整"_s},
        {u"Read_CardInfo_STRAdjust"_s, u"STR调整"_s},
        {u"Read_CardInfo_Color"_s, u"单/双色"_s},
        {u"Read_CardInfo_Color_R"_s, u"单色"_s},
        {u"Read_CardInfo_Color_RG"_s, u"双色"_s},
        {u"Read_CardInfo_Communication"_s, u"通讯方式"_s},
        {u"Read_CardInfo_Communication_Comm"_s, u"串口通讯"_s},
        {u"Read_CardInfo_Communication_Internet"_s, u"网络通讯"_s},
        {u"Read_CardInfo_DateReflow"_s, u"数据流向"_s},
        {u"Read_CardInfo_DateReflow_Correct"_s, u"正常"_s},
        {u"Read_CardInfo_DateReflow_Bear"_s, u"镜像"_s},
        {u"Read_CardInfo_ScanHZ"_s, u"扫描点频"_s},
        {u"Read_CardInfo_CompartScr"_s, u"是否分屏"_s},
        {u"Read_CardInfo_CompartScr_Yes"_s, u"是"_s},
        {u"Read_CardInfo_CompartScr_No"_s, u"否"_s},
        {u"Read_CardInfo_RowClear"_s, u"行消隐"_s},
        {u"Read_CardInfo_IP"_s, u"IP地址"_s},
        {u"Read_CardInfo_Port"_s, u"端口"_s},
        {u"Read_CardInfo_Gateway"_s, u"网关"_s},
        {u"Read_CardInfo_Mask"_s, u"子网掩码"_s},
        {u"Read_CardInfo_CodingType"_s, u"译码方式"_s},
        {u"Read_CardInfo_CodingType_138"_s, u"138译码"_s},
        {u"Read_CardInfo_CodingType_Correct"_s, u"直译(高有效)"_s},
        {u"Read_CardInfo_CodingType_Bear"_s, u"直译(低有效)"_s},
        {u"Read_CardInfo_Fail"_s, u"读取控制卡信息失败！"_s},
    };
    return texts;
}

namespace {

// The dotted form of a 12-digit address; nullopt when a group is no number.
std::optional<QString> dotted(const QString &value)
{
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> n = LetteredItems::toInt(QStringView(value).mid(i * 3, 3));
        // The length test refuses a last group that is cut short: in "19216800110" the final "10"
        // would still read as a number, but the fourth group needs 12 characters. Characters after
        // the twelfth are not looked at.
        if (!n || value.size() < (i + 1) * 3)
            return std::nullopt;
        parts.append(QString::number(*n));
    }
    return parts.join(u'.');
}

} // namespace

// Walks the items in reply order, so a tag that comes twice leaves the later caption. Unknown tags
// are passed over without failing the decode.
CardInfo::Captions CardInfo::ShowCardInfo(const QString &reply, const Texts &texts)
{
    Captions out;
    auto t = [&](const QString &key) { return texts(key, builtinTexts().value(key)); };
    auto k = [&](const char *suffix) { return t(u"Read_CardInfo_"_s + QString::fromLatin1(suffix)); };
    // Finds the text for a coded value. A value outside the table gives nullopt, which leaves the
    // caption unset and so the label untouched, instead of showing a wrong setting.
    auto pick = [&](int v, std::initializer_list<std::pair<int, const char *>> table) -> std::optional<QString> {
        for (const auto &[value, suffix] : table) {
            if (value == v)
                return k(suffix);
        }
        return std::nullopt;
    };

    // An item without a closing "," ends the walk; what came before it is shown.
    const QList<LetteredItem> items = LetteredItems::split(reply);
    for (const LetteredItem &item : items) {
        const QString &v = item.value;
        const char16_t tag = item.tag.unicode();
        // Tags whose value is read as a number.
        static const QString numeric = u"LlZzBVcCmfsM"_s;
        std::optional<int> n;
        if (numeric.contains(item.tag)) {
            n = LetteredItems::toInt(v);
            // The cases below dereference n without a further test, so the walk has to stop here
            // when a numeric tag has no number. M is let through because its case supplies its own
            // fallback.
            if (!n && tag != u'M') {
                out.ok = false;
                return out;
            }
        }
        QString label;
        // Stays empty unless a case produces a text; the insert after the switch depends on that.
        std::optional<QString> caption;
        switch (tag) {
        case u'W':
            // Width, height, name, address and the other plain values are shown exactly as the
            // card sent them, with no check that they are numbers. The trailing blanks are part of
            // the caption.
            label = u"Label15"_s, caption = k("Width") + u": "_s + v + u"  "_s;
            break;
        case u'H':
            label = u"Label14"_s, caption = k("Heigth") + u": "_s + v + u"  "_s;
            break;
        case u'N':
            label = u"Label45"_s, caption = k("Name") + u": "_s + v + u"   "_s;
            break;
        case u'A':
            label = u"Label22"_s, caption = k("Address") + u": "_s + v + u"  "_s;
            break;
        case u'L':
            label = u"Label17"_s;
            // Only the listed row counts get a caption: 4 shows the ScanRow_4Row text, while 3
            // sets none.
            if (auto s = pick(*n, {{1, "ScanRow_1Row"},
                                   {2, "ScanRow_26Row"},
                                   {4, "ScanRow_4Row"},
                                   {8, "ScanRow_8Row"},
                                   {16, "ScanRow_16Row"}}))
                caption = k("ScanRow") + u": "_s + *s;
            break;
        case u'l':
            label = u"Label16"_s;
            if (auto s = pick(*n, {{1, "ScanType_1Type"},
                                   {2, "ScanType_2Type"},
                                   {4, "ScanType_4Type"},
                                   {8, "ScanType_8Type"},
                                   {16, "ScanType_16Type"}}))
                caption = k("ScanType") + u": "_s + *s;
            break;
        case u'Z':
            label = u"Label24"_s;
            if (auto s = pick(*n, {{0, "MoveType_Up"}, {1, "MoveType_Down"}}))
                caption = k("MoveType") + u": "_s + *s;
            break;
        case u'z':
            label = u"Label25"_s;
            if (auto s = pick(*n, {{4, "SnapType_4Line"}, {8, "SnapType_8Line"}, {16, "SnapType_16Line"}}))
                caption = k("SnapType") + u": "_s + *s;
            break;
        case u'B':
            label = u"Label23"_s;
            // A rate outside these five sets no caption. 115200 has its own branch because its
            // caption ends in three blanks instead of four.
            if (*n == 9600 || *n == 19200 || *n == 38400 || *n == 57600)
                caption = k("BaudRate") + u": "_s + QString::number(*n) + u"    "_s;
            else if (*n == 115200)
                caption = k("BaudRate") + u": 115200   "_s;
            break;
        case u'V':
            // The card's value is offset by 7, so 7 shows as +0 and 10 as +3. The subtraction is
            // done in 64 bits so that a value near the lower limit of int cannot overflow.
            label = u"Label27"_s, caption = k("RowAdjust") + u": +"_s + QString::number(qint64(*n) - 7) + u"     "_s;
            break;
        case u'S':
            label = u"Label40"_s, caption = k("STRAdjust") + u": "_s + v + u"  "_s;
            break;
        case u'c':
            // Unlike the table lookups, this covers every number: 1 is single colour and anything
            // else is shown as two colours.
            label = u"Label18"_s, caption = k("Color") + u": "_s + (*n == 1 ? k("Color_R") : k("Color_RG"));
            break;
        case u'C':
            label = u"Label35"_s;
            if (auto s = pick(*n, {{0, "Communication_Comm"}, {1, "Communication_Internet"}}))
                caption = k("Communication") + u": "_s + *s;
            break;
        case u'm':
            label = u"Label38"_s;
            if (auto s = pick(*n, {{0, "DateReflow_Correct"}, {1, "DateReflow_Bear"}}))
                caption = k("DateReflow") + u": "_s + *s;
            break;
        case u'f':
            label = u"Label39"_s;
            // The value is an index to a fixed frequency text, not a frequency itself; an index
            // above 2 sets no caption.
            if (*n == 0)
                caption = k("ScanHZ") + u": 11.06MHz    "_s;
            else if (*n == 1)
                caption = k("ScanHZ") + u": 5.53MHz    "_s;
            else if (*n == 2)
                caption = k("ScanHZ") + u": 2.76MHz    "_s;
            break;
        case u's':
            label = u"Label41"_s;
            if (auto s = pick(*n, {{0, "CompartScr_No"}, {1, "CompartScr_Yes"}}))
                caption = k("CompartScr") + u": "_s + *s;
            break;
        case u'o':
            label = u"Label29"_s, caption = k("RowClear") + u": "_s + v + u"  "_s;
            break;
        case u'P':
            label = u"Label20"_s, caption = k("Port") + u": "_s + v + u"  "_s;
            break;
        case u'I':
        case u'G':
        case u'n': {
            // The three address tags share one decoding. A bad address fails the whole decode, as
            // a bad number does, and the labels filled so far stay in the result.
            const std::optional<QString> address = dotted(v);
            if (!address) {
                out.ok = false;
                return out;
            }
            // The label and the language key are chosen by the same tag in two separate
            // expressions, so a change to one must be matched in the other.
            label = tag == u'I' ? u"Label19"_s : tag == u'G' ? u"Label1"_s : u"Label2"_s;
            const char *key = tag == u'I' ? "IP" : tag == u'G' ? "Gateway" : "Mask";
            caption = k(key) + u": "_s + *address + u"  "_s;
            break;
        }
        case u'M': {
            // Read as a whole number ("01" is 1); anything other than 1 or 2 is the 138 decoder.
            const int m = n.value_or(0);
            label = u"Label43"_s;
            caption = k("CodingType") + u": "_s +
                      k(m == 1   ? "CodingType_Correct"
                        : m == 2 ? "CodingType_Bear"
                                 : "CodingType_138");
            break;
        }
        default:
            break;
        }
        // An entry without a caption must not be inserted, since an empty text here would count as
        // a new caption for the label.
        if (caption)
            out.labels.insert(label, *caption);
    }
    return out;
}

CardInfo::Result CardInfo::ReadCardInfo(ControllerLink &link, int screen)
{
    Result result;
    CardQueries queries(link);
    queries.ReadVersion(screen); // no reply leaves "1.00": the short list is asked for
    // Must follow ReadVersion, because the list asked for depends on the CardVersion that call
    // leaves in the link.
    const std::optional<QString> reply = queries.ReadParamList(screen);
    if (!reply) {
        // A malformed version reply also ends here: the window is not shown.
        link.host().setStatusText(
            2, link.host().languageText(u"Read_CardInfo_Fail"_s, builtinTexts().value(u"Read_CardInfo_Fail"_s)));
        return result;
    }
    // The callback holds the link by reference, which is enough because ShowCardInfo uses it only
    // during this call.
    result.captions = ShowCardInfo(
        *reply, [&](const QString &key, const QString &builtin) { return link.host().languageText(key, builtin); });
    // A decode that stopped early keeps its partial captions in the result, but shown stays false,
    // so callers must test shown before using them.
    result.shown = result.captions.ok;
    if (!result.shown)
        link.host().setStatusText(
            2, link.host().languageText(u"Read_CardInfo_Fail"_s, builtinTexts().value(u"Read_CardInfo_Fail"_s)));
    return result;
}
