// The MAC text the user sees and the digits a card takes: which texts are a MAC, and what they
// convert to.
#include "link/macaddress.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Six groups of one or two hexadecimal digits, and the same with the "-" after every group that a
// MAC read from a card is shown with; any other text converts to nothing.
TEST(MacAddressText, SixGroupsWithAtMostOneDashAfterTheLast)
{
    const struct {
        QString text;
        QString digits; // empty: no MAC
    } cases[] = {
        {u"1E-23-F3-92-00-1C"_s, u"030035243146000028"_s},
        {u"1E-23-F3-92-00-1C-"_s, u"030035243146000028"_s},
        {u"00-16-33-00-00-01-"_s, u"000022051000000001"_s},
        {u" 3a-10-fe-7c-41-9b- "_s, u"058016254124065155"_s},
        {u"0-A-10-FF-64-9-"_s, u"000010016255100009"_s},
        {u"1E-23-F3-92-00-1C--"_s, {}},
        {u"1E-23-F3-92-00-1C-0"_s, {}},
        {u"1E-23-F3-92-00-"_s, {}},
        {u"-1E-23-F3-92-00-1C"_s, {}},
        {u"-1E-23-F3-92-00-1C-"_s, {}},
        {u"1E-23-F3-92--1C-"_s, {}},
        {u"1E-23-F3-92-00-1C-00-"_s, {}},
        {u"-"_s, {}},
        {u"------"_s, {}},
        {u"-------"_s, {}},
        {u"1E-23-F3-92-00-1C-\t-"_s, {}},
        {u"1E-+3-F3-92-00-1C"_s, {}},
        {u"1E- 3-F3-92-00-1C"_s, {}},
        {u"1E-23-F3-92-00-1C -"_s, {}},
        {u"1E-23-F3-92-00-0x"_s, {}},
        {u"1E-23-F3-92-00-1Ｃ"_s, {}}, // a full-width letter
    };
    for (const auto &c : cases) {
        const std::optional<QString> digits = MacAddress::MacDigits(c.text);
        if (c.digits.isEmpty()) {
            EXPECT_FALSE(digits) << c.text.toStdString();
        } else {
            EXPECT_EQ(digits, c.digits) << c.text.toStdString();
        }
    }
}
