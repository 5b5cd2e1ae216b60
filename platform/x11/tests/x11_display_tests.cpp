// The X11 display on an X server of the test's own: windows shown with their place, size, title
// and stacking, pixels equal to the headless snapshot, and a person's pointer and keys (sent
// through XTEST) arriving as the messages Windows gives.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/text.h>
#include <windows.h>

#include <shellapi.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <inkw_test/xserver.h>

#include <X11/cursorfont.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

namespace {

using inkw::automation::MessageRecorder;
using inkw::automation::Recorded;
using inkw_test::cp932;

class X11Display : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        std::string error;
        ASSERT_TRUE(server_.start(&error)) << error;
        // Decided at the process's first window, so before any is made.
        ::setenv("DISPLAY", server_.name().c_str(), 1);
        ::setenv("INKWARDEN_DISPLAY", "x11", 1);
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
        wc.lpszClassName = "X11TestWindow";
        RegisterClassA(&wc);
    }
    Display* dpy() const { return server_.display(); }

    HWND makeWindow(const std::string& title, int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW,
                    DWORD ex = 0) {
        HWND hwnd = CreateWindowExA(ex, "X11TestWindow", title.c_str(), style, x, y, w, h, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        EXPECT_TRUE(hwnd);
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        return hwnd;
    }

    static std::vector<Recorded> only(const std::vector<Recorded>& all, std::initializer_list<UINT> kinds) {
        std::vector<Recorded> out;
        for (const Recorded& r : all)
            for (UINT k : kinds)
                if (r.message == k) out.push_back(r);
        return out;
    }

    inkw_test::XServer server_;
};

TEST_F(X11Display, TopLevelWindowsAreXWindowsWithTheirPlaceSizeTitleAndStacking) {
    std::string title = cp932("プリンタの状態 - Quillmark 450");
    HWND first = makeWindow(title, 100, 80, 320, 200);
    HWND second = makeWindow("second", 300, 200, 240, 160);
    ASSERT_TRUE(inkw::automation::syncDisplay());

    auto shown = inkw_test::findTop(dpy(), "プリンタの状態 - Quillmark 450");
    ASSERT_TRUE(shown) << "no X window titled as the window";
    RECT r;
    GetWindowRect(first, &r);
    EXPECT_TRUE(shown->viewable);
    EXPECT_FALSE(shown->overrideRedirect);
    EXPECT_EQ(shown->x, r.left);
    EXPECT_EQ(shown->y, r.top);
    EXPECT_EQ(shown->width, r.right - r.left);
    EXPECT_EQ(shown->height, r.bottom - r.top);
    EXPECT_EQ(shown->hwnd, uint64_t(reinterpret_cast<uintptr_t>(first)));

    // The newer window is on top; bringing the first to the foreground raises it.
    auto order = [&] {
        std::vector<std::string> titles;
        for (auto& t : inkw_test::topWindows(dpy()))
            if (t.viewable) titles.push_back(t.title);
        return titles;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"プリンタの状態 - Quillmark 450", "second"}));
    SetForegroundWindow(first);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    EXPECT_EQ(order(), (std::vector<std::string>{"second", "プリンタの状態 - Quillmark 450"}));

    // Moved, sized and retitled by the program; hidden; shown; destroyed.
    SetWindowPos(second, nullptr, 40, 50, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextA(second, cp932("用紙がありません").c_str());
    ASSERT_TRUE(inkw::automation::syncDisplay());
    auto moved = inkw_test::findTop(dpy(), "用紙がありません");
    ASSERT_TRUE(moved);
    EXPECT_EQ((std::vector<int>{moved->x, moved->y, moved->width, moved->height}),
              (std::vector<int>{40, 50, 200, 120}));
    ShowWindow(second, SW_HIDE);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    auto hidden = inkw_test::findTop(dpy(), "用紙がありません");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->viewable);
    ShowWindow(second, SW_SHOWNA);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    hidden = inkw_test::findTop(dpy(), "用紙がありません");
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->viewable);
    DestroyWindow(second);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    EXPECT_FALSE(inkw_test::findTop(dpy(), "用紙がありません"));

    // Minimised with no window manager to keep its icon, it stays where the system put its
    // minimised window, at that size; restored, it is back.
    ShowWindow(first, SW_MINIMIZE);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    GetWindowRect(first, &r);
    shown = inkw_test::findTop(dpy(), "プリンタの状態 - Quillmark 450");
    ASSERT_TRUE(shown);
    EXPECT_EQ((std::vector<int>{shown->x, shown->y, shown->width, shown->height}),
              (std::vector<int>{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)}));
    ShowWindow(first, SW_RESTORE);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    shown = inkw_test::findTop(dpy(), "プリンタの状態 - Quillmark 450");
    ASSERT_TRUE(shown);
    EXPECT_EQ((std::vector<int>{shown->x, shown->y, shown->width, shown->height}),
              (std::vector<int>{100, 80, 320, 200}));

    // A popup without a title bar (a menu, a tooltip, a list) is not the window manager's to place.
    HWND popup = makeWindow("popup", 500, 400, 80, 40, WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    auto p = inkw_test::findTop(dpy(), "popup");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->overrideRedirect);
    EXPECT_TRUE(p->viewable);
    DestroyWindow(popup);
    DestroyWindow(first);
}

TEST_F(X11Display, TheScreenShowsWhatTheHeadlessSnapshotShows) {
    HWND hwnd = makeWindow(cp932("通知の設定"), 60, 40, 360, 220,
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    HINSTANCE inst = GetModuleHandleA(nullptr);
    CreateWindowExA(0, "Static", cp932("印刷できます（準備完了）").c_str(), WS_CHILD | WS_VISIBLE, 10, 10,
                    300, 20, hwnd, nullptr, inst, nullptr);
    CreateWindowExA(0, "Button", cp932("閉じる").c_str(), WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 40,
                    90, 26, hwnd, reinterpret_cast<HMENU>(1), inst, nullptr);
    CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "LPT1:", WS_CHILD | WS_VISIBLE, 10, 80, 200, 24, hwnd,
                    reinterpret_cast<HMENU>(2), inst, nullptr);
    ASSERT_TRUE(inkw::automation::syncDisplay());

    auto headless = inkw::display::capture(hwnd);
    ASSERT_TRUE(headless);
    auto shown = inkw_test::findTop(dpy(), "通知の設定");
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width, headless->width);
    ASSERT_EQ(shown->height, headless->height);
    auto pixels = inkw_test::windowPixels(dpy(), shown->id, shown->width, shown->height);
    ASSERT_EQ(pixels.size(), headless->pixels.size());
    size_t differ = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differ += pixels[i] != headless->pixels[i];
    EXPECT_EQ(differ, 0u) << "pixels that differ from the headless snapshot";

    // After a change only the changed part is sent, and the screen still matches.
    SetWindowTextA(GetDlgItem(hwnd, 2), "LPT2:");
    ASSERT_TRUE(inkw::automation::syncDisplay());
    headless = inkw::display::capture(hwnd);
    pixels = inkw_test::windowPixels(dpy(), shown->id, shown->width, shown->height);
    differ = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differ += pixels[i] != headless->pixels[i];
    EXPECT_EQ(differ, 0u);
    DestroyWindow(hwnd);
}

TEST_F(X11Display, PointerButtonsWheelAndDoubleClicksArriveAsMouseMessages) {
    ASSERT_TRUE(inkw_test::hasXTest(dpy()));
    HWND hwnd = makeWindow("pointer", 100, 100, 300, 200);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    MessageRecorder rec({hwnd});
    // A double click, counted by the system's double-click time (made long: the server's clock
    // runs in real time), then a wheel turn.
    SetDoubleClickTime(5000);
    inkw_test::clickAt(dpy(), origin.x + 20, origin.y + 30);
    inkw_test::clickAt(dpy(), origin.x + 21, origin.y + 30);
    inkw_test::clickAt(dpy(), origin.x + 21, origin.y + 31, 3);
    XTestFakeButtonEvent(dpy(), 5, True, CurrentTime);
    XTestFakeButtonEvent(dpy(), 5, False, CurrentTime);
    XSync(dpy(), False);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    auto got = only(rec.messages(), {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                     WM_RBUTTONUP, WM_MOUSEWHEEL});
    std::vector<Recorded> want = {
        {hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30), true},
        {hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 30), true},
        {hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(21, 30), true},
        {hwnd, WM_LBUTTONUP, 0, MAKELPARAM(21, 30), true},
        {hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(21, 31), true},
        {hwnd, WM_RBUTTONUP, 0, MAKELPARAM(21, 31), true},
        {hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(SHORT(-WHEEL_DELTA))),
         MAKELPARAM(origin.x + 21, origin.y + 31), true},
    };
    EXPECT_EQ(got, want);
    // A press on the title bar is a non-client one, with its hit code and the screen point.
    RECT wr;
    GetWindowRect(hwnd, &wr);
    rec.clear();
    inkw_test::clickAt(dpy(), wr.left + 60, wr.top + 10);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    auto nc = only(rec.messages(), {WM_NCLBUTTONDOWN, WM_LBUTTONDOWN});
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].message, UINT(WM_NCLBUTTONDOWN));
    EXPECT_EQ(nc[0].wParam, WPARAM(HTCAPTION));
    EXPECT_EQ(nc[0].lParam, MAKELPARAM(wr.left + 60, wr.top + 10));
    DestroyWindow(hwnd);
}

TEST_F(X11Display, KeysArriveAsVirtualKeysAndCharactersWithTheirModifiers) {
    ASSERT_TRUE(inkw_test::hasXTest(dpy()));
    HWND hwnd = makeWindow("keys", 100, 100, 300, 200);
    SetForegroundWindow(hwnd);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    MessageRecorder rec({hwnd});
    inkw_test::tapKeysym(dpy(), XK_a);
    inkw_test::pressKeysym(dpy(), XK_Shift_L, true);
    inkw_test::tapKeysym(dpy(), XK_b);
    inkw_test::pressKeysym(dpy(), XK_Shift_L, false);
    inkw_test::tapKeysym(dpy(), XK_1);
    inkw_test::tapKeysym(dpy(), XK_Return);
    inkw_test::pressKeysym(dpy(), XK_Control_L, true);
    inkw_test::tapKeysym(dpy(), XK_c);
    inkw_test::pressKeysym(dpy(), XK_Control_L, false);
    inkw_test::pressKeysym(dpy(), XK_Alt_L, true);
    inkw_test::tapKeysym(dpy(), XK_f);
    inkw_test::pressKeysym(dpy(), XK_Alt_L, false);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    std::string chars, sysChars;
    std::vector<UINT> downs, sysDowns;
    for (const Recorded& r : rec.messages()) {
        if (r.message == WM_CHAR) chars += char(r.wParam);
        if (r.message == WM_SYSCHAR) sysChars += char(r.wParam);
        if (r.message == WM_KEYDOWN) downs.push_back(UINT(r.wParam));
        if (r.message == WM_SYSKEYDOWN) sysDowns.push_back(UINT(r.wParam));
    }
    EXPECT_EQ(chars, std::string("aB1\r\x03"));
    EXPECT_EQ(sysChars, "f");
    EXPECT_EQ(downs, (std::vector<UINT>{'A', VK_SHIFT, 'B', '1', VK_RETURN, VK_CONTROL, 'C'}));
    EXPECT_EQ(sysDowns, (std::vector<UINT>{VK_MENU, 'F'}));
    DestroyWindow(hwnd);
}

TEST_F(X11Display, TypingGoesIntoTheFocusedEditControl) {
    HWND hwnd = makeWindow("typing", 100, 100, 300, 120);
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, hwnd,
                                reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(hwnd);
    SetFocus(edit);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    for (unsigned long k : {XK_l, XK_p, XK_t, XK_2}) inkw_test::tapKeysym(dpy(), k);
    inkw_test::tapKeysym(dpy(), XK_BackSpace);
    inkw_test::tapKeysym(dpy(), XK_1);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    EXPECT_EQ(inkw::automation::windowText(edit), "lpt1");
    DestroyWindow(hwnd);
}

// The keys a Japanese keyboard has beyond the others, laid on spare key codes of the server: the
// conversion keys, the half/full-width key and the yen key as their virtual keys, a kana key as
// its half-width katakana in code page 932.
// A person drags the sizing frame's corner on the display: the sizing loop runs as on Windows and
// the X window takes each size; then the window is sized by another client (as a window manager
// would), and the window follows.
TEST_F(X11Display, TheFrameDraggedOnTheDisplaySizesTheWindowAndASizeFromTheServerIsFollowed) {
    ASSERT_TRUE(inkw_test::hasXTest(dpy()));
    HWND hwnd = makeWindow("sizing", 100, 100, 300, 200);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    MessageRecorder rec({hwnd});
    // Press, moves and release all reach the server first: the loop that the press starts runs on
    // this thread, and takes the rest as they come.
    XTestFakeMotionEvent(dpy(), -1, 398, 298, CurrentTime);
    XTestFakeButtonEvent(dpy(), 1, True, CurrentTime);
    for (int step = 1; step <= 4; ++step)
        XTestFakeMotionEvent(dpy(), -1, 398 + 10 * step, 298 + 5 * step, CurrentTime);
    XTestFakeButtonEvent(dpy(), 1, False, CurrentTime);
    XSync(dpy(), False);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ((std::vector<int>{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)}),
              (std::vector<int>{100, 100, 340, 220}));
    auto kinds = only(rec.messages(), {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_SIZING});
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front().message, UINT(WM_ENTERSIZEMOVE));
    EXPECT_EQ(kinds.back().message, UINT(WM_EXITSIZEMOVE));
    for (size_t i = 1; i + 1 < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].message, UINT(WM_SIZING));
        EXPECT_EQ(kinds[i].wParam, WPARAM(WMSZ_BOTTOMRIGHT));
    }
    auto shown = inkw_test::findTop(dpy(), "sizing");
    ASSERT_TRUE(shown);
    EXPECT_EQ((std::vector<int>{shown->x, shown->y, shown->width, shown->height}),
              (std::vector<int>{100, 100, 340, 220}));

    // Sized and moved by another client of the server: the window is where the server says, and
    // hears its new size.
    rec.clear();
    XMoveResizeWindow(dpy(), shown->id, 60, 70, 250, 150);
    XSync(dpy(), False);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(inkw::automation::syncDisplay());
        GetWindowRect(hwnd, &r);
        if (r.right - r.left == 250) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ((std::vector<int>{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)}),
              (std::vector<int>{60, 70, 250, 150}));
    RECT cr;
    GetClientRect(hwnd, &cr);
    auto sizes = only(rec.messages(), {WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(cr.right, cr.bottom));
    DestroyWindow(hwnd);
}

TEST_F(X11Display, TheJapaneseKeyboardsKeysArriveAsTheirVirtualKeysAndKana) {
    int low = 0, high = 0;
    XDisplayKeycodes(dpy(), &low, &high);
    KeySym keys[] = {XK_Henkan, XK_Muhenkan, XK_Zenkaku_Hankaku, XK_Hiragana_Katakana,
                     XK_yen,    XK_kana_A,   XK_kana_SA};
    const int count = int(sizeof keys / sizeof keys[0]);
    int first = high - count;
    XChangeKeyboardMapping(dpy(), first, 1, keys, count);
    XSync(dpy(), False);
    HWND hwnd = makeWindow("kana", 100, 100, 300, 200);
    SetForegroundWindow(hwnd);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    MessageRecorder rec({hwnd});
    for (KeySym k : keys) inkw_test::tapKeysym(dpy(), k);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    std::vector<UINT> downs;
    std::string chars;
    for (const Recorded& r : rec.messages()) {
        if (r.message == WM_KEYDOWN) downs.push_back(UINT(r.wParam));
        if (r.message == WM_CHAR) chars += char(r.wParam);
    }
    EXPECT_EQ(downs, (std::vector<UINT>{VK_CONVERT, VK_NONCONVERT, VK_KANJI, VK_KANA, 0xDC}));
    EXPECT_EQ(chars, std::string("\\") + cp932("ｱｻ"))
        << "the yen key types the code page's backslash, then the kana";
    DestroyWindow(hwnd);
}

// What the pointer shows on the server (XFixes), as a picture with its hot spot.
struct ShownCursor {
    int width = 0, height = 0, xhot = 0, yhot = 0;
    std::vector<uint32_t> pixels;  // ARGB
    bool operator==(const ShownCursor&) const = default;
};

ShownCursor cursorOnScreen(Display* dpy) {
    XSync(dpy, False);
    ShownCursor c;
    if (XFixesCursorImage* img = XFixesGetCursorImage(dpy)) {
        c.width = img->width;
        c.height = img->height;
        c.xhot = img->xhot;
        c.yhot = img->yhot;
        // 32 bits a pixel, carried in longs.
        for (size_t i = 0; i < size_t(img->width) * size_t(img->height); ++i)
            c.pixels.push_back(uint32_t(img->pixels[i]));
        XFree(img);
    }
    return c;
}

// The cursor font's shape as the server shows it, over a window of the test's own.
ShownCursor fontCursor(Display* dpy, unsigned shape) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    ::Window w = XCreateWindow(dpy, DefaultRootWindow(dpy), 1000, 740, 20, 20, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect, &a);
    Cursor cur = XCreateFontCursor(dpy, shape);
    XDefineCursor(dpy, w, cur);
    XMapRaised(dpy, w);
    XSync(dpy, False);
    inkw_test::movePointer(dpy, 1010, 750);
    ShownCursor c = cursorOnScreen(dpy);
    XDestroyWindow(dpy, w);
    XFreeCursor(dpy, cur);
    XSync(dpy, False);
    return c;
}

HCURSOR g_clientCursor = nullptr;  // what the window's WM_SETCURSOR sets over its client area

LRESULT CALLBACK cursorProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_SETCURSOR && LOWORD(l) == HTCLIENT && g_clientCursor) {
        SetCursor(g_clientCursor);
        return TRUE;
    }
    return DefWindowProcA(h, m, w, l);
}

// The shapes the layer's cursors show as on the display: the class's cursor over the client area,
// the sizing arrows over the frame, the one a window's WM_SETCURSOR sets, and a program's own
// cursor drawn from its mask with its hot spot.
TEST_F(X11Display, TheCursorShownIsTheOneTheWindowChoseForWhereThePointerIs) {
    int event = 0, error = 0;
    ASSERT_TRUE(XFixesQueryExtension(dpy(), &event, &error)) << "the server has no XFIXES";
    WNDCLASSA wc{};
    wc.lpfnWndProc = cursorProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "X11CursorWindow";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND hwnd = CreateWindowExA(0, "X11CursorWindow", "cursors", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    const ShownCursor arrow = fontCursor(dpy(), XC_left_ptr),
                      corner = fontCursor(dpy(), XC_bottom_right_corner),
                      sideways = fontCursor(dpy(), XC_sb_h_double_arrow), watch = fontCursor(dpy(), XC_watch);
    ASSERT_NE(arrow, corner);
    auto over = [&](int x, int y) {
        inkw_test::movePointer(dpy(), x, y);
        EXPECT_TRUE(inkw::automation::syncDisplay());
        return cursorOnScreen(dpy());
    };
    EXPECT_EQ(over(250, 200), arrow) << "the class's cursor over the client area";
    EXPECT_EQ(over(398, 298), corner) << "the corner of the sizing frame";
    EXPECT_EQ(over(101, 200), sideways) << "the left edge";
    g_clientCursor = LoadCursorA(nullptr, IDC_WAIT);
    EXPECT_EQ(over(251, 200), watch) << "what WM_SETCURSOR chose";

    // A cursor of the program's own: a 32 x 32 cross of black lines, its hot spot at the centre.
    std::vector<BYTE> andMask(32 * 4, 0xFF), xorMask(32 * 4, 0x00);
    for (int i = 0; i < 32; ++i) {
        auto clear = [&](int x, int y) { andMask[size_t(y * 4 + x / 8)] &= BYTE(~(0x80 >> (x % 8))); };
        clear(16, i);
        clear(i, 16);
    }
    HBITMAP maskBits = CreateBitmap(32, 64, 1, 1, nullptr);
    std::vector<BYTE> both(andMask);
    both.insert(both.end(), xorMask.begin(), xorMask.end());
    SetBitmapBits(maskBits, LONG(both.size()), both.data());
    ICONINFO ii{FALSE, 16, 16, maskBits, nullptr};
    HCURSOR own = reinterpret_cast<HCURSOR>(CreateIconIndirect(&ii));
    ASSERT_TRUE(own);
    g_clientCursor = own;
    ShownCursor mine = over(250, 201);
    EXPECT_EQ((std::vector<int>{mine.width, mine.height, mine.xhot, mine.yhot}),
              (std::vector<int>{32, 32, 16, 16}));
    // Opaque black on the cross, see-through elsewhere.
    auto pixel = [&](int x, int y) {
        return mine.pixels.empty() ? 0ul : mine.pixels[size_t(y * mine.width + x)];
    };
    EXPECT_EQ(pixel(16, 3) >> 24, 0xFFu);
    EXPECT_EQ(pixel(16, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixel(3, 16) >> 24, 0xFFu);
    EXPECT_EQ(pixel(3, 3) >> 24, 0u);
    g_clientCursor = nullptr;
    DestroyWindow(hwnd);
    DestroyIcon(reinterpret_cast<HICON>(own));
    DeleteObject(maskBits);
}

// A key whose symbol is a Japanese character (as an input method or a keyboard layout may send
// it) arrives as the character's two bytes of code page 932, lead byte first.
TEST_F(X11Display, AKeyThatTypesAJapaneseCharacterArrivesAsItsCodePageBytes) {
    int low = 0, high = 0;
    XDisplayKeycodes(dpy(), &low, &high);
    KeySym keys[] = {0x1003042 /* あ */, 0x1004E00 /* 一 */, 0x10030AB /* カ */};
    const int count = int(sizeof keys / sizeof keys[0]);
    XChangeKeyboardMapping(dpy(), high - count, 1, keys, count);
    XSync(dpy(), False);
    HWND hwnd = makeWindow("typing", 100, 100, 300, 200);
    SetForegroundWindow(hwnd);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    MessageRecorder rec({hwnd});
    for (KeySym k : keys) inkw_test::tapKeysym(dpy(), k);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    std::string chars;
    for (const Recorded& r : rec.messages())
        if (r.message == WM_CHAR) chars += char(r.wParam);
    EXPECT_EQ(chars, cp932("あ一カ"));
    DestroyWindow(hwnd);
}

// A group box made after its radio buttons lies above them: a click goes through it to the radio
// button, and its repainting leaves them drawn.
TEST_F(X11Display, AClickThroughAGroupBoxChoosesTheRadioButtonUnderIt) {
    HWND hwnd = makeWindow("group", 100, 100, 300, 160);
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HWND first = CreateWindowExA(0, "Button", "A", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 20,
                                 30, 100, 20, hwnd, reinterpret_cast<HMENU>(11), inst, nullptr);
    HWND second = CreateWindowExA(0, "Button", "B", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 20, 60, 100,
                                  20, hwnd, reinterpret_cast<HMENU>(12), inst, nullptr);
    CreateWindowExA(0, "Button", "G", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 200, 90, hwnd,
                    reinterpret_cast<HMENU>(13), inst, nullptr);
    SendMessageA(first, BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    RECT r;
    GetWindowRect(second, &r);
    inkw_test::clickAt(dpy(), r.left + 6, (r.top + r.bottom) / 2);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    EXPECT_EQ(SendMessageA(second, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Both marks are still on the screen: their pixels are not all the face colour.
    auto shown = inkw_test::findTop(dpy(), "group");
    ASSERT_TRUE(shown);
    auto pixels = inkw_test::windowPixels(dpy(), shown->id, shown->width, shown->height);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    uint32_t face = 0xC0C0C0;
    for (HWND radio : {first, second}) {
        GetWindowRect(radio, &r);
        int marked = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.left + 13; ++x)
                marked += pixels[size_t(y - wr.top) * size_t(shown->width) + size_t(x - wr.left)] != face;
        EXPECT_GT(marked, 20) << "a radio button's mark was wiped";
    }
    DestroyWindow(hwnd);
}

// The person answers a modal loop on the screen, from another thread standing for the person.
TEST_F(X11Display, AMessageBoxWaitsForThePersonAndEnterAnswersIt) {
    HWND owner = makeWindow("owner", 100, 100, 300, 200);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    std::string seen;
    std::thread person([&] {
        if (auto box = inkw_test::waitForTop(dpy(), "確認")) {
            seen = box->title;
            inkw_test::tapKeysym(dpy(), XK_Return);
        }
    });
    int answer =
        MessageBoxA(owner, cp932("用紙を補給しましたか。").c_str(), cp932("確認").c_str(), MB_OKCANCEL);
    person.join();
    EXPECT_EQ(seen, "確認");
    EXPECT_EQ(answer, IDOK);
    DestroyWindow(owner);
}

TEST_F(X11Display, AltAndAMnemonicOpenTheMenuBarAsAWindowAndTheKeysChooseFromIt) {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "&Open");
    AppendMenuA(file, MF_STRING, 101, "E&xit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HWND hwnd = CreateWindowExA(0, "X11TestWindow", "menus", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                                bar, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    MessageRecorder rec({hwnd});
    bool popupShown = false;
    std::thread person([&] {
        inkw_test::pressKeysym(dpy(), XK_Alt_L, true);
        inkw_test::tapKeysym(dpy(), XK_f);
        inkw_test::pressKeysym(dpy(), XK_Alt_L, false);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!popupShown && std::chrono::steady_clock::now() < deadline) {
            for (auto& t : inkw_test::topWindows(dpy()))
                if (t.viewable && t.overrideRedirect) popupShown = true;
            if (!popupShown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        inkw_test::tapKeysym(dpy(), XK_Down);
        inkw_test::tapKeysym(dpy(), XK_Return);
    });
    // The menu's loop runs inside the pumping here, until the choice ends it.
    UINT command = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!command && std::chrono::steady_clock::now() < deadline) {
        inkw::automation::syncDisplay();
        for (const Recorded& r : rec.messages())
            if (r.message == WM_COMMAND) command = LOWORD(r.wParam);
        if (!command) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    person.join();
    EXPECT_TRUE(popupShown) << "the popup was not shown as a window";
    EXPECT_EQ(command, 101u);
    DestroyWindow(hwnd);
}

std::vector<HELPINFO> g_help;
std::atomic<int> g_helps{0};
LRESULT CALLBACK helpProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_HELP) {
        g_help.push_back(*reinterpret_cast<const HELPINFO*>(l));
        ++g_helps;
        return TRUE;
    }
    return DefWindowProcA(h, m, w, l);
}

TEST_F(X11Display, F1AsksForHelpOnTheFocusedWindowAndInAnOpenMenuOnItsSelectedItem) {
    ASSERT_TRUE(inkw_test::hasXTest(dpy()));
    WNDCLASSA wc{};
    wc.lpfnWndProc = helpProc;
    wc.lpszClassName = "X11HelpWindow";
    RegisterClassA(&wc);
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "&Open");
    AppendMenuA(file, MF_STRING, 101, "E&xit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HWND hwnd = CreateWindowExA(0, "X11HelpWindow", "help", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                                bar, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    g_help.clear();
    g_helps = 0;
    auto waitFor = [](const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
    };
    std::atomic<bool> personDone{false};
    bool popupShown = false, helpInMenu = false;
    std::thread person([&] {
        inkw_test::tapKeysym(dpy(), XK_F1);
        waitFor([] { return g_helps >= 1; });
        // The menu opens from the keyboard with its first item selected; F1 asks about it.
        inkw_test::pressKeysym(dpy(), XK_Alt_L, true);
        inkw_test::tapKeysym(dpy(), XK_f);
        inkw_test::pressKeysym(dpy(), XK_Alt_L, false);
        popupShown = waitFor([&] {
            for (auto& t : inkw_test::topWindows(dpy()))
                if (t.viewable && t.overrideRedirect) return true;
            return false;
        });
        inkw_test::tapKeysym(dpy(), XK_F1);
        helpInMenu = waitFor([] { return g_helps >= 2; });
        inkw_test::tapKeysym(dpy(), XK_Escape);
        inkw_test::tapKeysym(dpy(), XK_Escape);
        personDone = true;
    });
    // The menu's loop runs inside the pumping here, until the person closes it.
    waitFor([&] {
        inkw::automation::syncDisplay();
        return personDone.load();
    });
    person.join();
    inkw::automation::syncDisplay();
    EXPECT_TRUE(popupShown) << "the popup was not shown as a window";
    EXPECT_TRUE(helpInMenu);
    ASSERT_EQ(g_help.size(), 2u);
    EXPECT_EQ(g_help[0].iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(g_help[0].hItemHandle, hwnd);
    EXPECT_EQ(g_help[1].iContextType, HELPINFO_MENUITEM);
    EXPECT_EQ(g_help[1].iCtrlId, 100);
    EXPECT_EQ(g_help[1].hItemHandle, file);
    DestroyWindow(hwnd);
}

// A display that goes away leaves the windows working, off screen.
TEST_F(X11Display, WhenTheServerGoesAwayTheWindowsGoOnHeadless) {
    HWND hwnd = makeWindow("going", 100, 100, 200, 100);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    // A connection that is in a request when the server goes away (as the display's own may be at
    // any moment) hears of it through its exit handler, and the process goes on.
    Display* other = XOpenDisplay(server_.name().c_str());
    ASSERT_TRUE(other);
    bool broken = false;
    XSetIOErrorExitHandler(
        other, [](Display*, void* flag) { *static_cast<bool*>(flag) = true; }, &broken);
    server_.stop();
    XSync(other, False);
    EXPECT_TRUE(broken);
    XCloseDisplay(other);
    SetWindowTextA(hwnd, "gone");
    InvalidateRect(hwnd, nullptr, TRUE);
    EXPECT_FALSE(inkw::automation::syncDisplay());
    HWND later = makeWindow("later", 10, 10, 100, 60);
    inkw::automation::pumpUntilIdle();
    EXPECT_EQ(inkw::automation::windowText(hwnd), "gone");
    EXPECT_TRUE(IsWindow(later));
    auto picture = inkw::display::capture(later);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 100);
    DestroyWindow(later);
    DestroyWindow(hwnd);
}

// On a desktop a balloon goes to the session bus's notification service; here a stand-in for the
// bus's command-line client writes down what it was asked.
TEST_F(X11Display, ABalloonBecomesADesktopNotificationThroughTheSessionBus) {
    std::string bin = root() + "/bin", said = root() + "/notify.args";
    std::filesystem::create_directories(bin);
    {
        std::ofstream client(bin + "/gdbus");
        client << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << said << ".tmp\nmv "
               << said << ".tmp " << said << "\n";
    }
    std::filesystem::permissions(bin + "/gdbus", std::filesystem::perms::owner_all);
    ::setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    HWND hwnd = makeWindow("notifying", 100, 100, 200, 100);
    ASSERT_TRUE(inkw::automation::syncDisplay());
    NOTIFYICONDATAA n{};
    n.cbSize = sizeof n;
    n.hWnd = hwnd;
    n.uID = 1;
    n.uFlags = NIF_INFO;
    std::strcpy(n.szInfo, cp932("紙づまりです").c_str());
    std::strcpy(n.szInfoTitle, cp932("Inkwarden PSW - 2階").c_str());
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &n));
    std::string args;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (args.empty() && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(said);
        std::stringstream ss;
        ss << in.rdbuf();
        args = ss.str();
        if (args.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(args.find("--method=org.freedesktop.Notifications.Notify\n"), std::string::npos) << args;
    EXPECT_NE(args.find("\n'Inkwarden PSW - 2階'\n'紙づまりです'\n"), std::string::npos) << args;
    DestroyWindow(hwnd);
}

}  // namespace
