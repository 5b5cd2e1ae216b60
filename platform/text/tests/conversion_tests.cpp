// MultiByteToWideChar, WideCharToMultiByte and the code-page queries, with the size and error
// rules callers build their buffers on.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::u16string toWide(UINT cp, DWORD flags, const char* s, int length) {
    WCHAR buffer[64];
    int n = MultiByteToWideChar(cp, flags, s, length, buffer, 64);
    return std::u16string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

TEST(CodePage, SystemCodePageIs932) {
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(GetOEMCP(), 932u);
    EXPECT_TRUE(IsDBCSLeadByte(0x81));
    EXPECT_TRUE(IsDBCSLeadByte(0xFC));
    EXPECT_FALSE(IsDBCSLeadByte(0xA0));
    EXPECT_FALSE(IsDBCSLeadByte(0xB1));  // half-width katakana
    EXPECT_FALSE(IsDBCSLeadByte(0x5C));
    EXPECT_TRUE(IsDBCSLeadByteEx(CP_ACP, 0xE0));
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x9F));
    EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xE3));
    SetLastError(0);
    EXPECT_FALSE(IsDBCSLeadByteEx(12345, 0x81));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(MultiByteToWideChar, ConvertsEveryCodePageName) {
    for (UINT cp : {static_cast<UINT>(CP_ACP), static_cast<UINT>(CP_OEMCP), 932u}) {
        EXPECT_EQ(toWide(cp, 0, "a\x83\x5c\xb1\x95\x5c", 6), u"a\u30BD\uFF71\u8868") << cp;
    }
    EXPECT_EQ(toWide(CP_UTF8, 0, "a\xe3\x82\xbd", 4), u"a\u30BD");
}

TEST(MultiByteToWideChar, SizesAndTerminator) {
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0,
                                  "\x83\x5c"
                                  "ab",
                                  -1, nullptr, 0),
              4);  // with terminator
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0,
                                  "\x83\x5c"
                                  "ab",
                                  4, nullptr, 0),
              3);
    WCHAR buffer[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0,
                                  "\x83\x5c"
                                  "ab",
                                  -1, buffer, 8),
              4);
    EXPECT_EQ(std::u16string(buffer), u"\u30BDab");
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0,
                                  "\x83\x5c"
                                  "ab",
                                  -1, buffer, 3),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(MultiByteToWideChar, InvalidInput) {
    // Undecodable sequences become U+30FB, or fail the call under MB_ERR_INVALID_CHARS.
    const struct {
        const char* bytes;
        std::u16string_view wide;
    } cases[] = {
        {"a\x81", u"a\u30FB"},
        {"\x85\x40z", u"\u30FBz"},
        {"\x81\x39", u"\u30FB"},
        {"\x80\xa0\xfd", u"\u0080\uF8F0\uF8F1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWide(932, 0, c.bytes, -1), std::u16string(c.wide) + u'\0') << c.bytes;
        if (c.wide.find(u'\u30FB') != std::u16string_view::npos) {
            SetLastError(0);
            EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, c.bytes, -1, nullptr, 0), 0) << c.bytes;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
        }
    }
    EXPECT_EQ(toWide(CP_UTF8, 0,
                     "a\xe3\x82"
                     "b\xff",
                     5),
              u"a\uFFFDb\uFFFD");
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS,
                                  "a\xe3\x82"
                                  "b",
                                  -1, nullptr, 0),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(MultiByteToWideChar, RefusesBadArguments) {
    WCHAR buffer[4];
    const struct {
        UINT cp;
        DWORD flags;
        const char* s;
        int length;
        int out;
        DWORD error;
    } cases[] = {
        {932, 0, "ab", 0, 4, ERROR_INVALID_PARAMETER},
        {932, 0, nullptr, 2, 4, ERROR_INVALID_PARAMETER},
        {932, 0, "ab", -1, -1, ERROR_INVALID_PARAMETER},
        {12345, 0, "ab", -1, 4, ERROR_INVALID_PARAMETER},
        {932, 0x100, "ab", -1, 4, ERROR_INVALID_FLAGS},
        {CP_UTF8, MB_PRECOMPOSED, "ab", -1, 4, ERROR_INVALID_FLAGS},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(c.cp, c.flags, c.s, c.length, buffer, c.out), 0);
        EXPECT_EQ(GetLastError(), c.error) << c.cp << " " << c.flags << " " << c.length;
    }
}

TEST(WideCharToMultiByte, DefaultCharacterAndBestFit) {
    const WCHAR text[] = u"a\u00E9\U0001F600\u301C\u30BD";
    char buffer[32];
    BOOL used = 7;
    int n = WideCharToMultiByte(932, 0, text, -1, buffer, sizeof buffer, nullptr, &used);
    EXPECT_EQ(std::string(buffer, n), std::string("ae???\x83\x5c", 8));
    EXPECT_TRUE(used);
    n = WideCharToMultiByte(932, 0, text, -1, buffer, sizeof buffer, "\x81\x48", &used);  // "？"
    EXPECT_EQ(std::string(buffer, n), std::string("ae\x81\x48\x81\x48\x81\x48\x83\x5c", 11));
    n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, text, -1, buffer, sizeof buffer, "*", &used);
    EXPECT_EQ(std::string(buffer, n), std::string("a****\x83\x5c", 8));
    used = 7;
    WideCharToMultiByte(CP_ACP, 0, u"abc", -1, buffer, sizeof buffer, nullptr, &used);
    EXPECT_FALSE(used);
}

TEST(WideCharToMultiByte, SizesNeverSplitACharacter) {
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u30BDab", -1, nullptr, 0, nullptr, nullptr), 5);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u30BDab", 3, nullptr, 0, nullptr, nullptr), 4);
    char buffer[8];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u30BDb", -1, buffer, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u30BD", -1, buffer, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(buffer), "\u30BD");
}

TEST(WideCharToMultiByte, Utf8Rules) {
    char buffer[16];
    const WCHAR lone[] = {'a', 0xD800, 'b', 0};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, buffer, 16, nullptr, nullptr), 6);
    EXPECT_EQ(std::string(buffer),
              "a\xef\xbf\xbd"
              "b");
    const struct {
        DWORD flags;
        LPCSTR def;
        LPBOOL used;
        DWORD error;
    } cases[] = {
        {WC_ERR_INVALID_CHARS, nullptr, nullptr, ERROR_NO_UNICODE_TRANSLATION},
        {0, "?", nullptr, ERROR_INVALID_PARAMETER},
        {WC_NO_BEST_FIT_CHARS, nullptr, nullptr, ERROR_INVALID_FLAGS},
    };
    BOOL used;
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(WideCharToMultiByte(CP_UTF8, c.flags, lone, -1, buffer, 16, c.def, c.used), 0);
        EXPECT_EQ(GetLastError(), c.error) << c.flags;
    }
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", -1, buffer, 16, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(932, WC_ERR_INVALID_CHARS, u"a", -1, buffer, 16, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"a", 0, buffer, 16, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
