/*
 * Drives ScanWalk, which tries the scan variants of an ini file on a card one after another until
 * the list ends, a step fails or the walk is stopped. The fixture writes an ini with one section
 * per variant and passes in two callbacks, one for sending the test program and one for
 * configuring the card; the second notes the description shown last, which gives the order of the
 * walk. Button7Click has to come before any tick, since it starts the first family's timer.
 */
#include "wizardfixture.h"

#include "wizard/scanwalk.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class WalkHost : public ScanWalk::Host {
public:
    QStringList messages;
    QStringList descriptions;
    int progress = 0;
    ScanWalk::Controls controls;
    void message(const QString &text) override { messages.append(text); }
    void setBoardDescription(const QString &text) override { descriptions.append(text); }
    void setWalkProgress(int p) override { progress = p; }
    void setControls(const ScanWalk::Controls &c) override { controls = c; }
};

// Every variant's section as the walk reads it: its name as the description.
QStringList allSections()
{
    // The order is that of the walk, and 1 + 5 + 12 + 6 + 10 sections make its 34 steps.
    QStringList out{u"Scan161"_s};
    for (int n = 1; n <= 5; ++n)
        out.append(u"Scan8"_s + QString::number(n));
    for (int n = 1; n <= 12; ++n)
        out.append(u"Scan4"_s + QString::number(n));
    for (int n = 1; n <= 6; ++n)
        out.append(u"Scan2"_s + QString::number(n));
    for (int n = 1; n <= 10; ++n)
        out.append(u"Scan1"_s + QString::number(n));
    return out;
}

} // namespace

class ScanWalkTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        QString text;
        int i = 0;
        for (const QString &section : allSections()) {
            // i counts the sections from zero and spreads the values: Scan82 has i = 2, so
            // ScanPlay and CodingType are both 2, while the 15th section after it repeats that
            // pair.
            text += u"[%1]\r\nbeizhu=%1\r\nScanLines=4\r\nScanPlay=%2\r\nmove=1\r\nsnap=1\r\nCodingType=%3\r\n"_s
                        .arg(section)
                        .arg(i % 5)
                        .arg(i % 3);
            ++i;
        }
        variants = std::make_unique<IniFile>(dir.write(u"saomiao.ini"_s, text.toLatin1()));
        // The walk gets a bare pointer to variants, which must outlive it; walk is declared later
        // and so is destroyed first.
        walk = std::make_unique<ScanWalk>(
            walkHost, variants.get(), timing, [this] { ++testSends; }, [this] { return configure(); });
    }
    // Takes the place of the card setup. It relies on the walk showing a variant's description
    // before configuring the card, as the last one shown is noted as the one being tried. Its
    // result is the step's success, true unless onConfigure decides otherwise.
    bool configure()
    {
        tried.append(walkHost.descriptions.last());
        if (onConfigure)
            return onConfigure();
        return true;
    }

    WalkHost walkHost;
    std::unique_ptr<IniFile> variants;
    std::unique_ptr<ScanWalk> walk;
    int testSends = 0;
    QStringList tried;
    std::function<bool()> onConfigure;
};

TEST_F(ScanWalkTest, WalksAllVariantsUnderScaledTimers)
{
    timing.setScale(1.0 / ScanWalk::IntervalMs); // every family timer fires after 1 ms
    walk->RadioButton3Click();
    EXPECT_TRUE(walkHost.controls.start);
    EXPECT_FALSE(walkHost.controls.next);
    walk->Button7Click();
    EXPECT_EQ(testSends, 1);
    EXPECT_TRUE(walk->timerActive(ScanWalk::Scan16));
    // guard limits the rounds of the event loop, so timers that keep firing without ending the
    // walk cannot hold the test here forever.
    for (int guard = 0; walk->walking() && guard < 100000; ++guard)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(tried, allSections());
    EXPECT_EQ(walkHost.progress, 34);
    // Only "停止并保存" is left enabled.
    EXPECT_EQ(walkHost.controls, (ScanWalk::Controls{false, false, false, false, true, false}));
    EXPECT_EQ(walk->VariantNumber, 0);
    walk->Button8Click();
    EXPECT_EQ(walkHost.progress, 0);
    EXPECT_EQ(walkHost.controls, (ScanWalk::Controls{true, true, true, true, false, true}));
}

TEST_F(ScanWalkTest, HandOverTriesTheNextFamilysFirstVariantInTheSameTick)
{
    walk->Button7Click();
    walk->tick(ScanWalk::Scan16);
    EXPECT_EQ(tried, QStringList{u"Scan161"_s});
    // Scan16 has a single variant, so its second tick stops its own timer, starts that of Scan8
    // and tries Scan81 at once.
    walk->tick(ScanWalk::Scan16);
    EXPECT_EQ(tried.last(), u"Scan81"_s);
    EXPECT_FALSE(walk->timerActive(ScanWalk::Scan16));
    EXPECT_TRUE(walk->timerActive(ScanWalk::Scan8));
    // Four ticks try Scan82 to Scan85; the fifth finds the family used up and goes on to Scan41.
    for (int i = 0; i < 5; ++i)
        walk->tick(ScanWalk::Scan8);
    EXPECT_EQ(tried.last(), u"Scan41"_s);
    EXPECT_TRUE(walk->timerActive(ScanWalk::Scan4));
    // The count has started again with the new family, of which one variant has been tried.
    EXPECT_EQ(walk->VariantNumber, 1);
}

TEST_F(ScanWalkTest, FailureAtScan43StopsTheWalk)
{
    onConfigure = [this] { return tried.last() != u"Scan43"_s; };
    walk->Button7Click();
    // The ninth tick reaches Scan43, after Scan161, five variants of Scan8, Scan41 and Scan42. The
    // tenth arrives when the walk has stopped and must neither try a variant nor add a message.
    for (int i = 0; i < 10; ++i)
        walk->tick(walk->timerActive(ScanWalk::Scan16)  ? ScanWalk::Scan16
                   : walk->timerActive(ScanWalk::Scan8) ? ScanWalk::Scan8
                                                        : ScanWalk::Scan4);
    EXPECT_EQ(tried.last(), u"Scan43"_s);
    EXPECT_EQ(walkHost.messages, QStringList{u"通讯失败"_s});
    EXPECT_EQ(walkHost.progress, 0);
    EXPECT_FALSE(walk->walking());
    EXPECT_EQ(walkHost.controls, (ScanWalk::Controls{true, true, true, true, false, true}));
    // Scan43's values stay (it is the eighth section: ScanPlay 8 % 5, CodingType 8 % 3).
    EXPECT_EQ(walk->scan, (ScanValues{4, 3, 1, 1, 2}));
}

TEST_F(ScanWalkTest, TickDuringAStepIsDroppedAndStopDuringTheTestSendCancels)
{
    walk->Button7Click();
    // The inner tick arrives while the outer one is still inside configure(). Were it not dropped,
    // tried would hold more than one name.
    onConfigure = [this] {
        walk->tick(ScanWalk::Scan16); // the timer fires while the card is being configured
        return true;
    };
    walk->tick(ScanWalk::Scan16);
    EXPECT_EQ(tried, QStringList{u"Scan161"_s});
    EXPECT_EQ(walk->VariantNumber, 1);

    // "停止并保存" while the test program goes out: no walk starts afterwards.
    walk->Button8Click();
    // The lambda refers to stopped inside its own initialiser, but it first runs from
    // Button7Click, when the object is complete.
    ScanWalk stopped(
        walkHost, variants.get(), timing, [&] { stopped.Button8Click(); }, [] { return true; });
    stopped.Button7Click();
    EXPECT_FALSE(stopped.walking());
    EXPECT_TRUE(walkHost.controls.start);
}

TEST_F(ScanWalkTest, FixedBoardsKeepTheCodingTypeOfTheWalk)
{
    walk->Button7Click();
    walk->tick(ScanWalk::Scan16);
    walk->tick(ScanWalk::Scan16);
    walk->tick(ScanWalk::Scan8); // Scan82, the third section: CodingType 2
    walk->Button8Click();
    walk->RadioButton1Click();
    // ScanPlay 2 equals that of Scan82 by chance; the 4 after RadioButton2Click shows that the
    // board sets it, while CodingType 2 stays from the walk.
    EXPECT_EQ(walk->scan, (ScanValues{4, 2, 1, 1, 2}));
    EXPECT_EQ(walkHost.descriptions.last(), u"1/4扫 每区16行 下蛇形 8列折行 "_s);
    walk->RadioButton2Click();
    EXPECT_EQ(walk->scan, (ScanValues{4, 4, 1, 1, 2}));
    EXPECT_TRUE(walkHost.controls.next);
    EXPECT_FALSE(walkHost.controls.start);
}

TEST_F(ScanWalkTest, WithoutVariantsTheFirstStepFailsTheHeightCheck)
{
    useUdp(card);
    card.typeCode = u"3851"_s;
    // Shares walkHost with the walk, so both write to one message list: first the cause, then the
    // walk's own failure.
    CardConfigurator config(*link, walkHost);
    // bare.scan is read when a step runs, not here, so the setup gets that step's values.
    ScanWalk bare(walkHost, nullptr, timing, {}, [&] {
        CardSetup setup;
        setup.scan = bare.scan;
        return config.ConfigureCard(setup);
    });
    bare.Button7Click();
    bare.tick(ScanWalk::Scan16);
    EXPECT_EQ(walkHost.messages, (QStringList{u"此种扫描方式最大支持的高度为:8"_s, u"通讯失败"_s}));
    EXPECT_EQ(walkHost.descriptions.last(), u"0"_s);
    EXPECT_FALSE(bare.walking());
}

TEST(ScanWalkProgram, TestProgramKeys)
{
    TempDir dir;
    IniFile ini(dir.file(u"Project.ini"_s));
    ScanWalk::writeTestProgram(ini);
    // Bytes are compared, so the order of keys and sections and the CRLF line ends count too.
    EXPECT_EQ(readBytes(dir.file(u"Project.ini"_s)).toStdString(),
              std::string("[Scan1]\r\ntype=4\r\nwidth=64\r\nheight=32\r\nScrWay=3\r\nleft=0\r\ntop=0\r\n"
                          "[Scan]\r\nDnum=1\r\n"));
}

TEST_F(ScanWalkTest, ShippedVariantsAreWalkedWhole)
{
    const IniFile shipped(QStringLiteral(QUOR_DATA_DIR "/Configuration Files/saomiao.ini"));
    ScanWalk full(walkHost, &shipped, timing, {}, [this] { return configure(); });
    full.Button7Click();
    QList<ScanValues> values;
    // Early enough after Button7Click: starting the walk tries no variant, the first comes with
    // the first tick.
    onConfigure = [&] {
        values.append(full.scan);
        return true;
    };
    // Works only while the Family values follow the order of the walk: a hand-over starts the next
    // family's timer, and that family must still lie ahead in this loop.
    for (int f = 0; f < ScanWalk::FamilyCount; ++f) {
        while (full.timerActive(ScanWalk::Family(f)))
            full.tick(ScanWalk::Family(f));
    }
    ASSERT_EQ(values.size(), 34);
    // Every variant has its family's scan and a description of its own, in GBK.
    EXPECT_EQ(QSet<QString>(tried.begin(), tried.end()).size(), 34);
    // (The file's reader trims the blank that ends each description.)
    EXPECT_EQ(tried.first(), u"1/16扫 每区16行 下蛇形 8列折行"_s);
    EXPECT_TRUE(tried.contains(ScanWalk::p10Board().description.trimmed()));
    EXPECT_EQ(values.first().ScanPlay, 4);
    EXPECT_EQ(values.last().ScanPlay, 0);
    for (const ScanValues &v : values)
        EXPECT_EQ(v.ScanLines, 4);
}
