// Fonts and text: the faces the suite names, the height rules of CreateFontA, measured widths of
// Japanese and ASCII strings, DrawTextA's breaking, alignment, ellipsis and prefixes, and glyphs
// that really land in the pixels.
#include <gtest/gtest.h>
#include <inkw_test/text.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using inkw_test::cp932;

const std::string kPGothic = cp932("ＭＳ Ｐゴシック");
const std::string kGothic = cp932("ＭＳ ゴシック");

struct TextCanvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ oldBitmap, oldFont = nullptr;
    HFONT font = nullptr;
    TextCanvas(const std::string& face, int height, int weight = FW_NORMAL, int w = 200, int h = 100) {
        dc = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        oldBitmap = SelectObject(dc, bitmap);
        font = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face.c_str());
        oldFont = SelectObject(dc, font);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~TextCanvas() {
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteObject(font);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    SIZE extent(const std::string& s) {
        SIZE sz{-1, -1};
        GetTextExtentPoint32A(dc, s.c_str(), int(s.size()), &sz);
        return sz;
    }
    int darkPixels(const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (GetRValue(GetPixel(dc, x, y)) < 128) ++n;
        return n;
    }
};

TEST(Fonts, HeightRulesOfCreateFontA) {
    struct Case {
        int height;
        int cell;       // expected tmHeight, or -1 for "tmHeight - tmInternalLeading"
        int character;  // expected character height, or -1
    } cases[] = {
        {-12, -1, 12}, {-16, -1, 16}, {-9, -1, 9},   // negative: the character height
        {13, 13, -1},  {20, 20, -1},  {16, 16, -1},  // positive: the cell height
        {0, -1, 12},                                 // zero: the default, 12 pixels
    };
    for (const std::string& face : {kPGothic, kGothic}) {
        for (const Case& c : cases) {
            TextCanvas t(face, c.height);
            TEXTMETRICA tm{};
            ASSERT_TRUE(GetTextMetricsA(t.dc, &tm));
            if (c.cell >= 0) {
                EXPECT_EQ(tm.tmHeight, c.cell) << c.height;
            }
            if (c.character >= 0) {
                EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.character) << c.height;
            }
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
            EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
        }
    }
}

TEST(Fonts, FacesAnswerTheirNamesAndPitch) {
    struct Case {
        std::string face;
        std::string answered;
        bool fixed;
    } cases[] = {
        {kPGothic, kPGothic, false},
        {kGothic, kGothic, true},
        {"MS UI Gothic", "MS UI Gothic", false},
        {"No Such Face", kPGothic, false},
    };
    for (const Case& c : cases) {
        TextCanvas t(c.face, -12);
        char name[64] = {};
        EXPECT_GT(GetTextFaceA(t.dc, sizeof name, name), 0);
        EXPECT_EQ(std::string(name), c.answered) << inkw_test::u8(c.face);
        TEXTMETRICA tm{};
        GetTextMetricsA(t.dc, &tm);
        // The low bit set means variable pitch.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed) << inkw_test::u8(c.face);
    }
}

TEST(TextExtents, FixedGothicIsHalfAndFullWidth) {
    TextCanvas t(kGothic, -12);
    struct Case {
        std::string text;
        LONG width;
    } cases[] = {
        {"A", 6},
        {"Inkwarden 450", 78},
        {cp932("表示"), 24},
        {cp932("ｱｲｳ"), 18},  // half-width katakana
        {cp932("用紙がありません"), 96},
        {cp932("A表B"), 24},
    };
    TEXTMETRICA tm{};
    GetTextMetricsA(t.dc, &tm);
    for (const Case& c : cases) {
        SIZE s = t.extent(c.text);
        EXPECT_EQ(s.cx, c.width) << inkw_test::u8(c.text);
        EXPECT_EQ(s.cy, tm.tmHeight);
    }
    // An empty string measures nothing at all.
    SIZE e{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(t.dc, "", 0, &e));
    EXPECT_EQ(e.cx, 0);
    EXPECT_EQ(e.cy, 0);
}

TEST(TextExtents, ProportionalWidthsAreStableAcrossFontsAndContexts) {
    // The same font made twice, measured in two contexts, agrees; the widths are the ones every run
    // gives with the IPA Gothic fonts.
    const std::vector<std::string> texts = {
        "Inkwarden",    "iiii",     "WWWW", cp932("印刷できます"), cp932("用紙を補給してください。"),
        cp932("ﾌﾟﾘﾝﾀ"), "Ready 450"};
    std::vector<LONG> first, second;
    {
        TextCanvas a(kPGothic, -12);
        for (auto& s : texts) first.push_back(a.extent(s).cx);
    }
    {
        TextCanvas b(kPGothic, -12);
        for (auto& s : texts) second.push_back(b.extent(s).cx);
    }
    EXPECT_EQ(first, second);
    // Narrow and wide Latin letters differ in a proportional face.
    EXPECT_LT(first[1], first[2]);
    const std::vector<LONG> measured = {57, 12, 44, 66, 123, 29, 62};
    EXPECT_EQ(first, measured);
    // The half-width voiced and semi-voiced marks stand close to their letters in the proportional
    // face; the fixed face keeps every half-width character in a half cell.
    TextCanvas p(kPGothic, -14), g(kGothic, -14);
    for (const char* mark : {"\xDE", "\xDF"}) {
        EXPECT_LT(p.extent(mark).cx, p.extent("\xCD").cx) << mark;
        EXPECT_GT(p.extent(mark).cx, 0) << mark;
        EXPECT_EQ(g.extent(mark).cx, g.extent("\xCD").cx) << mark;
    }
    // Bold is one pixel wider per character.
    TextCanvas bold(kPGothic, -12, FW_BOLD);
    EXPECT_EQ(bold.extent(texts[3]).cx, first[3] + 6);
    // The partial fit of GetTextExtentExPointA counts bytes of whole characters.
    TextCanvas fixed(kGothic, -12);
    std::string mixed = cp932("AB表示");
    int fit = -1;
    int dx[8] = {};
    SIZE sz;
    ASSERT_TRUE(GetTextExtentExPointA(fixed.dc, mixed.c_str(), int(mixed.size()), 30, &fit, dx, &sz));
    EXPECT_EQ(fit, 4);  // "AB" and the two bytes of "表"
    EXPECT_EQ(dx[3], 24);
    EXPECT_EQ(sz.cx, 36);
}

// DrawTextA breaking with the fixed face: half-width characters are 6 pixels, full-width 12, so
// the expected lines are plain to count.
TEST(DrawText, WordBreakingAtBlanksAndBetweenDoubleByteCharacters) {
    struct Case {
        std::string text;
        int width;
        int lines;
        int widest;
    } cases[] = {
        {"abc def ghi", 48, 2, 42},                  // "abc def" | "ghi"
        {"abc def ghi", 200, 1, 66},                 // fits
        {"abc   def", 24, 2, 18},                    // blanks at the break vanish
        {cp932("あいうえおかきくけこ"), 50, 3, 48},  // 4 + 4 + 2 full-width characters
        {cp932("ab表示cd"), 30, 2, 24},              // "ab表" | "示cd"
        {"abcdefghijkl mn", 30, 2, 72},              // a word longer than the line stays whole
        {"one\ntwo\r\nthree", 200, 3, 30},           // line ends
        // A full stop never begins a line, an opening bracket never ends one: the character before
        // the stop, or the bracket, goes to the next line with it.
        {cp932("あいうえ。"), 50, 2, 36},    // "あいう" | "え。"
        {cp932("あいう「え」"), 50, 2, 36},  // "あいう" | "「え」"
        {"", 100, 0, 0},
    };
    TextCanvas t(kGothic, -12);
    TEXTMETRICA tm{};
    GetTextMetricsA(t.dc, &tm);
    for (const Case& c : cases) {
        RECT r{10, 5, 10 + c.width, 500};
        int h = DrawTextA(t.dc, c.text.c_str(), -1, &r, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        if (c.lines == 0) {
            EXPECT_EQ(r.right, 10);
            EXPECT_EQ(r.bottom, 5);
            continue;
        }
        EXPECT_EQ(h, c.lines * tm.tmHeight) << inkw_test::u8(c.text);
        EXPECT_EQ(r.bottom - r.top, c.lines * tm.tmHeight) << inkw_test::u8(c.text);
        EXPECT_EQ(r.right - r.left, c.widest) << inkw_test::u8(c.text);
        EXPECT_EQ(r.left, 10);
    }
    // Without DT_WORDBREAK nothing breaks but line ends; DT_SINGLELINE not even those.
    RECT r{0, 0, 20, 100};
    DrawTextA(t.dc, "abc def ghi", -1, &r, DT_CALCRECT);
    EXPECT_EQ(r.bottom, tm.tmHeight);
    RECT s{0, 0, 20, 100};
    DrawTextA(t.dc, "one\ntwo", -1, &s, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(s.bottom, tm.tmHeight);
}

TEST(DrawText, AlignmentVerticalCentreAndItsReturnValue) {
    TextCanvas t(kGothic, -12);
    TEXTMETRICA tm{};
    GetTextMetricsA(t.dc, &tm);
    SetBkMode(t.dc, TRANSPARENT);
    // Singles in a 100-wide box: left, centred and right, each a 12-pixel "表".
    struct Case {
        UINT format;
        int inkLeft, inkRight;  // where the glyph must fall
    } cases[] = {{DT_LEFT, 0, 12}, {DT_CENTER, 44, 56}, {DT_RIGHT, 88, 100}};
    std::string hyo = cp932("表");
    for (const Case& c : cases) {
        RECT all{0, 0, 200, 100};
        FillRect(t.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT r{0, 10, 100, 90};
        int h = DrawTextA(t.dc, hyo.c_str(), -1, &r, c.format | DT_SINGLELINE | DT_VCENTER);
        int top = 10 + (80 - tm.tmHeight) / 2;
        EXPECT_EQ(h, top + tm.tmHeight - 10);
        EXPECT_GT(t.darkPixels(RECT{c.inkLeft, top, c.inkRight, top + tm.tmHeight}), 10) << c.format;
        EXPECT_EQ(t.darkPixels(RECT{0, 0, 200, top}), 0);
        int outside = t.darkPixels(RECT{0, 0, 200, 100}) - t.darkPixels(RECT{c.inkLeft, 0, c.inkRight, 100});
        EXPECT_EQ(outside, 0) << c.format;
    }
}

TEST(DrawText, EndEllipsisAndPrefixes) {
    TextCanvas t(kGothic, -12);
    SetBkMode(t.dc, TRANSPARENT);
    // "abcdefghij" (60) into 40: "ab" + "..." is 30, "abc" + "..." 36, "abcd..." 42 is too wide.
    RECT r{0, 0, 40, 20};
    DrawTextA(t.dc, "abcdefghij", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_EQ(t.darkPixels(RECT{36, 0, 200, 20}), 0);
    EXPECT_GT(t.darkPixels(RECT{18, 0, 36, 20}), 0);  // the dots
    // "&F" underlines F and prints no ampersand; "&&" prints one.
    RECT calc{0, 0, 0, 0};
    DrawTextA(t.dc, "&File", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.right, 24);
    RECT amp{0, 0, 0, 0};
    DrawTextA(t.dc, "a&&b", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(amp.right, 18);
    RECT raw{0, 0, 0, 0};
    DrawTextA(t.dc, "&File", -1, &raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(raw.right, 30);
    // A double mnemonic "(\x1EP\x1F\xB2)" shows as "(P)": the letter underlined, the kana gone.
    RECT both{0, 0, 0, 0}, plain{0, 0, 0, 0};
    DrawTextA(t.dc, "X(\x1EP\x1F\xB2)", -1, &both, DT_CALCRECT | DT_SINGLELINE);
    DrawTextA(t.dc, "X(P)", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(both.right, plain.right);
    SetTextColor(t.dc, RGB(0, 0, 0));
    RECT at{0, 0, 100, 20};
    DrawTextA(t.dc, "(\x1EP\x1F\xB2)", -1, &at, DT_SINGLELINE);
    TEXTMETRICA tm{};
    GetTextMetricsA(t.dc, &tm);
    SIZE open{};
    GetTextExtentPoint32A(t.dc, "(", 1, &open);
    // The underline sits under the P, below the baseline.
    EXPECT_GT(t.darkPixels(RECT{open.cx, tm.tmAscent + 1, open.cx + 6, tm.tmHeight}), 0);
}

TEST(TextOut, GlyphsLandWithTheTextColourAndOpaqueBackground) {
    TextCanvas t(kPGothic, -16);
    SetTextColor(t.dc, RGB(0, 0, 0));
    SetBkColor(t.dc, RGB(255, 255, 0));
    SetBkMode(t.dc, OPAQUE);
    std::string s = cp932("印刷");
    ASSERT_TRUE(TextOutA(t.dc, 5, 5, s.c_str(), int(s.size())));
    SIZE sz = t.extent(s);
    EXPECT_EQ(sz.cx, 32);
    // The cell is yellow where no glyph is; outside the cell nothing changed.
    EXPECT_EQ(GetPixel(t.dc, 5, 5), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(t.dc, 4, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(t.dc, 5 + sz.cx, 5), RGB(255, 255, 255));
    EXPECT_GT(t.darkPixels(RECT{5, 5, 5 + sz.cx, 5 + sz.cy}), 30);
    // Baseline alignment puts the cell above the point.
    TEXTMETRICA tm{};
    GetTextMetricsA(t.dc, &tm);
    SetBkMode(t.dc, TRANSPARENT);
    SetTextAlign(t.dc, TA_BASELINE);
    TextOutA(t.dc, 100, 60, s.c_str(), int(s.size()));
    EXPECT_EQ(t.darkPixels(RECT{100, 60 + tm.tmDescent + 1, 140, 100}), 0);
    EXPECT_GT(t.darkPixels(RECT{100, 60 - tm.tmAscent, 140, 60}), 30);
}

}  // namespace
