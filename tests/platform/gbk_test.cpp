#include "platform/gbk.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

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

// Each thread converts with its own converter: threads converting at once (the preview players
// and the window) neither mix their texts nor carry a bad sequence's state into the next text.
TEST(Gbk, ThreadsConvertAtOnceWithoutMixing)
{
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            const QString text = u"屏幕"_s + QString::number(t) + u"字幕区域"_s.repeated(t + 1);
            for (int i = 0; i < 2000; ++i) {
                bool ok = true;
                const QByteArray bytes = Gbk::encode(text, &ok);
                if (!ok || Gbk::decode(bytes) != text || Gbk::decode("\xB1\xA3\xFF") != u"保\uFFFD"_s)
                    ++wrong[size_t(t)];
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(Gbk, TruncationNeverSplitsACharacter)
{
    const QByteArray bytes = Gbk::encode(u"a屏幕"_s); // 1 + 2 + 2 bytes
    EXPECT_EQ(Gbk::truncated(bytes, 5), bytes);
    EXPECT_EQ(Gbk::truncated(bytes, 4), bytes.left(3));
    EXPECT_EQ(Gbk::truncated(bytes, 2), bytes.left(1));
    EXPECT_EQ(Gbk::truncated(bytes, 0), QByteArray());
}
