// The CP932 string functions: stepping, copying, comparing and case. Fixtures hold the characters
// that catch byte-wise code: "ソ" (0x83 0x5C) and "表" (0x95 0x5C) end in a backslash byte, and
// half-width katakana (0xA1-0xDF) are single bytes above 0x7F.
#include <gtest/gtest.h>
#include <inkw_test/text.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

const char kMixed[] =
    "a\x83\x5c\xb1\x95\x5c"
    "b";  // a ソ ｱ 表 b

TEST(CharNextPrev, StepOverWholeCharacters) {
    std::vector<long> forward;
    for (const char* p = kMixed; *p; p = CharNextA(p)) forward.push_back(p - kMixed);
    EXPECT_EQ(forward, (std::vector<long>{0, 1, 3, 4, 6}));
    const char* end = kMixed + 7;
    EXPECT_EQ(CharNextA(end), end);  // never past the terminator
    std::vector<long> backward;
    for (const char* p = end; p > kMixed;) {
        p = CharPrevA(kMixed, p);
        backward.push_back(p - kMixed);
    }
    EXPECT_EQ(backward, (std::vector<long>{6, 4, 3, 1, 0}));
    EXPECT_EQ(CharPrevA(kMixed, kMixed), kMixed);
    // 0x83 0x83 0x83 0x5C is "ャソ": the character before the end starts at 2, not at 3.
    const char ambiguous[] = "\x83\x83\x83\x5c";
    EXPECT_EQ(CharPrevA(ambiguous, ambiguous + 4), ambiguous + 2);
    const char loneLead[] = "a\x81";
    EXPECT_EQ(CharNextA(loneLead + 1), loneLead + 2);
}

TEST(Lstrcpyn, NeverSplitsADoubleByteCharacter) {
    const char* source =
        "ab\x83\x5c"
        "cd";
    const struct {
        int n;
        const char* expected;
    } cases[] = {
        {1, ""},
        {2, "a"},
        {3, "ab"},
        {4, "ab"},
        {5, "ab\x83\x5c"},
        {6,
         "ab\x83\x5c"
         "c"},
        {7,
         "ab\x83\x5c"
         "cd"},
        {50,
         "ab\x83\x5c"
         "cd"},
    };
    for (const auto& c : cases) {
        char buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(lstrcpynA(buffer, source, c.n), buffer);
        EXPECT_STREQ(buffer, c.expected) << c.n;
    }
    char untouched[4] = "xyz";
    lstrcpynA(untouched, source, 0);
    EXPECT_STREQ(untouched, "xyz");
}

TEST(Lstr, LengthCopyAndConcatenate) {
    EXPECT_EQ(lstrlenA(kMixed), 7);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    char buffer[32];
    EXPECT_EQ(lstrcpyA(buffer, "ab\x83"), buffer);
    // The trail byte arrives with the second string and completes the character.
    EXPECT_EQ(lstrcatA(buffer,
                       "\x5c"
                       "c"),
              buffer);
    EXPECT_STREQ(buffer,
                 "ab\x83\x5c"
                 "c");
}

TEST(Lstrcmp, FollowsTheWordSort) {
    // Expected signs, from what Windows answers.
    const struct {
        const char* a;
        const char* b;
        int cmp;
        int cmpi;
    } cases[] = {
        {"abc", "ABC", -1, 0},
        {"Printer 1", "printer 1", 1, 0},
        {"ABC", "abd", -1, -1},
        {"file10", "File9", -1, -1},
        {"a2", "a10", 1, 1},
        {"abc", "ab", 1, 1},
        {"", "a", -1, -1},
        {"", "", 0, 0},
        {"a_b", "ab", -1, -1},
        {"a b", "ab", -1, -1},
        {"[", "a", -1, -1},
        {"\\", "a", -1, -1},
        {"9", "a", -1, -1},
        {"co-op", "coop", 1, 1},  // the hyphen only breaks ties
        {"co-op", "cop", -1, -1},
        {"a-b", "a'b", 1, 1},
        {"\x83\x5c", "\x83\x5d", -1, -1},  // ソ < ゾ
        {"\x83\x5c", "a", 1, 1},           // kana after Latin letters
        {"\x88\x9f", "\x83\x41", 1, 1},    // kanji after kana
        {"\x95\x5c", "\x88\x9f", 1, 1},    // 表 after 亜
        {"\xb1", "\x83\x41", -1, -1},      // ｱ before ア
        {"\x83\x41", "\x82\xa0", -1, -1},  // ア before あ
        {"\xb1\xb2", "\x83\x41\x83\x43", -1, -1},
        {"\x83\x41", "\x83\x43", -1, -1},  // ア < イ
        {"\x82\x60", "A", 1, 1},           // Ａ after A
        {"\x82\x81", "\x82\x60", -1, 0},   // ａ and Ａ differ only in case
        {"\x83\xbf", "\x83\x9f", -1, 0},   // α and Α
        {"\x84\x91", "\x84\x60", -1, 0},   // я and Я
        {"\xfa\x40", "\x87\x54", -1, 0},   // ⅰ and Ⅰ
        {"\x83\xbf"
         "b",
         "\x83\x9f"
         "a",
         1, 1},
        {"\x81\x40", "a", -1, -1},  // the full-width space sorts as a space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lstrcmpA(c.a, c.b), c.cmp) << c.a << " / " << c.b;
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.cmpi) << c.a << " / " << c.b;
        EXPECT_EQ(lstrcmpA(c.b, c.a), -c.cmp) << c.b << " / " << c.a;
    }
    EXPECT_EQ(lstrcmpA(nullptr, "a"), -1);
    EXPECT_EQ(lstrcmpA("a", nullptr), 1);
    EXPECT_EQ(lstrcmpiA(nullptr, nullptr), 0);
}

TEST(Lstrcmp, OrdersAsciiAsWindows) {
    // Single printable characters in the order Windows sorts them; lstrcmpiA makes each letter
    // pair equal.
    const std::string order =
        "'- !\"#$%&()*,./:;?@[]^_`{|}~\\+<=>0123456789aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ";
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const char a[2] = {order[i], 0}, b[2] = {order[i + 1], 0};
        EXPECT_EQ(lstrcmpA(a, b), -1) << a << " / " << b;
        const bool samePair =
            (order[i] | 0x20) == (order[i + 1] | 0x20) && isalpha(static_cast<unsigned char>(order[i]));
        EXPECT_EQ(lstrcmpiA(a, b), samePair ? 0 : -1) << a << " / " << b;
    }
}

TEST(Lstrcmp, OrdersJapaneseAsWindows) {
    // A list in the order Windows sorts it: punctuation before digits and letters, kana by
    // reading (small, plain, voiced; katakana before hiragana; "ー" repeats the vowel), kanji by
    // reading.
    const char* const sorted[] = {
        "、",       "。",       "「",      "・",         "１",   "ａ",   "Ａ",   "ab",   "aB",     "Ab",
        "AB",       "printer",  "Printer", "アア",       "ぁい", "あい", "かあ", "カー", "かー",   "かき",
        "ガキ",     "がき",     "ｶﾞｷ",     "ｶｸ",         "カク", "かく", "きく", "ぎく", "こうし", "ごうし",
        "ソ",       "そ",       "ゾ",      "ぞ",         "っき", "つき", "はは", "はば", "ばば",   "ぱぱ",
        "プリンタ", "ぷりんた", "ﾌﾟﾘﾝﾀ",   "プリンター", "ゃま", "やま", "亜",   "一",   "表",     "ー",
    };
    for (size_t i = 0; i + 1 < std::size(sorted); ++i) {
        const std::string a = inkw_test::cp932(sorted[i]), b = inkw_test::cp932(sorted[i + 1]);
        EXPECT_EQ(lstrcmpA(a.c_str(), b.c_str()), -1) << sorted[i] << " / " << sorted[i + 1];
        EXPECT_EQ(lstrcmpA(b.c_str(), a.c_str()), 1) << sorted[i + 1] << " / " << sorted[i];
    }
    // Japanese punctuation among the ASCII symbols, numbers among the digits; sound marks on their
    // own are passed over like the hyphen.
    const char* const symbols[] = {
        " ",  "!",  "$",  "＄", ",", "、", ".",  "｡", "。", "/", "\\",
        "￥", "「", "」", "+",  ">", "0",  "〇", "①", "ⅰ",  "Ⅰ", "a",
    };
    for (size_t i = 0; i + 1 < std::size(symbols); ++i) {
        const std::string a = inkw_test::cp932(symbols[i]), b = inkw_test::cp932(symbols[i + 1]);
        EXPECT_EQ(lstrcmpA(a.c_str(), b.c_str()), -1) << symbols[i] << " / " << symbols[i + 1];
    }
    EXPECT_EQ(lstrcmpA(inkw_test::cp932("が゛ン").c_str(), inkw_test::cp932("がB").c_str()), 1);
    EXPECT_EQ(lstrcmpA(inkw_test::cp932("ﾞつ").c_str(), inkw_test::cp932("１'").c_str()), 1);
    EXPECT_EQ(lstrcmpA(inkw_test::cp932("a゛b").c_str(), "ab"), 1);
    EXPECT_EQ(lstrcmpA(inkw_test::cp932("a゛b").c_str(), "ac"), -1);

    // The prolonged sound mark takes the vowel of the kana before it, in every row.
    const char* const prolonged[][2] = {
        {"さあ", "サー"}, {"たあ", "ター"}, {"ちい", "チー"}, {"とお", "トー"}, {"ねえ", "ネー"},
        {"ほお", "ホー"}, {"ゆう", "ユー"}, {"るう", "ルー"}, {"わあ", "ワー"},
    };
    for (const auto& p : prolonged) {
        const std::string vowel = inkw_test::cp932(p[0]), mark = inkw_test::cp932(p[1]);
        const std::string after = inkw_test::cp932(std::string(p[0]) + "ん");
        EXPECT_EQ(lstrcmpA(vowel.c_str(), mark.c_str()), -1) << p[0] << " / " << p[1];
        EXPECT_EQ(lstrcmpA(mark.c_str(), after.c_str()), -1) << p[1] << " / " << p[0] << "ん";
    }
}

TEST(CharUpperLower, ChangeLettersAndNeverTrailBytes) {
    // a b ソ z ａ α а ｱ 表 q ~
    char text[] =
        "ab\x83\x5c"
        "z\x82\x81\x83\xbf\x84\x70\xb1\x95\x5c"
        "q~";
    EXPECT_EQ(CharUpperA(text), text);
    EXPECT_STREQ(text,
                 "AB\x83\x5c"
                 "Z\x82\x60\x83\x9f\x84\x40\xb1\x95\x5c"
                 "Q~");
    EXPECT_EQ(CharLowerA(text), text);
    EXPECT_STREQ(text,
                 "ab\x83\x5c"
                 "z\x82\x81\x83\xbf\x84\x70\xb1\x95\x5c"
                 "q~");
    // Cyrillic on both sides of the gap at 0x847F: Е (0x8445) and Ш (0x8459).
    char cyrillic[] = "\x84\x75\x84\x8a";
    CharUpperA(cyrillic);
    EXPECT_STREQ(cyrillic, "\x84\x45\x84\x59");
    // Roman numerals: ⅰ (0xFA40, and its NEC-selected copy 0xEEEF) and Ⅹ (0x875D, and 0xFA53).
    char roman[] = "\xfa\x40\xee\xef\x87\x5d\xfa\x53";
    CharUpperA(roman);
    EXPECT_STREQ(roman, "\x87\x54\x87\x54\x87\x5d\xfa\x53");
    CharLowerA(roman);
    EXPECT_STREQ(roman, "\xfa\x40\xfa\x40\xfa\x49\xfa\x49");
    // "表" ends in 0x5C and "ソ" in 0x5C; "ﾂ" (0xC2) must not become anything else either.
    char trails[] = "\x95\x5c\x83\x5c\xc2\x82\x79";
    CharLowerA(trails);
    EXPECT_STREQ(trails, "\x95\x5c\x83\x5c\xc2\x82\x9a");
}

TEST(CharUpperLower, SingleCharacterForm) {
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharUpperA(MAKEINTRESOURCEA('a'))), static_cast<ULONG_PTR>('A'));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharLowerA(MAKEINTRESOURCEA('Q'))), static_cast<ULONG_PTR>('q'));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharUpperA(MAKEINTRESOURCEA(0xB1))), 0xB1u);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharUpperA(MAKEINTRESOURCEA(0x83))), 0x83u);
}

TEST(CharUpperBuff, StopsBeforeACharacterCutByTheLength) {
    char text[] =
        "abc\x82\x81"
        "def";
    EXPECT_EQ(CharUpperBuffA(text, 4), 4u);
    EXPECT_STREQ(text,
                 "ABC\x82\x81"
                 "def");
    EXPECT_EQ(CharUpperBuffA(text, 6), 6u);
    EXPECT_STREQ(text,
                 "ABC\x82\x60"
                 "Def");
}

TEST(IsCharAlpha, LettersAndHalfWidthKatakana) {
    std::string alpha, alnum, upper, lower;
    for (int b = 1; b < 256; ++b) {
        const CHAR c = static_cast<CHAR>(b);
        if (IsCharAlphaA(c)) alpha.push_back(c);
        if (IsCharAlphaNumericA(c) && !IsCharAlphaA(c)) alnum.push_back(c);
        if (IsCharUpperA(c)) upper.push_back(c);
        if (IsCharLowerA(c)) lower.push_back(c);
    }
    std::string expectedAlpha = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int b = 0xA6; b <= 0xDF; ++b) expectedAlpha.push_back(static_cast<char>(b));
    EXPECT_EQ(alpha, expectedAlpha);
    EXPECT_EQ(alnum, "0123456789");
    EXPECT_EQ(upper, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(lower, "abcdefghijklmnopqrstuvwxyz");
}

}  // namespace
