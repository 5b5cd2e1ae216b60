// Drawing into windows: the display list of a paint that draws text, a picture opaquely and one
// transparently, device contexts clipped to the paint and to the window, and snapshots with the
// non-client parts and real Japanese glyphs.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/machine_settings.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/text.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>
#include <cstdlib>
#include <fstream>
#include <string>

#include "resource.h"

namespace {

using inkw::display::BlendMode;
using inkw::display::OpKind;
using inkw_test::cp932;

const std::string kJapanese = cp932("印刷できます（準備完了）");

// Draws a picture through a mask built from its magenta key colour, as the status windows do.
void drawKeyed(HDC dc, int x, int y, HBITMAP picture) {
    BITMAP bm{};
    GetObjectA(picture, sizeof bm, &bm);
    HDC img = CreateCompatibleDC(dc);
    HGDIOBJ oldImg = SelectObject(img, picture);
    HDC mask = CreateCompatibleDC(dc);
    HBITMAP maskBits = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(mask, maskBits);
    SetBkColor(img, RGB(255, 0, 255));
    BitBlt(mask, 0, 0, bm.bmWidth, bm.bmHeight, img, 0, 0, SRCCOPY);
    SetBkColor(img, RGB(0, 0, 0));
    SetTextColor(img, RGB(255, 255, 255));
    BitBlt(img, 0, 0, bm.bmWidth, bm.bmHeight, mask, 0, 0, SRCAND);
    COLORREF bk = SetBkColor(dc, RGB(255, 255, 255)), text = SetTextColor(dc, RGB(0, 0, 0));
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mask, 0, 0, SRCAND);
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, img, 0, 0, SRCPAINT);
    SetBkColor(dc, bk);
    SetTextColor(dc, text);
    SelectObject(mask, oldMask);
    DeleteObject(maskBits);
    DeleteDC(mask);
    SelectObject(img, oldImg);
    DeleteDC(img);
}

LRESULT CALLBACK paintProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                             cp932("ＭＳ Ｐゴシック").c_str());
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 128));
    SetBkMode(dc, TRANSPARENT);
    RECT text{8, 4, 200, 24};
    DrawTextA(dc, kJapanese.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteObject(font);

    HINSTANCE self = GetModuleHandleA(nullptr);
    HBITMAP grid = LoadBitmapA(self, MAKEINTRESOURCEA(IDB_GRID24));
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, grid);
    BitBlt(dc, 10, 40, 5, 3, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(grid);

    HBITMAP keyed = LoadBitmapA(self, MAKEINTRESOURCEA(IDB_KEYED));
    drawKeyed(dc, 60, 40, keyed);
    DeleteObject(keyed);

    DrawIcon(dc, 100, 40, LoadIconA(self, MAKEINTRESOURCEA(IDI_SQUARE)));
    EndPaint(hwnd, &ps);
    return 0;
}

class WindowDrawing : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = paintProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "InkwPaint";
        ASSERT_TRUE(RegisterClassA(&wc));
    }
    void TearDown() override {
        if (hwnd_) DestroyWindow(hwnd_);
        UnregisterClassA("InkwPaint", nullptr);
        FreshMachine::TearDown();
    }
    HWND open(DWORD style = WS_OVERLAPPEDWINDOW, HMENU menu = nullptr) {
        hwnd_ = CreateWindowExA(0, "InkwPaint", cp932("プリンタの状態").c_str(), style, 40, 30, 260, 140,
                                nullptr, menu, nullptr, nullptr);
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
        inkw::automation::pumpUntilIdle();
        return hwnd_;
    }
    HWND hwnd_ = nullptr;
};

TEST_F(WindowDrawing, TheDisplayListOfAPaintNamesTextAndPicturesWithHowTheyWereDrawn) {
    HWND w = open();
    // The first paint: showing the window erased its background before it.
    auto first = inkw::display::displayList(w);
    ASSERT_EQ(first.size(), 4u) << inkw::display::displayListJson(w);
    EXPECT_EQ(first[0].kind, OpKind::Text);
    // A paint of an invalidated, erased window: the background fill with the class brush first.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    auto list = inkw::display::displayList(w);
    ASSERT_EQ(list.size(), 5u) << inkw::display::displayListJson(w);
    EXPECT_EQ(list[0].kind, OpKind::Fill);
    EXPECT_EQ(list[0].sysColor, COLOR_WINDOW);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_TRUE(EqualRect(&list[0].rect, &client));
    // The text, as given, with its font, colour, box and format.
    EXPECT_EQ(list[1].kind, OpKind::Text);
    EXPECT_EQ(list[1].text, kJapanese);
    EXPECT_EQ(list[1].face, cp932("ＭＳ Ｐゴシック"));
    EXPECT_EQ(list[1].height, -12);
    EXPECT_EQ(list[1].color, RGB(0, 0, 128));
    EXPECT_EQ(list[1].format, UINT(DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX));
    RECT box{8, 4, 200, 24};
    EXPECT_TRUE(EqualRect(&list[1].rect, &box));
    // The opaque picture, named by its module and resource number.
    EXPECT_EQ(list[2].kind, OpKind::Bitmap);
    EXPECT_EQ(list[2].module, GetModuleHandleA(nullptr));
    EXPECT_EQ(list[2].resource, IDB_GRID24);
    EXPECT_EQ(list[2].mode, BlendMode::Opaque);
    RECT at{10, 40, 15, 43};
    EXPECT_TRUE(EqualRect(&list[2].rect, &at));
    // The keyed picture: mask and paint fold into one transparent draw of that resource.
    EXPECT_EQ(list[3].kind, OpKind::Bitmap);
    EXPECT_EQ(list[3].resource, IDB_KEYED);
    EXPECT_EQ(list[3].mode, BlendMode::Transparent);
    RECT keyed{60, 40, 68, 46};
    EXPECT_TRUE(EqualRect(&list[3].rect, &keyed));
    EXPECT_EQ(list[3].size.cx, 8);
    EXPECT_EQ(list[4].kind, OpKind::Icon);
    EXPECT_EQ(list[4].resource, IDI_SQUARE);
    EXPECT_EQ(list[4].mode, BlendMode::Transparent);

    std::string json = inkw::display::displayListJson(w);
    EXPECT_NE(json.find("\"text\": \"印刷できます（準備完了）\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"resource\": 103, \"size\": [8, 6], \"mode\": \"transparent\""), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"face\": \"ＭＳ Ｐゴシック\""), std::string::npos) << json;
    // The automation dump carries the same list with the window.
    std::string tree = inkw::automation::dumpTreeJson();
    EXPECT_NE(tree.find("\"display\":" + json), std::string::npos) << tree;

    // A paint without erasing starts a new list of its own.
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(inkw::display::displayList(w).size(), 4u);
    // A paint with nothing to update shows nothing and leaves the list as it was.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    RedrawWindow(w, nullptr, nullptr, RDW_INTERNALPAINT);
    UpdateWindow(w);
    EXPECT_EQ(inkw::display::displayList(w).size(), 5u);
}

// Paints through a buffer: everything drawn into a memory bitmap, then one copy into the window.
LRESULT CALLBACK bufferedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bits = CreateCompatibleBitmap(dc, 120, 60);
    HGDIOBJ oldBits = SelectObject(buffer, bits);
    RECT all{0, 0, 120, 60};
    FillRect(buffer, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(buffer, TRANSPARENT);
    RECT line{2, 2, 118, 20};
    DrawTextA(buffer, kJapanese.c_str(), -1, &line, DT_SINGLELINE);
    HBITMAP keyed = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_KEYED));
    drawKeyed(buffer, 30, 30, keyed);
    DeleteObject(keyed);
    BitBlt(dc, 10, 5, 120, 60, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, oldBits);
    DeleteObject(bits);
    DeleteDC(buffer);
    EndPaint(hwnd, &ps);
    return 0;
}

TEST_F(WindowDrawing, ABufferCopiedIntoTheWindowBringsWhatWasDrawnIntoIt) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = bufferedProc;
    wc.lpszClassName = "InkwBuffered";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND w = CreateWindowExA(0, "InkwBuffered", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120, nullptr,
                             nullptr, nullptr, nullptr);
    UpdateWindow(w);
    auto list = inkw::display::displayList(w);
    ASSERT_EQ(list.size(), 3u) << inkw::display::displayListJson(w);
    EXPECT_EQ(list[0].kind, OpKind::Fill);
    EXPECT_EQ(list[0].sysColor, COLOR_BTNFACE);
    RECT fill{10, 5, 130, 65};
    EXPECT_TRUE(EqualRect(&list[0].rect, &fill));
    EXPECT_EQ(list[1].kind, OpKind::Text);
    EXPECT_EQ(list[1].text, kJapanese);
    RECT text{12, 7, 128, 25};
    EXPECT_TRUE(EqualRect(&list[1].rect, &text));
    EXPECT_EQ(list[2].kind, OpKind::Bitmap);
    EXPECT_EQ(list[2].resource, IDB_KEYED);
    EXPECT_EQ(list[2].mode, BlendMode::Transparent);
    RECT pic{40, 35, 48, 41};
    EXPECT_TRUE(EqualRect(&list[2].rect, &pic));
    DestroyWindow(w);
    UnregisterClassA("InkwBuffered", nullptr);
}

TEST_F(WindowDrawing, PixelsLandInTheClientAreaAndTheKeyColourStaysOut) {
    HWND w = open();
    auto img = inkw::display::capture(w);
    ASSERT_TRUE(img);
    RECT wr;
    GetWindowRect(w, &wr);
    ASSERT_EQ(img->width, wr.right - wr.left);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    int cx = o.x - wr.left, cy = o.y - wr.top;
    // The opaque picture's top-left pixel: RGB(0, 0, 255).
    EXPECT_EQ(img->at(cx + 10, cy + 40), 0x0000FFu);
    // The keyed picture: its magenta frame shows the window colour, its inside its own colours.
    EXPECT_EQ(img->at(cx + 60, cy + 40), 0xFFFFFFu);
    EXPECT_EQ(img->at(cx + 61, cy + 41), 0x0000FFu);
    // The caption of the active window, and the frame's outer light edge.
    EXPECT_EQ(img->at(img->width * 3 / 5, GetSystemMetrics(SM_CYFRAME) + 3), 0x000080u);
    // No magenta anywhere.
    for (uint32_t p : img->pixels) ASSERT_NE(p, 0xFF00FFu);
}

TEST_F(WindowDrawing, ChildrenDrawClippedToTheirParentAndGetDCAddsToTheList) {
    HWND w = open();
    HWND child = CreateWindowExA(WS_EX_CLIENTEDGE, "InkwPaint", "", WS_CHILD | WS_VISIBLE, 150, 50, 200, 60,
                                 w, nullptr, nullptr, nullptr);
    ASSERT_TRUE(child);
    UpdateWindow(child);
    inkw::automation::pumpUntilIdle();
    HDC dc = GetDC(child);
    RECT clip;
    EXPECT_NE(GetClipBox(dc, &clip), NULLREGION);
    // The visible part: the child's client area cut at its parent's client edge.
    RECT client, parentClient;
    GetClientRect(child, &client);
    GetClientRect(w, &parentClient);
    POINT co{0, 0}, po{0, 0};
    ClientToScreen(child, &co);
    ClientToScreen(w, &po);
    RECT visible{0, 0, std::min<LONG>(client.right, po.x + parentClient.right - co.x),
                 std::min<LONG>(client.bottom, po.y + parentClient.bottom - co.y)};
    EXPECT_TRUE(EqualRect(&clip, &visible)) << clip.right << "x" << clip.bottom;
    EXPECT_LT(visible.right, client.right);
    RECT r{0, 0, 400, 400};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, dc);
    auto list = inkw::display::displayList(child);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().kind, OpKind::Fill);
    EXPECT_EQ(list.back().color, RGB(0, 0, 0));
    // The black fill stopped at the parent's client edge.
    auto img = inkw::display::capture(w);
    ASSERT_TRUE(img);
    RECT wr, pc;
    GetWindowRect(w, &wr);
    GetClientRect(w, &pc);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    int right = o.x - wr.left + pc.right;
    EXPECT_EQ(img->at(right - 1, o.y - wr.top + 80), 0x000000u);
    EXPECT_NE(img->at(right, o.y - wr.top + 80), 0x000000u);
    DestroyWindow(child);
}

TEST_F(WindowDrawing, ClipSiblingsKeepsAChildOffTheSiblingAboveIt) {
    HWND w = open();
    HWND a = CreateWindowExA(0, "InkwPaint", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 50, 50, w,
                             nullptr, nullptr, nullptr);
    HWND b = CreateWindowExA(0, "InkwPaint", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 0, 50, 50, w,
                             nullptr, nullptr, nullptr);
    ASSERT_TRUE(a && b);
    inkw::automation::pumpUntilIdle();
    // The lower of the two paints black over all of itself; they overlap from 20 to 50.
    HWND above = GetWindow(w, GW_CHILD);
    HWND below = above == a ? b : a;
    int ownX = below == a ? 10 : 60;
    HDC dc = GetDC(below);
    RECT r{0, 0, 50, 50};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(below, dc);
    auto img = inkw::display::capture(w);
    ASSERT_TRUE(img);
    RECT wr;
    GetWindowRect(w, &wr);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    int cx = o.x - wr.left, cy = o.y - wr.top;
    EXPECT_NE(img->at(cx + 35, cy + 45), 0x000000u);    // inside the sibling above
    EXPECT_EQ(img->at(cx + ownX, cy + 45), 0x000000u);  // the lower child's own part
    DestroyWindow(b);
    DestroyWindow(a);
}

TEST_F(WindowDrawing, FramesFollowTheOldAndTheNewLook) {
    struct Case {
        inkw::machine::WindowsVersion version;
        uint32_t outerCorner;   // the frame's outermost pixel
        uint32_t captionStart;  // just inside the frame, at the caption's left end
    } cases[] = {
        {inkw::machine::WindowsVersion::WindowsNT40, 0xC0C0C0, 0x000080},  // light edge; caption (no icon)
        {inkw::machine::WindowsVersion::Windows95, 0xC0C0C0, 0x000080},
        {inkw::machine::WindowsVersion::WindowsNT351, 0x000000, 0xC0C0C0},  // black line; system-menu box
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(c.version).ok());
        HWND w = open();
        auto img = inkw::display::capture(w);
        ASSERT_TRUE(img);
        int frame = GetSystemMetrics(SM_CXFRAME);
        EXPECT_EQ(img->at(0, 0), c.outerCorner) << int(c.version);
        EXPECT_EQ(img->at(frame + 1, frame + 3), c.captionStart) << int(c.version);
        if (c.version == inkw::machine::WindowsVersion::WindowsNT351)
            inkw::display::writeSnapshot(w, ::testing::TempDir() + "inkw_gdi_old_look.png");
        DestroyWindow(w);
        hwnd_ = nullptr;
    }
}

// Whole PNG files end with the IEND chunk.
bool wholePng(const std::string& bytes) {
    return bytes.size() > 20 && bytes.compare(1, 3, "PNG") == 0 &&
           bytes.compare(bytes.size() - 8, 4, "IEND") == 0;
}

TEST_F(WindowDrawing, AReaderNeverSeesAHalfSnapshotAndNumberedSnapshotsKeepEveryPaint) {
    setenv("INKWARDEN_SNAPSHOT_DIR", root().c_str(), 1);
    setenv("INKWARDEN_SNAPSHOT_NUMBERED", "1", 1);
    HWND w = open(WS_OVERLAPPEDWINDOW);
    unsetenv("INKWARDEN_SNAPSHOT_DIR");
    unsetenv("INKWARDEN_SNAPSHOT_NUMBERED");
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(root()))
        files.push_back(e.path().filename().string());
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "window-%llx-",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(w)));
    std::sort(files.begin(), files.end());
    std::vector<std::string> snapshots;
    for (const std::string& f : files)
        if (f.rfind(prefix, 0) == 0) snapshots.push_back(f);
    ASSERT_FALSE(snapshots.empty());
    EXPECT_EQ(snapshots[0], std::string(prefix) + "000001.png");
    size_t before = snapshots.size();

    // Snapshot after snapshot to one file, while a reader keeps opening it.
    setenv("INKWARDEN_SNAPSHOT_DIR", root().c_str(), 1);
    std::string single = root() + "/single.png";
    std::atomic<bool> done{false};
    std::atomic<int> half{0}, whole{0};
    std::thread reader([&] {
        while (!done) {
            std::ifstream in(single, std::ios::binary);
            if (!in) continue;
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++(wholePng(bytes) ? whole : half);
        }
    });
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(inkw::display::writeSnapshot(w, single));
    done = true;
    reader.join();
    EXPECT_EQ(half, 0) << whole << " whole reads";
    EXPECT_GT(whole, 0);
    // Every further paint leaves its own file; no temporary file stays behind.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    unsetenv("INKWARDEN_SNAPSHOT_DIR");
    size_t numbered = 0;
    for (const auto& e : std::filesystem::directory_iterator(root())) {
        std::string f = e.path().filename().string();
        EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
        numbered += f.rfind("window-", 0) == 0 && f.size() > std::strlen(prefix) + 4;
    }
    EXPECT_GT(numbered, before);
}

TEST_F(WindowDrawing, SnapshotsAreWrittenAfterEachPaintWhereTheEnvironmentSays) {
    setenv("INKWARDEN_SNAPSHOT_DIR", root().c_str(), 1);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, cp932("ファイル(&F)").c_str());
    AppendMenuA(bar, MF_STRING, 2, cp932("表示(&V)").c_str());
    HWND w = open(WS_OVERLAPPEDWINDOW, bar);
    unsetenv("INKWARDEN_SNAPSHOT_DIR");
    char name[64];
    std::snprintf(name, sizeof name, "/window-%llx.png",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(w)));
    std::ifstream png(root() + name, std::ios::binary);
    ASSERT_TRUE(png) << root() + name;
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // A copy for a person to look at.
    EXPECT_TRUE(inkw::display::writeSnapshot(w, ::testing::TempDir() + "inkw_gdi_japanese_window.png"));
    EXPECT_FALSE(inkw::display::writeSnapshot(reinterpret_cast<HWND>(0x12345), root() + "/none.png"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

// The bits of a bitmap resource as FindResourceA, LoadResource and LockResource hand them out.
const BITMAPINFO* lockedBitmap(int id, const void** bits) {
    HMODULE self = GetModuleHandleA(nullptr);
    HRSRC r = FindResourceA(self, MAKEINTRESOURCEA(id), RT_BITMAP);
    if (!r) return nullptr;
    auto* info = static_cast<const BITMAPINFO*>(LockResource(LoadResource(self, r)));
    const BITMAPINFOHEADER& h = info->bmiHeader;
    DWORD colours = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
    *bits = reinterpret_cast<const BYTE*>(info) + h.biSize + colours * sizeof(RGBQUAD);
    return info;
}

// Pictures drawn from a module's data rather than from loaded bitmaps, and keyed by TransparentBlt.
LRESULT CALLBACK fromDataProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const void* bits = nullptr;
    const BITMAPINFO* grid = lockedBitmap(IDB_GRID24, &bits);
    SetDIBitsToDevice(dc, 10, 10, 5, 3, 0, 0, 0, 3, bits, grid, DIB_RGB_COLORS);

    HBITMAP keyed = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_KEYED));
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, keyed);
    TransparentBlt(dc, 40, 10, 16, 12, mem, 0, 0, 8, 6, RGB(255, 0, 255));  // doubled
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(keyed);

    const BITMAPINFO* info = lockedBitmap(IDB_KEYED, &bits);
    HBITMAP made = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
    drawKeyed(dc, 80, 10, made);
    DeleteObject(made);
    EndPaint(hwnd, &ps);
    return 0;
}

TEST_F(WindowDrawing, PicturesFromResourceDataAndTransparentBltAreNamedByTheirResource) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = fromDataProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "InkwFromData";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND w = CreateWindowExA(0, "InkwFromData", "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 40, nullptr, nullptr,
                             nullptr, nullptr);
    UpdateWindow(w);
    std::vector<inkw::display::Op> pictures;
    for (const auto& op : inkw::display::displayList(w))
        if (op.kind == OpKind::Bitmap) pictures.push_back(op);
    ASSERT_EQ(pictures.size(), 3u) << inkw::display::displayListJson(w);
    struct Want {
        int resource;
        BlendMode mode;
        RECT rect;
    } want[] = {
        {IDB_GRID24, BlendMode::Opaque, {10, 10, 15, 13}},
        {IDB_KEYED, BlendMode::Transparent, {40, 10, 56, 22}},
        {IDB_KEYED, BlendMode::Transparent, {80, 10, 88, 16}},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i].module, GetModuleHandleA(nullptr));
        EXPECT_EQ(pictures[i].resource, want[i].resource);
        EXPECT_EQ(pictures[i].mode, want[i].mode);
        EXPECT_TRUE(EqualRect(&pictures[i].rect, &want[i].rect));
    }
    // TransparentBlt leaves the key colour out and stretches the rest.
    auto img = inkw::display::capture(w);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->at(40, 10), 0xFFFFFFu);
    EXPECT_EQ(img->at(41, 11), 0xFFFFFFu);
    EXPECT_EQ(img->at(42, 12), 0x0000FFu);
    EXPECT_EQ(img->at(43, 13), 0x0000FFu);
    for (uint32_t p : img->pixels) ASSERT_NE(p, 0xFF00FFu);
    // It does not mirror, and a source DC is needed.
    HDC dc = GetDC(w), mem = CreateCompatibleDC(dc);
    HBITMAP keyed = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_KEYED));
    HGDIOBJ old = SelectObject(mem, keyed);
    EXPECT_FALSE(TransparentBlt(dc, 16, 0, -8, 6, mem, 0, 0, 8, 6, RGB(255, 0, 255)));
    EXPECT_FALSE(TransparentBlt(dc, 0, 0, 8, 6, nullptr, 0, 0, 8, 6, RGB(255, 0, 255)));
    SelectObject(mem, old);
    DeleteObject(keyed);
    DeleteDC(mem);
    ReleaseDC(w, dc);
    DestroyWindow(w);
    UnregisterClassA("InkwFromData", nullptr);
}

TEST_F(WindowDrawing, AModulesCursorIsLoadedOnceAndShownAsTheClassCursor) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    HCURSOR pointer = LoadCursorA(self, MAKEINTRESOURCEA(IDC_POINTER));
    ASSERT_NE(pointer, nullptr) << GetLastError();
    EXPECT_EQ(LoadCursorA(self, MAKEINTRESOURCEA(IDC_POINTER)), pointer);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(pointer, &info));
    EXPECT_FALSE(info.fIcon);
    // The 16 x 16 cursor comes at the system's cursor size, its hot spot (3, 5) moved with it.
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXCURSOR));
    EXPECT_EQ(info.xHotspot, DWORD(3 * GetSystemMetrics(SM_CXCURSOR) / 16));
    EXPECT_EQ(info.yHotspot, DWORD(5 * GetSystemMetrics(SM_CYCURSOR) / 16));
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    SetLastError(0);
    EXPECT_EQ(LoadCursorA(self, MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadCursorA(self, MAKEINTRESOURCEA(IDI_SQUARE)), nullptr);  // an icon is no cursor

    HWND w = open();
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetClassLongPtrA(w, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(arrow));
    EXPECT_EQ(SetClassLongPtrA(w, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(pointer)),
              reinterpret_cast<ULONG_PTR>(arrow));
    SetCursor(nullptr);
    EXPECT_TRUE(
        SendMessageA(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), pointer);
}

}  // namespace

// A window far larger than the screen (a damaged dialog template can ask for one) is drawn only
// as far as the largest picture goes: painting, drawing and a snapshot take bounded memory.
TEST_F(WindowDrawing, AHugeWindowIsDrawnAsFarAsTheLargestPictureGoes) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "InkwHuge";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND w = CreateWindowExA(0, "InkwHuge", "huge", WS_POPUP | WS_VISIBLE, 0, 0, 300000, 200000, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    UpdateWindow(w);
    HDC dc = GetDC(w);
    RECT all{0, 0, 300000, 200000};
    EXPECT_TRUE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    ReleaseDC(w, dc);
    auto img = inkw::display::capture(w);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 4096);
    EXPECT_EQ(img->height, 4096);
    EXPECT_EQ(img->at(4095, 4095), 0x000000u);
    DestroyWindow(w);
}
