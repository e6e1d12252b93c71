// Language texts and the caption table as data, and the language file that ships with the program.
#include "shell/captiontable.h"
#include "shell/languagelists.h"
#include "shell/languagetexts.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "tempdir.h"

#include <QFile>
#include <QSet>
#include <gmock/gmock.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the program's texts as data: LanguageTexts and LanguageLists, which take texts from a
// language file or fall back to built-in ones, the caption table with its rows for controls, and
// the Chinese.ini in the source tree. Tests that need a file call languageFile, which puts a
// [Setting] header before the given lines, encodes them as GBK and writes them under a TempDir; an
// IniFile over that path then goes to the loaders. A null IniFile selects the built-in texts. The
// exact counts have to be changed together with the tables.
QString languageFile(const TempDir &dir, const QString &body)
{
    return dir.write(u"Language/Test.ini"_s, Gbk::encode(u"[Setting]\r\n"_s + body));
}

} // namespace

TEST(LanguageTexts, WithoutFileEveryTextIsBuiltIn)
{
    LanguageTexts texts;
    texts.loadAll(nullptr);
    EXPECT_EQ(LanguageTexts::entries().size(), 195);
    // e.member is a pointer to member, so texts.*e.member reads the field that belongs to e.key. A
    // new entry is covered here without a new line, once the count above is raised.
    for (const LanguageTexts::Entry &e : LanguageTexts::entries())
        EXPECT_EQ(texts.*e.member, QString::fromUtf16(e.builtin)) << QString::fromUtf16(e.key).toStdString();
    // Spelled out because the loop compares against the entries themselves; a wrong built-in text
    // in an entry would pass there.
    EXPECT_EQ(texts.Sending_Pic_Text, u"正在发送图文"_s);
    EXPECT_EQ(texts.Send_Pic_Text_Fail, u"图文发送失败！"_s);
    EXPECT_EQ(texts.Send_Pic_Text_Succeed, u"图文发送成功！"_s);
    EXPECT_EQ(texts.CommText, u"串口"_s);
}

TEST(LanguageTexts, PictureSendResultsReadTheirOwnKeys)
{
    TempDir dir;
    IniFile onlySending(languageFile(dir, u"Sending_Pic_Text=Sending pictures\r\n"_s));
    LanguageTexts texts;
    texts.loadAll(&onlySending);
    EXPECT_EQ(texts.Sending_Pic_Text, u"Sending pictures"_s);
    EXPECT_EQ(texts.Send_Pic_Text_Fail, u"图文发送失败！"_s);
    EXPECT_EQ(texts.Send_Pic_Text_Succeed, u"图文发送成功！"_s);

    // languageFile uses the same name, Language/Test.ini, on every call, so a second folder keeps
    // the file behind onlySending as it was.
    TempDir dir2;
    IniFile all(languageFile(dir2, u"Sending_Pic_Text=a\r\nSend_Pic_Text_Fail=b\r\nSend_Pic_Text_Succeed=c\r\n"_s));
    // Loads into the object filled above: the second pass has to replace "Sending pictures" with
    // "a", so texts can be reloaded without a new object.
    texts.loadAll(&all);
    EXPECT_EQ(texts.Sending_Pic_Text, u"a"_s);
    EXPECT_EQ(texts.Send_Pic_Text_Fail, u"b"_s);
    EXPECT_EQ(texts.Send_Pic_Text_Succeed, u"c"_s);
}

TEST(LanguageTexts, KeysMatchWithoutCaseAndEmptyValuesStayEmpty)
{
    TempDir dir;
    // Three cases in one file: keys in another case (sending_plate, COMM) still match, a key with
    // nothing after "=" counts as present, and the blank after "Port" is dropped.
    IniFile file(languageFile(dir, u"sending_plate=表盘发送中\r\nSend_Fail=\r\nCOMM=Port \r\n"_s));
    LanguageTexts texts;
    texts.loadAll(&file);
    EXPECT_EQ(texts.Sending_Plate, u"表盘发送中"_s);
    // The empty value wins over the built-in text, while Send_Succeed, missing from the file,
    // falls back to its own.
    EXPECT_EQ(texts.Send_Fail, QString());
    EXPECT_EQ(texts.CommText, u"Port"_s);
    EXPECT_EQ(texts.Send_Succeed, u"发送成功！"_s);
}

TEST(LanguageTexts, StepsLoadOnlyTheirTexts)
{
    TempDir dir;
    IniFile file(languageFile(dir, u"MianForm_ToolBAddAct=Program\r\nSend_Fail=Failed\r\nRead_Mac_File=No MAC\r\n"_s));
    LanguageTexts texts;
    // Step 2 fills the toolbar text but leaves Send_Fail as constructed, which is empty and not
    // the built-in text. A text is unusable until its step has run, even though the file already
    // holds it.
    texts.loadStep(&file, 2);
    EXPECT_EQ(texts.MianForm_ToolBAddAct, u"Program"_s);
    EXPECT_EQ(texts.Send_Fail, QString());
    texts.loadStep(&file, 10);
    EXPECT_EQ(texts.Send_Fail, u"Failed"_s);
    EXPECT_EQ(texts.Read_Mac_File, QString());
    texts.loadStep(&file, 11);
    EXPECT_EQ(texts.Read_Mac_File, u"No MAC"_s);
}

TEST(LanguageTexts, EntryEffectsKeepTheirPositions)
{
    const QStringList builtin = LanguageTexts::builtinEntryEffects();
    ASSERT_EQ(builtin.size(), 23);
    // The two leading digits repeat the index: 0 gives "00", 9 gives "09", 22 gives "22".
    // Inserting or moving an entry without renumbering fails here.
    for (int i = 0; i < builtin.size(); ++i)
        EXPECT_TRUE(builtin[i].startsWith(QString::asprintf("%02d", i))) << builtin[i].toStdString();
    EXPECT_EQ(builtin.last(), u"22从下到上刷字"_s);
}

TEST(LanguageLists, FillsHaveTheirCountsAndOrder)
{
    EXPECT_EQ(LanguageLists::borderPatterns().size(), 24);
    // The "Selected" constants are positions, not texts, so reordering a list would preselect
    // another entry without any compile error.
    EXPECT_EQ(LanguageLists::borderPatterns().at(LanguageLists::BorderPatternSelected), u"正三角"_s);
    EXPECT_EQ(LanguageLists::borderDirections(), QStringList({u"逆时针"_s, u"顺时针"_s}));
    const QStringList speeds = LanguageLists::borderSpeeds(nullptr);
    ASSERT_EQ(speeds.size(), 20);
    EXPECT_EQ(speeds.first(), u"最快"_s);
    // Between the two words the speeds are numbers, one more than their index: index 1 is "2" and
    // index 18 is "19".
    EXPECT_EQ(speeds.at(1), u"2"_s);
    EXPECT_EQ(speeds.at(18), u"19"_s);
    EXPECT_EQ(speeds.last(), u"最慢"_s);
    EXPECT_EQ(speeds.at(LanguageLists::BorderSpeedSelected), u"5"_s);
    EXPECT_EQ(LanguageLists::macLinks(nullptr), QStringList({u"串口通讯"_s, u"网络通讯"_s}));

    TempDir dir;
    IniFile file(languageFile(dir, u"CombDisplay_Lspeed=Fastest\r\nComm_Network=Network\r\n"_s));
    EXPECT_EQ(LanguageLists::borderSpeeds(&file).first(), u"Fastest"_s);
    EXPECT_EQ(LanguageLists::macLinks(&file).last(), u"Network"_s);
}

TEST(CaptionTable, HoldsEveryReadOfThePass)
{
    const QList<CaptionRow> &rows = captionTable();
    EXPECT_EQ(rows.size(), 418);
    QSet<QString> keys;
    for (const CaptionRow &row : rows) {
        // Lower-cased because the language file matches keys without case. 418 rows less 410
        // distinct keys leaves 8 rows that reuse a key of another row.
        keys.insert(row.keyText().toLower());
        EXPECT_FALSE(row.keyText().isEmpty());
        EXPECT_FALSE(row.windowName().isEmpty());
        EXPECT_GE(row.step, 1);
        EXPECT_LE(row.step, 13);
        if (!row.frameName().isEmpty()) {
            EXPECT_TRUE(captionFrameNames().contains(row.frameName())) << row.keyText().toStdString();
        }
    }
    EXPECT_EQ(keys.size(), 410);
}

// Rows whose key does not follow the window + "_" + control rule, and rows with given defaults.
TEST(CaptionTable, RowsNameTheirControlsAndTexts)
{
    // Key, window and frame find the row; the other fields are compared. An empty control stands
    // for the window's own caption or a status panel, and an empty builtin means that the text is
    // not compared.
    struct Expected {
        QString key, window, frame, control;
        CaptionProperty property;
        QString builtin, suffix;
    };
    // Names are compared letter by letter, so spellings such as "MianForm" and "bt_colse" are part
    // of the data. MainForm_MenFile_NSave leads to control N1, so a control cannot be worked out
    // from its key.
    const Expected cases[] = {
        {u"MainForm_MenFile"_s, u"MainForm"_s, {}, u"MenFile"_s, CaptionProperty::Caption, u"文件(&F)"_s, {}},
        {u"MainForm_MenFile_NSave"_s, u"MainForm"_s, {}, u"N1"_s, CaptionProperty::Caption, u"另存为(&E)"_s, {}},
        {u"MainForm_MenEdit_NAddTable"_s,
         u"MainForm"_s,
         {},
         u"NAddTitle"_s,
         CaptionProperty::Caption,
         u"字幕(&Ctrl+3)"_s,
         {}},
        {u"MainForm_MenBPrevie"_s, u"MainForm"_s, {}, u"NPreview"_s, CaptionProperty::Caption, u"预览(&S)"_s, {}},
        {u"MianForm_ToolBDel"_s, u"MainForm"_s, {}, u"ToolButton4"_s, CaptionProperty::Caption, u"删除"_s, {}},
        {u"MianForm_ToolBSendScrData_Hint"_s,
         u"MainForm"_s,
         {},
         u"ToolBSendScrData"_s,
         CaptionProperty::Hint,
         u"发送"_s,
         {}},
        {u"MianForm_StatusBar_Items[0]"_s, u"MainForm"_s, {}, {}, CaptionProperty::StatusPanel, u"工程："_s, {}},
        {u"ProForm_Caption"_s, u"ProForm"_s, {}, {}, CaptionProperty::Caption, u"属性"_s, {}},
        {u"ScrSetting_FrameLength"_s,
         u"ScrSettingForm"_s,
         {},
         u"ScrSet_zhengLengthLab"_s,
         CaptionProperty::Caption,
         u"帧长度："_s,
         {}},
        {u"TableForm_ToolBUnder"_s, u"TableForm"_s, {}, u"ToolBBold"_s, CaptionProperty::Hint, u"下划线"_s, {}},
        {u"TextPaperForm_LabScrSpace"_s,
         u"TextPaperForm"_s,
         {},
         u"LabScrSpace"_s,
         CaptionProperty::Caption,
         u"屏调整："_s,
         {}},
        {u"FrameAct_group"_s,
         u"ProForm"_s,
         u"FrameAct1"_s,
         u"GroupBox3"_s,
         CaptionProperty::Caption,
         u"动感边框"_s,
         {}},
        {u"FrameTime_LabTextSize"_s, u"ProForm"_s, u"FrameTime1"_s, u"LabTextSize"_s, CaptionProperty::Caption,
         u"大小："_s, u"  "_s},
        {u"FrameTime_LabTextY"_s,
         u"ProForm"_s,
         u"FrameTime1"_s,
         u"LabTextY"_s,
         CaptionProperty::Caption,
         u"纵坐标："_s,
         {}},
        {u"FramePlate_CheckBFen"_s,
         u"ProForm"_s,
         u"FramePlate1"_s,
         u"CheckBFen"_s,
         CaptionProperty::Caption,
         u" 分点是否显示"_s,
         {}},
        {u"LockScrForm_MemoWarn"_s,
         u"LockScrForm"_s,
         {},
         u"MemoWarn"_s,
         CaptionProperty::Text,
         u"请牢记锁屏密码，一旦忘记将不能修复！输入密码错误超过10次，将永久锁定！"_s,
         {}},
        {u"Comm"_s, u"Form_Mac"_s, {}, u"Label3"_s, CaptionProperty::Caption, u"串口号："_s, {}},
        {u"update_Mac"_s, u"MainForm"_s, {}, u"UpdateMac"_s, CaptionProperty::Caption, u"修改MAC地址"_s, {}},
        {u"bt_close"_s, u"Manage"_s, {}, u"bt_colse"_s, CaptionProperty::Caption, u"关闭"_s, {}},
        {u"SendOneScrToAllForm-LabAdd"_s, u"SendToAllCommForm"_s, {}, u"LabAdd"_s, CaptionProperty::Caption, {}, {}},
    };
    for (const Expected &c : cases) {
        const CaptionRow *found = nullptr;
        for (const CaptionRow &row : captionTable()) {
            // The key alone is not enough, since some rows share one; window and frame narrow the
            // search. The first match is taken, so a second row with the same three names would go
            // unnoticed here.
            if (row.keyText() == c.key && row.windowName() == c.window && row.frameName() == c.frame) {
                found = &row;
                break;
            }
        }
        // Ends the whole test when a row is missing, because found is dereferenced next; the
        // remaining cases are then not run.
        ASSERT_NE(found, nullptr) << c.key.toStdString();
        EXPECT_EQ(found->controlName(), c.control) << c.key.toStdString();
        EXPECT_EQ(found->property, c.property) << c.key.toStdString();
        if (!c.builtin.isEmpty()) {
            EXPECT_EQ(found->builtinText(), c.builtin) << c.key.toStdString();
        }
        EXPECT_EQ(found->suffixText(), c.suffix) << c.key.toStdString();
    }
}

// Rows without a default of their own take the caption that the window's own design gives.
TEST(CaptionTable, BuiltInTextsFollowTheWindowsOwnCaptions)
{
    const std::pair<QString, QString> cases[] = {
        {u"TableForm_ToolBTableTitle"_s, u"表头"_s},
        {u"TableForm_ToolBDeleteMerges"_s, u"拆分"_s},
        {u"TableForm_ToolBDelCol"_s, u"删除列"_s},
        {u"TableForm_ToolBRight"_s, u"居右"_s},
        {u"TableForm_LabBackColor"_s, u"背景："_s},
        {u"TableTitleForm_LabFormat"_s, u"格式："_s},
        {u"TableTitleForm_LabFontColor"_s, u"颜色："_s},
        {u"FrameCountdown_GroupBox2"_s, u"固定文本"_s},
        {u"FrameHum_LabText"_s, u"固定显示文本："_s},
        {u"FrameTemperature_LabText"_s, u"固定显示文本："_s},
        {u"FrameNoise_LabText"_s, u"固定显示文本："_s},
        {u"FrameHum_LabShowType"_s, u"类型："_s},
        {u"FrameTemperature_LabShowType"_s, u"类型："_s},
        {u"FrameNoise_LabShowType"_s, u"类型："_s},
        {u"FrameTime_LabDiffHour"_s, u"时"_s},
        {u"FrameTime_LabDiffMin"_s, u"分"_s},
        {u"FrameTime_LabDiffSecond"_s, u"秒"_s},
        {u"FramePlate_LabDiffHour"_s, u"时"_s},
        {u"FramePlate_LabDiffMin"_s, u"分"_s},
        {u"FramePlate_LabDiffSecond"_s, u"秒"_s},
    };
    for (const auto &[key, builtin] : cases) {
        // Matches are counted because the text check runs only inside the if: without the count, a
        // key gone from the table would pass unseen.
        int found = 0;
        for (const CaptionRow &row : captionTable()) {
            if (row.keyText() == key) {
                ++found;
                EXPECT_EQ(row.builtinText(), builtin) << key.toStdString();
            }
        }
        EXPECT_EQ(found, 1) << key.toStdString();
    }
}

TEST(CaptionTable, KeysReadTwiceServeBothControls)
{
    int labX = 0, sendButtons = 0;
    for (const CaptionRow &row : captionTable()) {
        // Both rows name a control LabX and look like duplicates, yet both have to stay in the
        // table.
        if (row.keyText() == u"FrameLocat_LabX"_s) {
            ++labX;
            EXPECT_EQ(row.controlName(), u"LabX"_s);
        }
        if (row.keyText() == u"SendOneScrToAllForm-ButAdd"_s)
            ++sendButtons;
    }
    EXPECT_EQ(labX, 2);
    EXPECT_EQ(sendButtons, 2);
}

// The shipped file: GBK text with CRLF lines, every key of the pass with its built-in text, so a
// user sees what each text is and can change it.
TEST(ShippedLanguageFile, ChineseHoldsEveryKeyWithItsBuiltInText)
{
    const QString path = QStringLiteral(QUOR_SOURCE_DIR) + u"/data/Language/Chinese.ini"_s;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    bool ok = false;
    const QString text = Gbk::decode(bytes, &ok);
    EXPECT_TRUE(ok);
    // Equal counts mean that no line ends with a bare LF. Counting in the raw bytes works because
    // neither byte of a two-byte GBK character can be 0x0A.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_TRUE(text.startsWith(u"[Setting]\r\n"_s));

    IniFile ini(path);
    const QString section = u"Setting"_s;
    // "Comm" gives two texts with different built-in texts; the file leaves it out so both keep theirs.
    EXPECT_FALSE(ini.valueExists(section, u"Comm"_s));
    // Rows that share a key read the same value from the file, so they pass only while their
    // built-in texts agree. "Comm" cannot: its caption is "串口号：" and CommText is "串口".
    for (const CaptionRow &row : captionTable()) {
        if (row.keyText() == u"Comm"_s)
            continue;
        EXPECT_TRUE(ini.valueExists(section, row.keyText())) << row.keyText().toStdString();
        // The fallback "?" keeps a missing key apart from an empty value. The comparison is exact,
        // so the blank that starts the text of FramePlate_CheckBFen must survive the read.
        EXPECT_EQ(ini.readString(section, row.keyText(), u"?"_s), row.builtinText()) << row.keyText().toStdString();
    }
    for (const LanguageTexts::Entry &e : LanguageTexts::entries()) {
        const QString key = QString::fromUtf16(e.key);
        if (key == u"Comm"_s)
            continue;
        EXPECT_EQ(ini.readString(section, key, u"?"_s), QString::fromUtf16(e.builtin)) << key.toStdString();
    }
    // Keys checked besides the two tables. The four with QString() must be present with an empty
    // value, since a missing one would read as "?".
    const std::pair<QString, QString> others[] = {{u"CombDisplay_Lspeed"_s, u"最快"_s},
                                                  {u"CombDisplay_Sspeed"_s, u"最慢"_s},
                                                  {u"Comm_Serial"_s, u"串口通讯"_s},
                                                  {u"Comm_Network"_s, u"网络通讯"_s},
                                                  {u"MianForm_ToolBPreStop"_s, u"停止"_s},
                                                  {u"groupnum"_s, QString()},
                                                  {u"groupnum1"_s, QString()},
                                                  {u"Directory"_s, QString()},
                                                  {u"exMessage"_s, QString()}};
    for (const auto &[key, builtin] : others)
        EXPECT_EQ(ini.readString(section, key, u"?"_s), builtin) << key.toStdString();
}
