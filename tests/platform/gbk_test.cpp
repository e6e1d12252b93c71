#include "platform/gbk.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Gbk, RoundTripsAndReportsWhatItCannotHold)
{
    bool ok = false;
    EXPECT_EQ(Gbk::encode(u"宋体 ab"_s, &ok), QByteArray("\xcb\xce\xcc\xe5 ab"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Gbk::decode("\xcb\xce\xcc\xe5 ab", &ok), u"宋体 ab"_s);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Gbk::byteLength(u"节目1"_s), 5);

    // Text GBK cannot hold: marked and reported, never silently accepted.
    EXPECT_EQ(Gbk::encode(u"a😀b"_s, &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Gbk::canEncode(u"\u0E01"_s)); // Thai
    EXPECT_TRUE(Gbk::canEncode(u"屏幕"_s));

    // Bytes that are no GBK: replaced and reported, the rest decoded.
    EXPECT_EQ(Gbk::decode("a\xff"
                          "b",
                          &ok),
              u"a\uFFFDb"_s);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Gbk::decode("ab\xcb", &ok), u"ab\uFFFD"_s); // cut in the middle of a character
    EXPECT_FALSE(ok);
}

TEST(Gbk, TruncationNeverSplitsACharacter)
{
    const QByteArray bytes = Gbk::encode(u"a屏幕"_s); // 1 + 2 + 2 bytes
    EXPECT_EQ(Gbk::truncated(bytes, 5), bytes);
    EXPECT_EQ(Gbk::truncated(bytes, 4), bytes.left(3));
    EXPECT_EQ(Gbk::truncated(bytes, 2), bytes.left(1));
    EXPECT_EQ(Gbk::truncated(bytes, 0), QByteArray());
}
