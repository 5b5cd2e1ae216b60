// wsprintfA formats, as Windows prints them, and the 1024-byte output limit.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

template <typename... Args>
std::string format(const char* f, Args... args) {
    char buffer[2048];
    std::fill(std::begin(buffer), std::end(buffer), '\x55');
    int n = wsprintfA(buffer, f, args...);
    EXPECT_EQ(n, lstrlenA(buffer)) << f;
    return std::string(buffer);
}

TEST(Wsprintf, Integers) {
    EXPECT_EQ(format("%d|%i|%u", -5, 42, static_cast<unsigned>(-1)), "-5|42|4294967295");
    EXPECT_EQ(format("%ld|%lu|%lx", static_cast<LONG>(-7), static_cast<DWORD>(4000000000u),
                     static_cast<DWORD>(0xdeadbeef)),
              "-7|4000000000|deadbeef");
    EXPECT_EQ(format("%x|%X|%#x|%#X|%08x", 255, 255, 255, 255, 0xabc), "ff|FF|0xff|0XFF|00000abc");
    EXPECT_EQ(format("%02d|%2d|%-4d|%04d|%-04d", 5, 5, 5, -5, 5), "05| 5|5   |-005|5   ");
    EXPECT_EQ(format("%.3d|%.0d|%5.3d|%x|%10.4x|%-10X|", 7, 0, 7, 0, 0xab, 0xcd),
              "007|0|  007|0|      00ab|CD        |");
    EXPECT_EQ(format("%d", static_cast<int>(0x80000000)), "-2147483648");
    // The minus sign counts towards the precision.
    EXPECT_EQ(format("%.8ld|%5.3d|%.4i", static_cast<LONG>(-42), -42, -42), "-0000042|  -42|-042");
    EXPECT_EQ(
        format("%I64d|%I64u", static_cast<LONGLONG>(-5000000000LL), static_cast<ULONGLONG>(5000000000ULL)),
        "-5000000000|5000000000");
    EXPECT_EQ(format("%ld%%", static_cast<LONG>(50)), "50%");
}

TEST(Wsprintf, StringsAndCharacters) {
    EXPECT_EQ(format("%5s|%-5s|%.2s|%5.1s|%s", "ab", "ab", "abcdef", "xyz", "\x83\x5c\x95\x5c"),
              "   ab|ab   |ab|    x|\x83\x5c\x95\x5c");
    // The precision counts bytes but never ends inside a character.
    EXPECT_EQ(format("%.1s|%.3s|%.2s",
                     "\x83\x5c"
                     "ab",
                     "a\x83\x5c"
                     "b",
                     "a\x83\x5c"),
              "|a\x83\x5c|a");
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(format("%.0s|%3.0s", "abc", "x"), "abc|  x");  // a precision of 0 is none
    EXPECT_EQ(format("%c|%c|%3c|%-3c|", 'A', 0x8341, 'x', 'y'), "A|A|  x|y  |");
    EXPECT_EQ(format("%ls|%S|%C|%hs|%hc", u"w\u30BD", u"\u8868", 0x30BD, "n", 'h'),
              "w\x83\x5c|\x95\x5c|\x83\x5c|n|h");
}

TEST(Wsprintf, WhatItDoesNotKnowStaysText) {
    EXPECT_EQ(format("%f|%e|%*d|%+d|%o|", 1, 2, 3, 4, 5), "f|e|*d|+d|o|");
    EXPECT_EQ(format("%0-8d|%lld|%q", 12, 1, 2), "-8d|ld|q");
    EXPECT_EQ(format("100%"), "100");
}

TEST(Wsprintf, OutputStopsAt1023Bytes) {
    const std::string big(1400, 'x');
    std::string out = format("%s", big.c_str());
    EXPECT_EQ(out, std::string(1023, 'x'));
    EXPECT_EQ(format("%2000d", 5).size(), 1023u);
    // A double-byte character that would straddle the limit is left out whole.
    out = format(
        "%s\x83\x5c"
        "z",
        std::string(1021, 'x').c_str());
    EXPECT_EQ(out, std::string(1021, 'x') + "\x83\x5c");
    out = format(
        "%s\x83\x5c"
        "z",
        std::string(1022, 'x').c_str());
    EXPECT_EQ(out, std::string(1022, 'x'));
}

TEST(Wsprintf, VaListForm) {
    auto call = [](char* out, const char* f, ...) {
        va_list args;
        va_start(args, f);
        int n = wvsprintfA(out, f, args);
        va_end(args);
        return n;
    };
    char buffer[64];
    EXPECT_EQ(call(buffer, "%s=%u", "\x95\x5c", 3u), 4);
    EXPECT_STREQ(buffer, "\x95\x5c=3");
}

}  // namespace
