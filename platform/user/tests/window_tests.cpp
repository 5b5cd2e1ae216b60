// Windows: the messages of creation, showing, sizing and destruction compared with the sequences
// Windows produces, long values and subclassing, texts, relations, finding and geometry.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/machine_settings.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using inkw::automation::MessageRecorder;

LRESULT CALLBACK plainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class Windows : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = "InkwTest";
        ASSERT_TRUE(RegisterClassA(&wc));
    }
    static std::vector<UINT> ids(const MessageRecorder& r) {
        std::vector<UINT> out;
        for (auto& m : r.messages()) out.push_back(m.message);
        return out;
    }
};

// The sequences a black-box program records on Windows for the same calls (messages the platform
// does not have, such as palette and input-method notices, left out).
TEST_F(Windows, CreateShowSizeAndDestroySendTheMessagesInWindowsOrder) {
    MessageRecorder rec;
    HWND top = CreateWindowExA(0, "InkwTest", "x", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(top);
    EXPECT_EQ(ids(rec), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));

    rec.clear();
    HWND child = CreateWindowExA(0, "InkwTest", "c", WS_CHILD | WS_VISIBLE, 1, 2, 30, 40, top, (HMENU)5,
                                 nullptr, nullptr);
    ASSERT_TRUE(child);
    EXPECT_EQ(ids(rec), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                           WM_PARENTNOTIFY, WM_SHOWWINDOW}));
    EXPECT_EQ(rec.messages()[5].hwnd, top);
    EXPECT_EQ(rec.messages()[5].wParam, MAKEWPARAM(WM_CREATE, 5));

    struct Step {
        const char* name;
        int cmd;
        std::vector<UINT> expected;
    };
    const std::vector<Step> steps = {
        {"show",
         SW_SHOWNORMAL,
         {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
          WM_NCPAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}},
        {"hide",
         SW_HIDE,
         {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
          WM_ACTIVATEAPP, WM_KILLFOCUS}},
        {"show without activating",
         SW_SHOWNOACTIVATE,
         {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCPAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGED}},
        {"minimise",
         SW_MINIMIZE,
         {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_NCPAINT, WM_WINDOWPOSCHANGED, WM_MOVE,
          WM_SIZE}},
        {"restore",
         SW_RESTORE,
         {WM_QUERYOPEN, WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_ACTIVATEAPP, WM_NCACTIVATE,
          WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
        {"maximise",
         SW_MAXIMIZE,
         {WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE, WM_NCPAINT, WM_ERASEBKGND,
          WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
    };
    MessageRecorder topOnly({top});
    for (const Step& s : steps) {
        topOnly.clear();
        ShowWindow(top, s.cmd);
        EXPECT_EQ(ids(topOnly), s.expected) << s.name;
    }
    auto sizes = topOnly.messages();
    EXPECT_EQ(sizes.back().wParam, WPARAM(SIZE_MAXIMIZED));
    EXPECT_TRUE(IsZoomed(top));
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(top));

    topOnly.clear();
    SetWindowPos(top, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ids(topOnly), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_NCCALCSIZE,
                                               WM_NCPAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGED, WM_SIZE}));
    topOnly.clear();
    MoveWindow(top, 5, 6, 400, 300, TRUE);
    EXPECT_EQ(ids(topOnly),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO, WM_WINDOWPOSCHANGED, WM_MOVE}));

    SetActiveWindow(top);
    rec.clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> got;
    for (auto& m : rec.messages()) got.emplace_back(m.hwnd, m.message);
    std::vector<std::pair<HWND, UINT>> want = {
        {top, WM_WINDOWPOSCHANGING}, {top, WM_WINDOWPOSCHANGED}, {top, WM_NCACTIVATE}, {top, WM_ACTIVATE},
        {top, WM_ACTIVATEAPP},       {top, WM_KILLFOCUS},        {top, WM_DESTROY},    {child, WM_DESTROY},
        {child, WM_NCDESTROY},       {top, WM_NCDESTROY}};
    EXPECT_EQ(got, want);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Windows, PopupHearsSizeAndPlaceAtCreationAndChildDestroyNotifiesParent) {
    HWND pop =
        CreateWindowExA(0, "InkwTest", "p", WS_POPUP, 10, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
    MessageRecorder rec;
    HWND child = CreateWindowExA(0, "InkwTest", "c", WS_CHILD, 1, 2, 30, 40, pop, (HMENU)7, nullptr, nullptr);
    rec.clear();
    DestroyWindow(child);
    std::vector<UINT> got;
    for (auto& m : rec.messages()) got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_PARENTNOTIFY, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(rec.messages()[0].wParam, MAKEWPARAM(WM_DESTROY, 7));
    DestroyWindow(pop);
}

LRESULT CALLBACK refuseCreate(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CREATE) return -1;
    return DefWindowProcA(h, m, w, l);
}
LRESULT CALLBACK refuseNcCreate(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE) return FALSE;
    return DefWindowProcA(h, m, w, l);
}

TEST_F(Windows, CreationRefusalsAndErrors) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = refuseCreate;
    wc.lpszClassName = "Refuse";
    ASSERT_TRUE(RegisterClassA(&wc));
    MessageRecorder rec;
    EXPECT_EQ(CreateWindowExA(0, "Refuse", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    std::vector<UINT> got;
    for (auto& m : rec.messages()) got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    wc.lpfnWndProc = refuseNcCreate;
    wc.lpszClassName = "RefuseNc";
    ASSERT_TRUE(RegisterClassA(&wc));
    EXPECT_EQ(CreateWindowExA(0, "RefuseNc", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);

    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(CreateWindowExA(0, "InkwTest", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TLW_WITH_WSCHILD));
    HWND h = CreateWindowExA(0, "InkwTest", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(UnregisterClassA("InkwTest", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassA("inkwtest", nullptr));
    EXPECT_FALSE(UnregisterClassA("InkwTest", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));
    SetLastError(0);
    EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Windows, ClassNamesIgnoreTheCaseOfLettersButNotOfTrailBytes) {
    // "\x83\x41" (ア) and "\x83\x61" (ャ): their trail bytes look like 'A' and 'a'.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Kana\x83\x41";
    ASSERT_TRUE(RegisterClassA(&wc));
    WNDCLASSA found{};
    EXPECT_TRUE(GetClassInfoA(nullptr, "KANA\x83\x41", &found));
    EXPECT_FALSE(GetClassInfoA(nullptr, "Kana\x83\x61", &found));
    wc.lpszClassName = "Kana\x83\x61";
    EXPECT_TRUE(RegisterClassA(&wc));
    HWND h = CreateWindowExA(0, "kana\x83\x61", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    char name[32] = {};
    GetClassNameA(h, name, sizeof(name));
    EXPECT_STREQ(name, "Kana\x83\x61");
    DestroyWindow(h);
    // Window properties follow the same rule.
    h = CreateWindowExA(0, "Kana\x83\x41", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(SetPropA(h, "Mark\x83\x41", reinterpret_cast<HANDLE>(1)));
    EXPECT_EQ(GetPropA(h, "MARK\x83\x41"), reinterpret_cast<HANDLE>(1));
    EXPECT_EQ(GetPropA(h, "Mark\x83\x61"), nullptr);
    RemovePropA(h, "Mark\x83\x41");
    DestroyWindow(h);
}

WNDPROC g_previous;
std::vector<UINT> g_subclassSaw;
LRESULT CALLBACK subclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    g_subclassSaw.push_back(m);
    if (m == WM_USER + 1) return 42;
    return CallWindowProcA(g_previous, h, m, w, l);
}
LRESULT CALLBACK countingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 2) return 7;
    return DefWindowProcA(h, m, w, l);
}

TEST_F(Windows, LongValuesUserDataAndSubclassing) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = countingProc;
    wc.cbWndExtra = int(2 * sizeof(LONG_PTR));
    wc.cbClsExtra = 8;
    wc.lpszClassName = "Extra";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_TRUE(RegisterClassExA(&wc));
    HWND h = CreateWindowExA(WS_EX_TOOLWINDOW, "Extra", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_TRUE(h);

    int record = 0;
    EXPECT_EQ(SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&record)), 0);
    EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&record));  // full 64 bits
    SetWindowLongPtrA(h, sizeof(LONG_PTR), 0x1122334455667788LL);
    EXPECT_EQ(GetWindowLongPtrA(h, sizeof(LONG_PTR)), 0x1122334455667788LL);
    EXPECT_EQ(GetWindowLongA(h, int(2 * sizeof(LONG_PTR)) - 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
    EXPECT_EQ(DWORD(GetWindowLongA(h, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW, DWORD(WS_EX_TOOLWINDOW));
    EXPECT_EQ(GetClassLongPtrA(h, GCLP_HBRBACKGROUND), ULONG_PTR(COLOR_WINDOW + 1));
    SetClassLongA(h, 4, 99);
    EXPECT_EQ(GetClassLongA(h, 4), 99u);

    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    EXPECT_EQ(g_previous, countingProc);
    EXPECT_EQ(SendMessageA(h, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(SendMessageA(h, WM_USER + 2, 0, 0), 7);  // passed on to the original
    EXPECT_EQ(g_subclassSaw, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));

    LONG style = GetWindowLongA(h, GWL_STYLE);
    MessageRecorder rec({h});
    SetWindowLongA(h, GWL_STYLE, style | WS_BORDER);
    std::vector<UINT> got;
    for (auto& m : rec.messages()) got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    DestroyWindow(h);
}

TEST_F(Windows, TextsRelationsAndFinding) {
    HWND top = CreateWindowExA(0, "InkwTest", "\x83\x76\x83\x8a\x83\x93\x83\x5e", WS_OVERLAPPEDWINDOW, 0, 0,
                               200, 100, nullptr, nullptr, nullptr, nullptr);  // "プリンタ"
    HWND a = CreateWindowExA(0, "InkwTest", "a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, (HMENU)101,
                             nullptr, nullptr);
    HWND b = CreateWindowExA(0, "InkwTest", "b", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, (HMENU)102,
                             nullptr, nullptr);
    HWND owned = CreateWindowExA(0, "InkwTest", "o", WS_POPUP, 0, 0, 10, 10, a, nullptr, nullptr, nullptr);

    char buf[16];
    EXPECT_EQ(GetWindowTextA(top, buf, sizeof buf), 8);
    EXPECT_EQ(GetWindowTextLengthA(top), 8);
    EXPECT_EQ(GetWindowTextA(top, buf, 4), 2);  // never half a double-byte character
    EXPECT_STREQ(buf, "\x83\x76");
    EXPECT_TRUE(SetWindowTextA(b, "bee"));
    EXPECT_EQ(inkw::automation::windowText(b), "bee");

    EXPECT_EQ(GetParent(a), top);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);  // the owner is the top-level window
    EXPECT_EQ(GetParent(owned), top);
    EXPECT_TRUE(IsChild(top, a));
    EXPECT_FALSE(IsChild(top, owned));
    EXPECT_EQ(GetDlgItem(top, 102), b);
    EXPECT_EQ(GetDlgCtrlID(a), 101);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);  // the oldest sibling is on top, as on Win32
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(top, GW_CHILD), GetWindow(b, GW_HWNDFIRST));
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
    EXPECT_EQ(FindWindowA("inktest", nullptr), nullptr);
    EXPECT_EQ(FindWindowA("INKWTEST", "\x83\x76\x83\x8a\x83\x93\x83\x5e"), top);
    EXPECT_EQ(FindWindowExA(top, nullptr, nullptr, "a"), a);
    EXPECT_EQ(FindWindowExA(top, a, "InkwTest", nullptr), b);
    std::vector<HWND> seen;
    EnumChildWindows(
        top,
        [](HWND h, LPARAM l) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{a, b}));
    seen.clear();
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen.size(), 2u);
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(owned));  // owned windows go with their owner
}

TEST_F(Windows, FrameMetricsFollowTheOldAndTheNewLook) {
    // A title bar without a sizing frame: the fixed 3-D frame on the new look; on the old look the
    // caption implies a single border, and only a dialog's modal frame is the wide one.
    struct Case {
        inkw::machine::WindowsVersion version;
        int edge, caption, dlgFrame, captionFrame;
    };
    for (const Case& c : {Case{inkw::machine::WindowsVersion::WindowsNT40, 2, 19, 3, 3},
                          Case{inkw::machine::WindowsVersion::Windows95, 2, 19, 3, 3},
                          Case{inkw::machine::WindowsVersion::WindowsNT351, 0, 20, 4, 1}}) {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(c.version).ok());
        EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), c.edge);
        EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), c.caption);
        EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), c.dlgFrame);
        RECT modal{0, 0, 100, 50};
        AdjustWindowRectEx(&modal, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
        EXPECT_EQ(modal.left, -c.dlgFrame);
        RECT r{0, 0, 100, 50};
        AdjustWindowRectEx(&r, WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_CLIENTEDGE);
        EXPECT_EQ(r.left, -(c.captionFrame + c.edge));
        EXPECT_EQ(r.top, -(c.captionFrame + c.caption + c.edge));
        HWND h = CreateWindowExA(WS_EX_CLIENTEDGE, "InkwTest", "", WS_CAPTION | WS_SYSMENU, 10, 10,
                                 r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        RECT client;
        GetClientRect(h, &client);
        EXPECT_EQ(client.right, 100);
        EXPECT_EQ(client.bottom, 50);
        POINT p{0, 0};
        ClientToScreen(h, &p);
        EXPECT_EQ(p.x, 10 + c.captionFrame + c.edge);
        DestroyWindow(h);
    }
    ASSERT_TRUE(inkw::machine::setScreenSize(SIZE{800, 600}).ok());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
}

TEST_F(Windows, ZOrderWithTheTopmostBand) {
    auto make = [](const char* t) {
        return CreateWindowExA(0, "InkwTest", t, WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    };
    HWND a = make("a"), b = make("b");
    auto order = [] {
        std::vector<HWND> v;
        EnumWindows(
            [](HWND h, LPARAM l) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&v));
        return v;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{b, a}));
    ASSERT_TRUE(SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
    HWND c = make("c");  // a new window stays below the topmost band
    EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order().back(), c);
    EXPECT_TRUE(BringWindowToTop(b));
    EXPECT_EQ(order().front(), b);
    EXPECT_EQ(GetActiveWindow(), b);  // bringing a top-level window up activates it

    // Owned windows stay above their owner, in their own order, when the owner comes up.
    HWND owned = CreateWindowExA(0, "InkwTest", "o", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, a, nullptr, nullptr,
                                 nullptr);
    HWND second = CreateWindowExA(0, "InkwTest", "o2", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, owned, nullptr,
                                  nullptr, nullptr);
    EXPECT_TRUE(BringWindowToTop(b));
    EXPECT_TRUE(BringWindowToTop(a));
    std::vector<HWND> now = order();
    ASSERT_GE(now.size(), 3u);
    EXPECT_EQ((std::vector<HWND>{now[0], now[1], now[2]}), (std::vector<HWND>{second, owned, a}));
}

TEST_F(Windows, IconsSetOnAWindowAreKeptAndHandedBack) {
    HWND h = CreateWindowExA(0, "InkwTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
    HICON big = LoadIconA(nullptr, IDI_HAND), small = LoadIconA(nullptr, IDI_ASTERISK);
    ASSERT_TRUE(big && small);
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(SendMessageA(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(SendMessageA(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
    // Setting again hands back the icon replaced.
    EXPECT_EQ(SendMessageA(h, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_BIG, 0), 0);
    DestroyWindow(h);
}

TEST_F(Windows, PlacementEnablingCaptureAndLocalBroadcast) {
    HWND h = CreateWindowExA(0, "InkwTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "InkwTest", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, h, (HMENU)1, nullptr,
                                 nullptr);
    ShowWindow(h, SW_MAXIMIZE);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMAXIMIZED));
    EXPECT_EQ(wp.rcNormalPosition.left, 30);
    EXPECT_EQ(wp.rcNormalPosition.right, 230);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME));
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{5, 6, 105, 56};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 56);
    EXPECT_FALSE(IsZoomed(h));

    SetFocus(child);
    MessageRecorder rec({h, child});
    EXPECT_FALSE(EnableWindow(h, FALSE));  // it was enabled
    EXPECT_FALSE(IsWindowEnabled(h));
    EXPECT_EQ(GetFocus(), nullptr);  // focus leaves a disabled window
    EXPECT_TRUE(EnableWindow(h, TRUE));
    std::vector<std::pair<HWND, UINT>> got;
    for (auto& m : rec.messages()) got.emplace_back(m.hwnd, m.message);
    EXPECT_EQ(got,
              (std::vector<std::pair<HWND, UINT>>{{child, WM_KILLFOCUS}, {h, WM_ENABLE}, {h, WM_ENABLE}}));

    EXPECT_EQ(SetCapture(child), nullptr);
    EXPECT_EQ(GetCapture(), child);
    rec.clear();
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].message, UINT(WM_CAPTURECHANGED));

    // A broadcast reaches top-level windows only.
    rec.clear();
    SendMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("windows"));
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].hwnd, h);
    EXPECT_STREQ(reinterpret_cast<const char*>(rec.messages()[0].lParam), "windows");
    DestroyWindow(h);
}

bool g_destroyedInside = false;
LRESULT CALLBACK selfDestroying(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
        DestroyWindow(h);
        // The window is gone but this handler still runs safely to its end.
        g_destroyedInside = !IsWindow(h);
        SetWindowTextA(h, "late");
        return 5;
    }
    return DefWindowProcA(h, m, w, l);
}

TEST_F(Windows, WindowDestroyedInItsOwnHandlerIsSafe) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = selfDestroying;
    wc.lpszClassName = "SelfDestroy";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND h = CreateWindowExA(0, "SelfDestroy", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    PostMessageA(h, WM_USER + 5, 0, 0);
    EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 5);
    EXPECT_TRUE(g_destroyedInside);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));  // its posted messages went with it
}

}  // namespace
