// The keys the wizard writes for its screen in the project.

#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/inifile.h"
#include "tempdir.h"
#include "wizard/wizardscreen.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(WizardScreen, AreasOfEveryTemplate)
{
    using A = WizardScreen::Area;
    // Packs each area into three characters: the kind's enum value, the area number and the last
    // character of its source section. "322" is thus kind 3, area 2, read from a section ending in
    // 2. Renumbering the kinds would change these texts.
    const auto kinds = [](int t) {
        QString s;
        for (const A &a : WizardScreen::areasOf(t))
            s += QString::number(int(a.kind)) + QString::number(a.number) + a.source.right(1) + u' ';
        return s.trimmed();
    };
    EXPECT_EQ(kinds(0), u"011"_s);
    EXPECT_EQ(kinds(1), u"011 222"_s);
    EXPECT_EQ(kinds(2), u"011 322"_s);
    EXPECT_EQ(kinds(3), u"011 122"_s);
    EXPECT_EQ(kinds(4), u"011 122 233"_s);
    EXPECT_EQ(kinds(5), u"011 122 333"_s);
    EXPECT_EQ(kinds(6), u"011 122 233"_s);
    EXPECT_EQ(kinds(7), u"011 122 333"_s);
    // A template number outside the table gives no areas.
    EXPECT_EQ(kinds(-1), QString());
}

// The time area's font records: the text font raised to 8, the others sized from the screen height.
TEST(WizardScreen, TimeAreaRecordsFromFontAndHeight)
{
    TempDir dir;
    IniFile wizard(dir.file(u"w.ini"_s));
    IniFile project(dir.file(u"p.ini"_s));
    // Below the minimum of 8, so the text font is raised; the 12 of the other section is kept.
    wizard.writeInteger(u"Scan2"_s, u"font"_s, 6);
    wizard.writeInteger(u"Scan3"_s, u"font"_s, 12);
    const struct {
        QString source;
        int height;
        QString textfont, datetype, timetype, weektype;
    } cases[] = {
        {u"Scan2"_s, 32, u"宋体/8/0/0/0/0/0/0/2"_s, u"宋体/4/0/1/4/0/0/0/0"_s, u"宋体/4/0/1/20/0/0/0/0/0/0"_s,
         u"宋体/4/0/8/12/1/0/0/0/0/0"_s},
        {u"Scan3"_s, 64, u"宋体/12/0/0/0/0/0/0/2"_s, u"宋体/9/0/1/9/0/0/0/0"_s, u"宋体/9/0/1/45/0/0/0/0/0/0"_s,
         u"宋体/9/0/18/27/1/0/0/0/0/0"_s},
        {u"Scan3"_s, 128, u"宋体/12/0/0/0/0/0/0/2"_s, u"宋体/18/0/1/18/0/0/0/0"_s, u"宋体/18/0/1/90/0/0/0/0/0/0"_s,
         u"宋体/18/0/36/54/1/0/0/0/0/0"_s},
    };
    for (const auto &c : cases) {
        // Each case writes to the same project section, replacing the records of the case before.
        // Heights 32, 64 and 128 give sizes 4, 9 and 18, the height divided by 7 and rounded down.
        // The other fields are multiples of that size: for 9, the time record has 45 and the week
        // record 18 and 27.
        WizardScreen::copyArea(project, wizard, 1, {WizardScreen::Area::Time, 2, c.source}, c.height);
        EXPECT_EQ(project.readString(u"Scr1j1t2"_s, u"textfont"_s, {}), c.textfont);
        EXPECT_EQ(project.readString(u"Scr1j1t2"_s, u"datetype"_s, {}), c.datetype);
        EXPECT_EQ(project.readString(u"Scr1j1t2"_s, u"timetype"_s, {}), c.timetype);
        EXPECT_EQ(project.readString(u"Scr1j1t2"_s, u"weektype"_s, {}), c.weektype);
    }
    // The name carries 1 although the area is number 2.
    EXPECT_EQ(project.readString(u"Scr1j1t2"_s, u"name"_s, {}), u"时间1"_s);
    EXPECT_EQ(project.readInteger(u"Scr1j1"_s, u"Dnum"_s, 0), 2);
}
