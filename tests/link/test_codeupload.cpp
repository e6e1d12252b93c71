// The controller code upload against the fake card: which code file the card's answers choose,
// and the error of the logic-code end over the network.
#include "fakecard_settings.h"
#include "link/codeupload.h"
#include "linkfixture.h"

#include <QDir>
#include <QFile>
#include <QUdpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {

class CodeUploadTest : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        useUdp();
        QDir().mkpath(folder());
        // A two-colour 1024-pixel card of group B running 1/16 scan, 16 rows.
        card.typeCode = u"3851"_s;
        code.config = {u"1.0"_s, 1024, 2, 1, 16, 4};
        in.cardType = u"3851"_s;
        in.codeBaseName = u"AB"_s;
        in.codeScanPart = u"L16l16"_s;
        in.codeIPart = u"I4"_s;
        in.codeColorPart = u"C1"_s;
        in.scanRows = 16;
        in.curScanLines = 4;
        in.width = 1024;
        in.height = 32;
        in.codeFolder = folder();
    }
    QString folder() const { return dir.file(u"Configuration Files"_s) + u'/'; }
    void touch(const QString &name)
    {
        QFile f(folder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("code");
    }

    FakeCodeCard code{card};
    CodeUploadInputs in;
};

// The bank query's word names the bank part of the file: 21930 (0x55AA) the second bank, 43605
// (0xAA55) the first, any other none.
TEST_F(CodeUploadTest, BankWordNamesTheCodeFile)
{
    const std::pair<int, QString> rows[] = {
        {21930, u"ABSECONDL16l16C1I4.dll"_s}, {43605, u"ABFIRSTL16l16C1I4.dll"_s}, {0, u"ABL16l16C1I4.dll"_s}};
    for (const auto &[word, name] : rows)
        touch(name);
    for (const auto &[word, name] : rows) {
        SCOPED_TRACE(word);
        code.bankWord = word;
        CodeUpload upload(*link, timing, 1);
        upload.UploadConfigFile(in);
        EXPECT_EQ(upload.CodePath, folder() + name);
    }
}

// Group B: a single-colour code ("C1") is replaced on a two-colour card only (or when the rows
// differ), when the screen is wider than the card's 512 or 1024 pixels or taller than it drives;
// a two-colour code also on a single-colour card.
TEST_F(CodeUploadTest, GroupBChoosesWhenToUpload)
{
    struct Row {
        const char *name;
        const char16_t *colorPart;
        int cardColours, cardWidth, width;
        bool upload;
    };
    const Row rows[] = {
        {"C1 on a two-colour 1024 card, wider than 1024", u"C1", 2, 1024, 1100, true},
        {"C1 on a two-colour 1024 card, 1024 wide", u"C1", 2, 1024, 1024, false},
        {"C1 on a single-colour 1024 card, wider than 1024", u"C1", 1, 1024, 1100, false},
        {"C1 on a two-colour 512 card, wider than 512", u"C1", 2, 512, 600, true},
        {"C2 on a single-colour card", u"C2", 1, 1024, 100, true},
        {"C2 on a two-colour 1024 card, wider than 1024", u"C2", 2, 1024, 1100, true},
        {"C2 on a two-colour 1024 card that fits", u"C2", 2, 1024, 1024, false},
    };
    touch(u"ABFIRSTL16l16C1I4.dll"_s);
    touch(u"ABFIRSTL16l16C2I4.dll"_s);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        code.config.C = row.cardColours;
        code.config.W = row.cardWidth;
        in.codeColorPart = QString::fromUtf16(row.colorPart);
        in.width = row.width;
        CodeUpload upload(*link, timing, 1);
        EXPECT_EQ(upload.UploadConfigFile(in), row.upload);
        EXPECT_EQ(upload.CodePath, folder() + u"ABFIRSTL16l16"_s + in.codeColorPart + u"I4.dll"_s);
    }
}

// The logic-code end goes out once without a wait for its reply; when its network send fails, the
// error is shown (the check that follows fails without a box, as every waited request does).
TEST_F(CodeUploadTest, FailedLogicCodeEndOverUdpShowsTheError)
{
    touch(u"LCW256S16_V1.2.dll"_s);
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0)); // the port the link must bind, held
    setKey(1, u"Port"_s, QString::number(holder.localPort()));
    CodeUpload upload(*link, timing, 1);
    upload.CodePath = folder() + u"LCW256S16_V1.2.dll"_s;
    EXPECT_FALSE(upload.UploadCpldCode(in));
    ASSERT_EQ(host.udpErrors.size(), 1);
    EXPECT_FALSE(host.udpErrors[0].isEmpty());
    EXPECT_EQ(host.unlocks, 1);
    EXPECT_EQ(sentNow(4906), 0);
}

} // namespace
