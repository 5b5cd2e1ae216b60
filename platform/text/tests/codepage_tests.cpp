// The CP932 codec against the mapping Windows uses, including the places where glibc alone would
// differ from it.
#include <gtest/gtest.h>
#include <inkw/codepage.h>

#include <thread>
#include <vector>

namespace {

struct Mapping {
    const char* bytes;
    std::u16string_view text;
};

// Both directions agree on these.
const Mapping kRoundTrip[] = {
    {"A\\~", u"A\\~"},
    {"\x83\x5c", u"\u30BD"},                            // ソ: trail byte 0x5C
    {"\x95\x5c", u"\u8868"},                            // 表
    {"\xb1\xdd\xa1\xdf", u"\uFF71\uFF9D\uFF61\uFF9F"},  // half-width katakana
    {"\x81\x60", u"\uFF5E"},                            // ～ as Windows maps it
    {"\x81\x5f\x81\x61\x81\x7c", u"\uFF3C\u2225\uFF0D"},
    {"\x81\x91\x81\x92\x81\xca", u"\uFFE0\uFFE1\uFFE2"},
    {"\x87\x40\x87\x54", u"\u2460\u2160"},  // NEC row 13
    {"\xfa\x40\xfa\x5c", u"\u2170\u7E8A"},  // IBM extension
    {"\xf0\x40", u"\uE000"},                // user-defined area
    {"\x80\xa0\xfd\xfe\xff", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
};

TEST(Cp932, RoundTripsTheCharactersWindowsMaps) {
    for (const auto& m : kRoundTrip) {
        EXPECT_EQ(inkw::cp932::toUtf16(m.bytes), m.text) << m.bytes;
        EXPECT_EQ(inkw::cp932::fromUtf16(m.text), m.bytes) << m.bytes;
    }
}

TEST(Cp932, WritesDuplicatesAndBestFitFormsAsWindows) {
    // NEC-selected duplicates read fine but are written in the form Windows prefers.
    EXPECT_EQ(inkw::cp932::toUtf16("\x87\x90\xed\x40\xee\xef"), u"\u2252\u7E8A\u2170");
    EXPECT_EQ(inkw::cp932::fromUtf16(u"\u2252\u2235\u00A5\u00E9\u00C0\u00D7\u3094"),
              "\x81\xe0\x81\xe6\\eA\x81\x7e\x83\x94");
    // glibc alone would write these; Windows has no form for them.
    EXPECT_EQ(inkw::cp932::fromUtf16(u"\u2014\u2016\u203E\u2212\u301C"), "?????");
}

TEST(Cp932, ReplacesWhatItCannotConvert) {
    // Each half of a surrogate pair is one character without a form.
    EXPECT_EQ(inkw::cp932::fromUtf16(u"a\u0101b\U0001F600c\xD800"), "a?b??c?");
    // A lead byte takes any next byte but the terminator with it.
    EXPECT_EQ(inkw::cp932::toUtf16("a\x81"), u"a\u30FB");
    EXPECT_EQ(inkw::cp932::toUtf16(std::string_view("\x81\0x", 3)), std::u16string(u"\u30FB\0x", 3));
    EXPECT_EQ(inkw::cp932::toUtf16("\x81 x"), u"\u30FBx");
    EXPECT_EQ(inkw::cp932::toUtf16("\x85\x40z"), u"\u30FBz");
}

TEST(Cp932, Utf8BothWays) {
    EXPECT_EQ(inkw::cp932::toUtf8("\x83\x5c\x95\x5c\xb1"), "\u30BD\u8868\uFF71");
    EXPECT_EQ(inkw::cp932::fromUtf8("\u30BD\u8868\uFF71\\"), "\x83\x5c\x95\x5c\xb1\\");
    EXPECT_EQ(inkw::cp932::fromUtf8("\xe3\x82"), "?");
}

TEST(Cp932, LeadBytes) {
    for (int b = 0; b < 256; ++b) {
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(inkw::cp932::isLeadByte(static_cast<unsigned char>(b)), lead) << b;
    }
}

TEST(Cp932, NamesFoldOnlyTheLettersOfSingleByteCharacters) {
    // "\x83\x41" (ア) and "\x83\x61" (ャ) differ only in a trail byte that looks like 'A' / 'a'.
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    } cases[] = {
        {"Printer", "PRINTER", "printer"},
        {"\x83\x41\x83\x61", "\x83\x41\x83\x61", "\x83\x41\x83\x61"},
        {"a\x83\x61"
         "b",
         "A\x83\x61"
         "B",
         "a\x83\x61"
         "b"},
        {"\xb1z", "\xb1Z", "\xb1z"},  // a single-byte kana is no lead byte
        {"x\x83", "X\x83", "x\x83"},  // a lone lead byte at the end stays
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(inkw::cp932::foldUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(inkw::cp932::foldLower(c.text), c.lower) << c.text;
    }
    EXPECT_TRUE(inkw::cp932::equalsNoCase("HP LaserJet", "hp laserjet"));
    EXPECT_FALSE(inkw::cp932::equalsNoCase("\x83\x41", "\x83\x61"));
    EXPECT_FALSE(inkw::cp932::equalsNoCase("ab", "abc"));
}

TEST(Cp932, ConvertsOnManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                if (inkw::cp932::fromUtf16(u"\u30BD\u8868\u2252") != "\x83\x5c\x95\x5c\x81\xe0")
                    ++failures[t];
                if (inkw::cp932::toUtf16("\x83\x5c\x95\x5c") != u"\u30BD\u8868") ++failures[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
