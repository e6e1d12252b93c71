// A read of the card's parameters as it reaches the project file: the link keys before the
// request, the read values after it, with and without a matching scan type (golden files).
#include "platform/inifile.h"
#include "settings/paramread.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ParamRead, TheProjectFileAfterARead)
{
    ParamRead::ReadValues values;
    values.width = u"128"_s;
    values.height = u"32"_s;
    values.name = u"门头屏"_s;
    values.colorIndex = 1;
    values.address = 3;
    values.netPort = u"5050"_s;
    values.decodingIndex = 2;
    values.split = 1;

    struct Case {
        const char *name;
        bool serial;
        int match; // 0: no scan type matched
        QByteArray golden;
    };
    const Case cases[] = {
        {"serial, matched", true, 5,
         "[Scr1]\r\nComm=2\r\nBaud=4\r\nCardAddress=3\r\nCommunicate=0\r\nscantype=4\r\nScrColor=1\r\nScrWidth=128\r\n"
         "ScrHeigth=32\r\nname=\xc3\xc5\xcd\xb7\xc6\xc1\r\nPort=5050\r\n[Scan1]\r\nSplit=1\r\n"},
        {"network, unmatched", false, 0,
         "[Scr1]\r\nComm=2\r\nBaud=4\r\nCardAddress=2\r\nCommunicate=1\r\nIP=192.168.1.236\r\nPort=5050\r\n"
         "Abcdmode=2\r\nScrColor=1\r\nScrWidth=128\r\nScrHeigth=32\r\nname=\xc3\xc5\xcd\xb7\xc6\xc1\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString file = dir.file(u"Project.ini"_s);
        IniFile ini(file);
        ParamRead::LinkChoice link;
        link.port = 3;
        link.baudIndex = 4;
        link.address = 2;
        link.serial = c.serial;
        link.ip = u"192.168.1.236"_s;
        link.netPort = u"5050"_s;
        ParamRead::storeLink(ini, 1, link);
        if (c.match > 0)
            ParamRead::storeMatched(ini, 1, c.match - 1, values);
        else
            ParamRead::storeUnmatched(ini, 1, values);
        EXPECT_EQ(readBytes(file).toStdString(), c.golden.toStdString());
    }
}
