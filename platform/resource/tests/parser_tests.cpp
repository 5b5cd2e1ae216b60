// The parsers of inkw/resources.h over the resources compiled into this test program, and over
// damaged copies of them: a damaged resource is refused, never read past.
#include <gtest/gtest.h>
#include <windows.h>

#include <resource/modules.h>
#include <resource/resources.h>

#include <functional>
#include <vector>

#include "resource.h"

namespace {

using namespace inkw::res;

Bytes compiled(WORD type, WORD name) {
    auto data = load(nullptr, Id::of(type), Id::of(name));
    EXPECT_TRUE(data.ok()) << "resource " << type << "/" << name << ": error " << data.error();
    return data.value_or({});
}

TEST(ReadResFile, ListsEveryCompiledResource) {
    auto blob = inkw::modules::resources(inkw::modules::program());
    auto entries = readResFile({blob.data, blob.size});
    ASSERT_TRUE(entries.ok());
    int strings = 0, named = 0, english = 0;
    for (const Entry& e : *entries) {
        if (e.type == Id::of(kString)) ++strings;
        if (e.name == Id::of(u"NAMEDDATA")) ++named;
        if (e.language == 0x0409) ++english;
        EXPECT_FALSE(e.type == Id::of(0)) << "the format marker is not a resource";
    }
    EXPECT_EQ(strings, 2);  // blocks 1 (numbers 0-15) and 63 (1000)
    EXPECT_EQ(named, 1);
    EXPECT_EQ(english, 1);
}

TEST(ParseMenu, ReadsAMenuTemplateWithItsFlagsAndMnemonicCharacters) {
    auto menu = parseMenu(compiled(kMenu, IDM_MAIN));
    ASSERT_TRUE(menu.ok());
    EXPECT_FALSE(menu->extended);
    ASSERT_EQ(menu->items.size(), 2u);
    const MenuItem& file = menu->items[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.textA, "\x83\x74\x83\x40\x83\x43\x83\x8B\x28\x26\x46\x29");
    ASSERT_EQ(file.children.size(), 4u);
    EXPECT_EQ(file.children[0].id, static_cast<UINT>(IDM_OPEN));
    EXPECT_EQ(file.children[0].textA,
              "\x8A\x4A\x82\xAD\x1E\x28\x26\x4F\x29\x2E\x2E\x2E\x09\x43\x74\x72\x6C\x2B\x4F");
    EXPECT_EQ(file.children[1].type, static_cast<DWORD>(kMenuSeparator));
    EXPECT_EQ(file.children[2].textA, "\x88\xF3\x8D\xFC\x1F\x28\x26\x50\x29");
    EXPECT_EQ(file.children[2].state, static_cast<DWORD>(kMenuGrayed));
    EXPECT_EQ(file.children[3].state, static_cast<DWORD>(kMenuChecked));
    EXPECT_TRUE(file.children[3].flags & kMenuEnd);
    const MenuItem& view = menu->items[1];
    ASSERT_EQ(view.children.size(), 1u);
    const MenuItem& size = view.children[0];
    EXPECT_EQ(size.textA, "\xBB\xB2\xBD\xDE");
    ASSERT_EQ(size.children.size(), 2u);
    EXPECT_EQ(size.children[1].id, static_cast<UINT>(IDM_VIEW_SMALL));
    EXPECT_EQ(size.children[1].type, static_cast<DWORD>(kMenuBarBreak));
}

TEST(ParseMenu, ReadsAnExtendedMenuWithTypesStatesAndHelpNumbers) {
    auto menu = parseMenu(compiled(kMenu, IDM_MAINEX));
    ASSERT_TRUE(menu.ok());
    EXPECT_TRUE(menu->extended);
    ASSERT_EQ(menu->items.size(), 2u);
    const MenuItem& file = menu->items[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.helpId, 77u);
    EXPECT_EQ(file.textA, "\x83\x74\x83\x40\x83\x43\x83\x8B\x1E\x1F\x28\x26\x46\x29");
    ASSERT_EQ(file.children.size(), 3u);
    EXPECT_EQ(file.children[0].textA, "\x8A\x4A\x82\xAD\x1F\x28\x26\x4F\x29");
    EXPECT_EQ(file.children[0].type, 0x200u);  // MFT_RADIOCHECK
    EXPECT_EQ(file.children[0].state, 0x8u);   // MFS_CHECKED
    EXPECT_EQ(file.children[1].type, 0x800u);  // MFT_SEPARATOR
    EXPECT_EQ(file.children[2].state, 0x3u);   // MFS_GRAYED
    const MenuItem& help = menu->items[1];
    EXPECT_EQ(help.id, static_cast<UINT>(IDM_HELP_POPUP));
    ASSERT_EQ(help.children.size(), 1u);
    EXPECT_EQ(help.children[0].textA, "\x83\x5C\x95\x5C");
    EXPECT_EQ(help.children[0].id, static_cast<UINT>(IDM_EXIT));
}

TEST(ParseDialog, ReadsADialogTemplateWithFontAndControls) {
    auto dialog = parseDialog(compiled(kDialog, IDD_PLAIN));
    ASSERT_TRUE(dialog.ok());
    EXPECT_FALSE(dialog->extended);
    EXPECT_EQ(dialog->style, 0x80C800C0u);
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->y, 20);
    EXPECT_EQ(dialog->cx, 180);
    EXPECT_EQ(dialog->cy, 90);
    EXPECT_TRUE(dialog->menu.isNone());
    EXPECT_EQ(dialog->titleA, "\x95\x5C\x8E\xA6\x82\xCC\x90\xDD\x92\xE8");
    EXPECT_TRUE(dialog->hasFont);
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->typefaceA, "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
    ASSERT_EQ(dialog->controls.size(), 5u);
    const auto& c = dialog->controls;
    EXPECT_EQ(c[0].windowClass, Id::of(0x0082));
    EXPECT_EQ(controlClassName(c[0].windowClass.number), "Static");
    EXPECT_EQ(c[0].titleA, "\x96\xBC\x91\x4F\x28\x26\x4E\x29\x3A");
    EXPECT_EQ(c[0].id, static_cast<DWORD>(IDC_LABEL));
    EXPECT_EQ(c[1].windowClass, Id::of(0x0081));
    EXPECT_EQ(c[2].windowClass, Id::of(u"SysListView32"));
    EXPECT_EQ(c[2].exStyle, 0x0200u);
    EXPECT_EQ(c[2].cx, 163);
    // An icon control names its picture by number.
    EXPECT_EQ(c[3].title, Id::of(IDI_TEST));
    EXPECT_EQ(c[4].windowClass, Id::of(0x0080));
    EXPECT_EQ(c[4].id, 1u);
}

TEST(ParseDialog, ReadsAnExtendedDialogWithHelpNumbersAndFontWeight) {
    auto dialog = parseDialog(compiled(kDialog, IDD_EXTENDED));
    ASSERT_TRUE(dialog.ok());
    EXPECT_TRUE(dialog->extended);
    EXPECT_EQ(dialog->exStyle, 0x400u);
    EXPECT_EQ(dialog->menu, Id::of(IDM_MAIN));
    EXPECT_EQ(dialog->titleA, "\x83\x5C\x95\x5C");
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->weight, 700);
    EXPECT_TRUE(dialog->italic);
    EXPECT_EQ(dialog->charset, 128);
    ASSERT_EQ(dialog->controls.size(), 3u);
    const auto& c = dialog->controls;
    EXPECT_EQ(c[0].titleA, "\xB6\xC5\x95\x5C\x8E\xA6");
    EXPECT_EQ(c[0].exStyle, 0x4u);
    EXPECT_EQ(c[0].helpId, 4711u);
    EXPECT_EQ(c[1].windowClass, Id::of(u"Button"));
    EXPECT_EQ(c[1].titleA, "\x96\xBC\x91\x4F");
    EXPECT_EQ(c[2].id, 2u);
}

// Templates built by hand, for what the resource compiler cannot write: creation data, whose size
// word counts itself in a DLGTEMPLATE but not in a DLGTEMPLATEEX.
struct TemplateWriter {
    std::vector<BYTE> bytes;
    void word(WORD w) {
        bytes.push_back(static_cast<BYTE>(w));
        bytes.push_back(static_cast<BYTE>(w >> 8));
    }
    void dword(DWORD d) {
        word(static_cast<WORD>(d));
        word(static_cast<WORD>(d >> 16));
    }
    void align() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
};

TEST(ParseDialog, ReadsCreationDataByEachTemplatesRule) {
    TemplateWriter plain;
    plain.dword(0x80000000);  // style, no font
    plain.dword(0);
    plain.word(1);
    for (int i = 0; i < 4; ++i) plain.word(0);
    plain.word(0), plain.word(0), plain.word(u'T'), plain.word(0);  // menu, class, title
    plain.align();
    plain.dword(0x50000000), plain.dword(0);
    for (int i = 0; i < 4; ++i) plain.word(0);
    plain.word(7);
    plain.word(0xFFFF), plain.word(0x0080), plain.word(0);  // button, no title
    plain.word(6), plain.word(0xBEEF), plain.word(0xCAFE);  // size word included
    auto d = parseDialog(Bytes(plain.bytes));
    ASSERT_TRUE(d.ok());
    ASSERT_EQ(d->controls.size(), 1u);
    EXPECT_EQ(d->title, u"T");
    EXPECT_EQ(d->controls[0].creationData, (std::vector<BYTE>{0xEF, 0xBE, 0xFE, 0xCA}));

    TemplateWriter ex;
    ex.word(1), ex.word(0xFFFF), ex.dword(0), ex.dword(0), ex.dword(0x80000000);
    ex.word(1);
    for (int i = 0; i < 4; ++i) ex.word(0);
    ex.word(0), ex.word(0), ex.word(0);
    ex.align();
    ex.dword(0), ex.dword(0), ex.dword(0x50000000);
    for (int i = 0; i < 4; ++i) ex.word(0);
    ex.dword(8);
    ex.word(0xFFFF), ex.word(0x0081), ex.word(0);
    ex.word(4), ex.word(0x0201), ex.word(0x0403);  // size word not included
    auto e = parseDialog(Bytes(ex.bytes));
    ASSERT_TRUE(e.ok());
    ASSERT_EQ(e->controls.size(), 1u);
    EXPECT_EQ(e->controls[0].id, 8u);
    EXPECT_EQ(e->controls[0].creationData, (std::vector<BYTE>{1, 2, 3, 4}));
}

TEST(ParseAccelerators, ReadsTheWholeTable) {
    auto table = parseAccelerators(compiled(kAccelerator, IDA_MAIN));
    ASSERT_TRUE(table.ok());
    std::vector<Accelerator> expected = {
        {0, 0x0F, IDM_OPEN},
        {kAccelVirtKey, 0x74, IDM_PRINT},
        {kAccelVirtKey | kAccelControl | kAccelShift, 'P', IDM_PRINT},
        {kAccelVirtKey | kAccelAlt | kAccelNoInvert, 'X', IDM_EXIT},
        {0, 'a', IDM_OPEN},
    };
    EXPECT_EQ(*table, expected);
}

TEST(ParseDib, ReadsTheBitmapAndItsPixels) {
    auto dib = parseDib(compiled(kBitmap, IDB_TEST));
    ASSERT_TRUE(dib.ok());
    EXPECT_EQ(dib->width, 5);
    EXPECT_EQ(dib->height, 3);
    EXPECT_EQ(dib->bitCount, 4);
    EXPECT_EQ(dib->colors.size(), 16u);
    EXPECT_EQ(dib->stride, 4u);
    struct Case {
        LONG x, y;
        BYTE r, g, b;
    } cases[] = {{0, 0, 0, 0, 255}, {1, 0, 0, 255, 0},     {2, 0, 255, 0, 0}, {3, 0, 255, 255, 255},
                 {4, 0, 0, 0, 0},   {4, 1, 255, 255, 255}, {1, 2, 0, 0, 255}, {3, 2, 0, 255, 0}};
    for (const Case& c : cases) {
        auto p = pixel(*dib, c.x, c.y);
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(p->red, c.r) << c.x << "," << c.y;
        EXPECT_EQ(p->green, c.g) << c.x << "," << c.y;
        EXPECT_EQ(p->blue, c.b) << c.x << "," << c.y;
    }
    EXPECT_FALSE(pixel(*dib, 5, 0).ok());
    EXPECT_FALSE(pixel(*dib, 0, 3).ok());
}

// A DIB built in memory: a BITMAPINFOHEADER, optional bit-field masks, a colour table and rows
// filled with a byte pattern that sets every bit of every pixel somewhere in the picture.
std::vector<BYTE> madeDib(LONG width, LONG height, WORD bits, DWORD compression, std::vector<DWORD> masks,
                          DWORD colours) {
    std::vector<BYTE> out;
    auto u32 = [&](DWORD v) {
        for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
    };
    auto u16 = [&](WORD v) {
        out.push_back(BYTE(v));
        out.push_back(BYTE(v >> 8));
    };
    u32(40);
    u32(DWORD(width));
    u32(DWORD(height));
    u16(1);
    u16(bits);
    u32(compression);
    for (int i = 0; i < 3; ++i) u32(0);
    u32(colours);
    u32(0);
    for (DWORD m : masks) u32(m);
    for (DWORD i = 0; i < colours; ++i) u32((i * 0x3B1F5u) & 0xFFFFFF);
    size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    for (size_t i = 0; i < stride * size_t(std::labs(height)); ++i) out.push_back(BYTE(i * 97 + 13));
    return out;
}

TEST(PixelRow, DecodesEachRowAsPixelDoesAtEveryDepth) {
    // Odd widths so that rows are padded; bottom-up and top-down; palettes shorter than the depth
    // allows are left out, since their high indices are refused (below).
    struct Case {
        LONG width, height;
        WORD bits;
        DWORD compression;
        std::vector<DWORD> masks;
    } cases[] = {
        {13, 3, 1, 0, {}},
        {7, -4, 4, 0, {}},
        {5, 3, 8, 0, {}},
        {9, 2, 16, 0, {}},
        {3, -3, 24, 0, {}},
        {6, 2, 32, 0, {}},
        {9, 2, 16, 3, {0xF800, 0x07E0, 0x001F}},
        {6, 3, 32, 3, {0xFF0000, 0xFF00, 0xFF}},
        {4, 2, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}},
    };
    for (const Case& c : cases) {
        DWORD colours = c.bits <= 8 ? (1u << c.bits) : 0;
        std::vector<BYTE> data = madeDib(c.width, c.height, c.bits, c.compression, c.masks, colours);
        auto dib = parseDib(data);
        ASSERT_TRUE(dib.ok()) << c.bits << " bits";
        std::vector<Rgb> row(size_t(c.width));
        for (LONG y = 0; y < std::labs(c.height); ++y) {
            ASSERT_TRUE(pixelRow(*dib, y, row).ok()) << c.bits << " bits, row " << y;
            for (LONG x = 0; x < c.width; ++x) {
                auto p = pixel(*dib, x, y);
                ASSERT_TRUE(p.ok());
                const Rgb& r = row[size_t(x)];
                EXPECT_TRUE(r.red == p->red && r.green == p->green && r.blue == p->blue &&
                            r.reserved == p->reserved)
                    << c.bits << " bits, compression " << c.compression << ", at " << x << "," << y;
            }
        }
    }
}

TEST(PixelRow, RefusesWhatPixelRefuses) {
    std::vector<BYTE> data = madeDib(5, 2, 8, 0, {}, 4);  // indices above 3 have no colour
    auto dib = parseDib(data);
    ASSERT_TRUE(dib.ok());
    std::vector<Rgb> row(5);
    EXPECT_EQ(pixelRow(*dib, 0, row).error(), DWORD(ERROR_INVALID_DATA));
    EXPECT_EQ(pixelRow(*dib, 2, row).error(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(pixelRow(*dib, -1, row).error(), DWORD(ERROR_INVALID_PARAMETER));
    std::vector<Rgb> shortRow(4);
    EXPECT_EQ(pixelRow(*dib, 0, shortRow).error(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(ParseGroupDirectory, FindsTheImagesOfAnIconAndACursor) {
    auto icon = parseGroupDirectory(compiled(kGroupIcon, IDI_TEST), 1);
    ASSERT_TRUE(icon.ok());
    ASSERT_EQ(icon->entries.size(), 2u);
    EXPECT_EQ(icon->entries[0].width, 16);
    EXPECT_EQ(icon->entries[1].width, 32);
    EXPECT_EQ(icon->entries[1].bitCount, 32);
    EXPECT_EQ(bestEntry(*icon, 32, 32), 1);
    EXPECT_EQ(bestEntry(*icon, 20, 20), 0);

    auto large = parseIconImage(compiled(kIcon, icon->entries[1].id), ImageKind::Icon);
    ASSERT_TRUE(large.ok());
    EXPECT_EQ(large->width, 32);
    EXPECT_EQ(large->height, 32);
    EXPECT_EQ(large->mask.size(), 4u * 32);
    auto red = pixel(large->color, 31, 31);
    ASSERT_TRUE(red.ok());
    EXPECT_EQ(red->red, 255);
    EXPECT_EQ(red->blue, 0);

    auto cursor = parseGroupDirectory(compiled(kGroupCursor, IDC_TEST_CURSOR), 2);
    ASSERT_TRUE(cursor.ok());
    ASSERT_EQ(cursor->entries.size(), 1u);
    EXPECT_EQ(cursor->entries[0].width, 16);
    EXPECT_EQ(cursor->entries[0].height, 16);
    auto image = parseIconImage(compiled(kCursor, cursor->entries[0].id), ImageKind::Cursor);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image->hotspotX, 3);
    EXPECT_EQ(image->hotspotY, 5);
    auto green = pixel(image->color, 0, 0);
    ASSERT_TRUE(green.ok());
    EXPECT_EQ(green->green, 255);

    EXPECT_FALSE(parseGroupDirectory(compiled(kGroupIcon, IDI_TEST), 2).ok()) << "an icon is not a cursor";
}

TEST(ParseVersionInfo, ReadsFixedInfoStringTablesAndTranslations) {
    auto info = parseVersionInfo(compiled(kVersion, 1));
    ASSERT_TRUE(info.ok());
    ASSERT_TRUE(info->fixed.has_value());
    EXPECT_EQ(info->fixed->fileVersionMS, 0x00010002u);
    ASSERT_EQ(info->stringTables.size(), 2u);
    EXPECT_EQ(info->stringTables[0].key, u"041104b0");
    ASSERT_EQ(info->stringTables[0].strings.size(), 3u);
    EXPECT_EQ(info->stringTables[0].strings[0].key, u"CompanyName");
    EXPECT_EQ(info->stringTables[0].strings[0].valueA, "\x83\x5D\x83\x62\x83\x4E\x95\x5C\x8E\xA6");
    EXPECT_EQ(info->stringTables[1].strings[0].value, u"1.2.3.4 (English)");
    std::vector<std::pair<WORD, WORD>> translations = {{0x411, 1200}, {0x409, 1200}};
    EXPECT_EQ(info->translations, translations);
}

TEST(ParseStringBlock, ReadsSixteenStrings) {
    auto block = parseStringBlock(compiled(kString, 1));
    ASSERT_TRUE(block.ok());
    EXPECT_EQ((*block)[IDS_MIXED], u"A表B");
    EXPECT_TRUE((*block)[0].empty());
    EXPECT_TRUE((*block)[IDS_EMPTY].empty());
    EXPECT_EQ((*block)[IDS_LONG], u"表示ソフト");
}

// Every prefix of a compiled resource, in a buffer of exactly that size (so that the address
// sanitizer sees any read past it), is either parsed or refused with ERROR_INVALID_DATA.
TEST(Parsers, RefuseEveryTruncatedResourceWithoutReadingPastIt) {
    struct Case {
        const char* what;
        WORD type, name;
        std::function<DWORD(Bytes)> parse;
    } cases[] = {
        {"menu", kMenu, IDM_MAIN, [](Bytes b) { return parseMenu(b).error(); }},
        {"menuex", kMenu, IDM_MAINEX, [](Bytes b) { return parseMenu(b).error(); }},
        {"dialog", kDialog, IDD_PLAIN, [](Bytes b) { return parseDialog(b).error(); }},
        {"dialogex", kDialog, IDD_EXTENDED, [](Bytes b) { return parseDialog(b).error(); }},
        {"accelerators", kAccelerator, IDA_MAIN, [](Bytes b) { return parseAccelerators(b).error(); }},
        {"bitmap", kBitmap, IDB_TEST, [](Bytes b) { return parseDib(b).error(); }},
        {"group icon", kGroupIcon, IDI_TEST, [](Bytes b) { return parseGroupDirectory(b, 1).error(); }},
        {"icon", kIcon, 1, [](Bytes b) { return parseIconImage(b, ImageKind::Icon).error(); }},
        {"strings", kString, 1, [](Bytes b) { return parseStringBlock(b).error(); }},
        {"version", kVersion, 1, [](Bytes b) { return parseVersionInfo(b).error(); }},
    };
    for (const Case& c : cases) {
        Bytes whole = compiled(c.type, c.name);
        ASSERT_FALSE(whole.empty()) << c.what;
        EXPECT_EQ(c.parse(whole), static_cast<DWORD>(ERROR_SUCCESS)) << c.what;
        int refused = 0;
        for (size_t n = 0; n < whole.size(); ++n) {
            std::vector<BYTE> prefix(whole.begin(), whole.begin() + n);
            DWORD error = c.parse(Bytes(prefix.data(), prefix.size()));
            if (error != ERROR_SUCCESS) {
                EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_DATA)) << c.what << " cut to " << n;
                ++refused;
            }
        }
        EXPECT_GT(refused, 0) << c.what;
    }
}

std::vector<BYTE> patched(Bytes whole, size_t at, std::vector<BYTE> bytes) {
    std::vector<BYTE> copy(whole.begin(), whole.end());
    for (size_t i = 0; i < bytes.size(); ++i) copy.at(at + i) = bytes[i];
    return copy;
}

TEST(Parsers, RefuseCountsAndSizesThatOverrunTheData) {
    Bytes dialog = compiled(kDialog, IDD_PLAIN);
    // cdit (offset 8) says 1000 controls.
    auto manyControls = patched(dialog, 8, {0xE8, 0x03});
    EXPECT_EQ(parseDialog(Bytes(manyControls)).error(), static_cast<DWORD>(ERROR_INVALID_DATA));

    Bytes strings = compiled(kString, 1);
    // The second string's length word (IDS_KATAKANA, after the empty string 0) says 0x7FFF.
    auto longString = patched(strings, 2, {0xFF, 0x7F});
    EXPECT_EQ(parseStringBlock(Bytes(longString)).error(), static_cast<DWORD>(ERROR_INVALID_DATA));

    Bytes bitmap = compiled(kBitmap, IDB_TEST);
    // Height 3000 rows of 4 bytes does not fit in the data.
    auto tall = patched(bitmap, 8, {0xB8, 0x0B, 0x00, 0x00});
    EXPECT_EQ(parseDib(Bytes(tall)).error(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // 200 colours for a 4-bit picture.
    auto colours = patched(bitmap, 32, {200, 0, 0, 0});
    EXPECT_EQ(parseDib(Bytes(colours)).error(), static_cast<DWORD>(ERROR_INVALID_DATA));

    Bytes group = compiled(kGroupIcon, IDI_TEST);
    auto manyImages = patched(group, 4, {0x10, 0x00});
    EXPECT_EQ(parseGroupDirectory(Bytes(manyImages), 1).error(), static_cast<DWORD>(ERROR_INVALID_DATA));

    Bytes version = compiled(kVersion, 1);
    // The root's value length (offset 2) says more bytes than the block holds.
    auto bigValue = patched(version, 2, {0xF0, 0x7F});
    EXPECT_EQ(parseVersionInfo(Bytes(bigValue)).error(), static_cast<DWORD>(ERROR_INVALID_DATA));

    Bytes accelerators = compiled(kAccelerator, IDA_MAIN);
    EXPECT_EQ(parseAccelerators(accelerators.first(accelerators.size() - 1)).error(),
              static_cast<DWORD>(ERROR_INVALID_DATA));

    // A menu popup whose items never end.
    std::vector<BYTE> endless = {0, 0, 0, 0, 0x10, 0, 'A', 0, 0, 0, 0, 0, 0x01, 0, 'B', 0, 0, 0};
    EXPECT_EQ(parseMenu(Bytes(endless)).error(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST(ReadResFile, RefusesHeadersAndDataThatDoNotFit) {
    auto blob = inkw::modules::resources(inkw::modules::program());
    Bytes file(blob.data, blob.size);
    ASSERT_GT(file.size(), 64u);
    // The second header (after the 32-byte marker): its DataSize, then its HeaderSize.
    auto hugeData = patched(file, 32, {0xFF, 0xFF, 0xFF, 0x00});
    EXPECT_EQ(readResFile(Bytes(hugeData)).error(), static_cast<DWORD>(ERROR_INVALID_DATA));
    auto tinyHeader = patched(file, 36, {0x08, 0x00, 0x00, 0x00});
    EXPECT_EQ(readResFile(Bytes(tinyHeader)).error(), static_cast<DWORD>(ERROR_INVALID_DATA));
    std::vector<BYTE> cut(file.begin(), file.begin() + 40);
    EXPECT_EQ(readResFile(Bytes(cut)).error(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_TRUE(readResFile(file.first(32)).ok());
}

TEST(IdFromA, ReadsNumbersHashNumbersAndNames) {
    EXPECT_EQ(idFromA(MAKEINTRESOURCEA(12)).value(), Id::of(12));
    EXPECT_EQ(idFromA("#123").value(), Id::of(123));
    EXPECT_EQ(idFromA("named").value(), Id::of(u"NAMED"));
    EXPECT_EQ(idFromA("#99999").value(), Id::of(u"#99999"));
    EXPECT_FALSE(idFromA(nullptr).ok());
}

}  // namespace
