// Tests of the status window frame (layout, settings, messages), through the loaded plug-in.
#include <inkw/automation.h>
#include <inkw/machine_settings.h>

#include <optional>

#include "plugin_fixture.h"

namespace {

using inkw::machine::WindowsVersion;
using lampwin_test::kPrinter;
using lampwin_test::Plugin;

constexpr const char* kSettingsKey = "Software\\ZOK\\Inkwarden\\Office 450 2F\\PSW";
// All panes on the newer look, 458 x 402 with the status bar counted as 20, on 1024 x 768.
constexpr POINT kCentre{(1024 - 458) / 2, (768 - 402) / 2};

std::optional<DWORD> readDword(const char* keyName, const char* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, data = 0, size = sizeof data;
    LONG e = RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    RegCloseKey(key);
    if (e != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return data;
}

void writeDword(const char* value, DWORD data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    RegCloseKey(key);
}

RECT windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// A child's rectangle in its parent's client coordinates.
RECT rectInParent(HWND child) {
    RECT r = windowRect(child);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inkw::automation::Query byClass(const std::string& cls) {
    inkw::automation::Query q;
    q.cls = cls;
    return q;
}
inkw::automation::Query byId(int id) {
    inkw::automation::Query q;
    q.id = id;
    return q;
}
inkw::automation::Query byText(const std::string& text) {
    inkw::automation::Query q;
    q.text = text;
    return q;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string show(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

class FrameWindow : public Plugin {
protected:
    // The printer's window created, after the machine and its settings are made ready.
    void start(WindowsVersion version = WindowsVersion::WindowsNT40) {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(version).ok());
        load(STATHUB_LIBRARY);
        addPrinter();
    }
    void open() {
        ASSERT_EQ(init(kPrinter, parent), 0);
        ASSERT_EQ(display(main, 1), 0);
        pumpAwhile(50);
    }
    HWND pane(const std::string& cls) const { return inkw::automation::findDescendant(main, byClass(cls)); }
    HWND infoPane() const { return pane(std::string("InfoClass ") + kPrinter); }
    HWND visualPane() const { return pane(std::string("BMPClass ") + kPrinter); }
    HWND statusBar() const { return inkw::automation::findDescendant(main, byId(201)); }
    // What the status bar adds below the panes: its own height once it exists, 20 before.
    int statusBarHeight() const {
        HWND bar = statusBar();
        if (!bar) return 20;
        RECT r = windowRect(bar);
        return r.bottom - r.top;
    }
};

// ---- Layout ----

// The panes from the top: toolbar 26, information 42 + 2, visual 150 + 2, job area 116 + 2; the
// frame adds caption, menu and two borders (edges on the newer look).
struct LayoutCase {
    const char* name;
    DWORD bits;
    WindowsVersion version;
    int infoTop;
    int visualTop;  // -1: hidden
    int jobTop;     // -1: hidden
    int panesHeight;
    bool statusBar;
};

class FrameLayout : public FrameWindow, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FrameLayout, PanesStackAndTheWindowFitsThem) {
    const LayoutCase& c = GetParam();
    start(c.version);
    writeDword("DisplayWindowArea", c.bits);
    open();

    bool newer = c.version != WindowsVersion::WindowsNT351;
    // Caption 19 and menu 19 with edges of 2 on the newer look; 20, 18 and borders of 1 on the old.
    int frameWidth = newer ? 458 : 456;
    int frameHeight = newer ? 19 + 19 + 4 : 20 + 18 + 2;
    int expectedHeight = c.panesHeight + (c.statusBar ? statusBarHeight() : 0) + frameHeight;
    RECT frame = windowRect(main);
    EXPECT_EQ(frame.right - frame.left, frameWidth);
    EXPECT_EQ(frame.bottom - frame.top, expectedHeight);
    if (!newer) {
        // On the old look the frame is the single border the size was computed with, so the
        // client area holds the panes exactly.
        RECT client{};
        GetClientRect(main, &client);
        EXPECT_EQ(client.right, 454);
        EXPECT_EQ(client.bottom, c.panesHeight + (c.statusBar ? statusBarHeight() : 0));
    }

    HWND info = infoPane();
    ASSERT_TRUE(info);
    EXPECT_TRUE(IsWindowVisible(info));
    RECT infoRect = rectInParent(info);
    EXPECT_TRUE(sameRect(infoRect, RECT{2, c.infoTop, 452, c.infoTop + 42})) << show(infoRect);

    HWND visual = visualPane();
    ASSERT_TRUE(visual);
    RECT visualRect = rectInParent(visual);
    if (c.visualTop < 0) {
        EXPECT_FALSE(IsWindowVisible(visual));
        RECT r = windowRect(visual);
        EXPECT_EQ(r.right - r.left, 0);
        EXPECT_EQ(r.bottom - r.top, 0);
    } else {
        EXPECT_TRUE(IsWindowVisible(visual));
        EXPECT_TRUE(sameRect(visualRect, RECT{2, c.visualTop, 452, c.visualTop + 150})) << show(visualRect);
    }

    ASSERT_TRUE(jobArea);
    EXPECT_EQ(IsWindowVisible(jobArea) != FALSE, c.jobTop >= 0);
    if (c.jobTop >= 0) {
        RECT jobRect = rectInParent(jobArea);
        EXPECT_TRUE(sameRect(jobRect, RECT{2, c.jobTop, 452, c.jobTop + 116})) << show(jobRect);
    }
    HWND toolbar = inkw::automation::findDescendant(main, byId(502));
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(IsWindowVisible(toolbar) != FALSE, (c.bits & 1) != 0);
    HWND bar = statusBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(IsWindowVisible(bar) != FALSE, c.statusBar);
    if (c.statusBar) {
        // The bar stands along the bottom of the client area, as tall as the window made room for.
        RECT barRect = rectInParent(bar);
        RECT client{};
        GetClientRect(main, &client);
        EXPECT_EQ(barRect.bottom, client.bottom);
        EXPECT_EQ(barRect.bottom - barRect.top, statusBarHeight());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bits, FrameLayout,
    ::testing::Values(LayoutCase{"AllNewer", 15, WindowsVersion::WindowsNT40, 26, 70, 222, 340, true},
                      LayoutCase{"AllOld", 15, WindowsVersion::WindowsNT351, 26, 70, 222, 340, true},
                      LayoutCase{"AllWindows95", 15, WindowsVersion::Windows95, 26, 70, 222, 340, true},
                      LayoutCase{"NoneNewer", 0, WindowsVersion::WindowsNT40, 0, -1, -1, 44, false},
                      LayoutCase{"NoneOld", 0, WindowsVersion::WindowsNT351, 0, -1, -1, 44, false},
                      LayoutCase{"ToolbarAndJobArea", 5, WindowsVersion::WindowsNT40, 26, -1, 70, 188, false},
                      LayoutCase{"VisualAndStatusBarOld", 10, WindowsVersion::WindowsNT351, 0, 44, -1, 196,
                                 true},
                      LayoutCase{"JobAreaOnly", 4, WindowsVersion::Windows98, 0, -1, 44, 162, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// ---- Settings ----

TEST_F(FrameWindow, FirstStartWritesEveryDefaultAndTheCentredPosition) {
    start();
    open();
    EXPECT_EQ(readDword(kSettingsKey, "DisplayWindowArea"), 15u);
    EXPECT_EQ(readDword(kSettingsKey, "SoundCondition"), 1u);
    EXPECT_EQ(readDword(kSettingsKey, "AlwaysOnTop"), 0u);
    EXPECT_EQ(readDword(kSettingsKey, "Animation"), 1u);
    // Centred before the window exists, with the status bar counted as 20: 458 x 402.
    RECT frame = windowRect(main);
    EXPECT_EQ(frame.left, kCentre.x);
    EXPECT_EQ(frame.top, kCentre.y);
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosX"), static_cast<DWORD>(frame.left));
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosY"), static_cast<DWORD>(frame.top));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    char cls[32] = {};
    DWORD clsSize = sizeof cls;
    EXPECT_EQ(RegQueryInfoKeyA(key, cls, &clsSize, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_STREQ(cls, "REG_DWORD");
    RegCloseKey(key);
}

TEST_F(FrameWindow, StoredSettingsAreKeptAndOnlyMissingOnesAdded) {
    start();
    writeDword("SoundCondition", 4);
    writeDword("AlwaysOnTop", 1);
    open();
    EXPECT_EQ(readDword(kSettingsKey, "SoundCondition"), 4u);
    EXPECT_EQ(readDword(kSettingsKey, "AlwaysOnTop"), 1u);
    EXPECT_EQ(readDword(kSettingsKey, "Animation"), 1u);
    EXPECT_EQ(readDword(kSettingsKey, "DisplayWindowArea"), 15u);
    // "AlwaysOnTop" puts the shown window above all others.
    EXPECT_TRUE(GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// A stored corner counts while enough of the caption stays on the 1024 x 768 screen to grab it
// (caption 19 on the newer look, window 458 wide); otherwise the window is centred and both
// values are written back.
struct PositionCase {
    const char* name;
    LONG x, y;
    bool kept;
};
class FramePosition : public FrameWindow, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(FramePosition, StoredCornerIsUsedOrReplacedByTheCentre) {
    const PositionCase& c = GetParam();
    start();
    writeDword("WindowPosX", static_cast<DWORD>(c.x));
    writeDword("WindowPosY", static_cast<DWORD>(c.y));
    open();
    RECT frame = windowRect(main);
    POINT expected = c.kept ? POINT{c.x, c.y} : kCentre;
    EXPECT_EQ(frame.left, expected.x);
    EXPECT_EQ(frame.top, expected.y);
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosX"), static_cast<DWORD>(expected.x));
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosY"), static_cast<DWORD>(expected.y));
}

INSTANTIATE_TEST_SUITE_P(Corners, FramePosition,
                         ::testing::Values(PositionCase{"OnScreen", 100, 120, true},
                                           PositionCase{"XBeyondTheScreen", 2000, 120, false},
                                           PositionCase{"XAtTheLastUsablePixel", 1024 - 38 - 1, 120, true},
                                           PositionCase{"XTooFarRight", 1024 - 38, 120, false},
                                           PositionCase{"XPartlyLeftOfTheScreen", -300, 120, true},
                                           PositionCase{"XAllLeftOfTheScreen", -(458 - 38), 120, false},
                                           PositionCase{"YAboveTheScreen", 100, -19, false},
                                           PositionCase{"YJustOnTheScreen", 100, -18, true},
                                           PositionCase{"YBelowTheScreen", 100, 768 - 19, false}),
                         [](const ::testing::TestParamInfo<PositionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FrameWindow, MissingYCentresTheWindow) {
    start();
    writeDword("WindowPosX", 100);
    open();
    RECT frame = windowRect(main);
    EXPECT_EQ(frame.left, kCentre.x);
    EXPECT_EQ(frame.top, kCentre.y);
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosX"), static_cast<DWORD>(kCentre.x));
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosY"), static_cast<DWORD>(kCentre.y));
}

// Windows NT keeps a network printer's backslashes out of the key name.
TEST_F(FrameWindow, NetworkPrinterKeyUsesCommasOnWindowsNT) {
    start(WindowsVersion::WindowsNT40);
    init("\\\\SERVER\\Office 450", parent);
    ASSERT_TRUE(IsWindow(main));
    EXPECT_EQ(readDword("Software\\ZOK\\Inkwarden\\,,SERVER,Office 450\\PSW", "DisplayWindowArea"), 15u);
}

// The second byte of ソ (83 5C) and of 表 (95 5C) is no backslash: the characters stay whole.
TEST_F(FrameWindow, DoubleByteCharactersKeepTheirSecondByteInTheKeyName) {
    start(WindowsVersion::WindowsNT40);
    const std::string printer = "\\\\SERVER\\\x83\x5C\x95\x5C";  // \\SERVER\ソ表
    init(printer.c_str(), parent);
    ASSERT_TRUE(IsWindow(main));
    std::string key = "Software\\ZOK\\Inkwarden\\,,SERVER,\x83\x5C\x95\x5C\\PSW";
    EXPECT_EQ(readDword(key.c_str(), "DisplayWindowArea"), 15u);
}

// ---- Messages ----

TEST_F(FrameWindow, MovesAreSavedAndMinimizingKeepsTheUsersCorner) {
    start();
    open();
    RECT before = windowRect(main);
    ASSERT_TRUE(SetWindowPos(main, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosX"), 100u);
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosY"), 120u);

    ShowWindow(main, SW_MINIMIZE);
    pumpAwhile(20);
    ASSERT_TRUE(IsIconic(main));
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosX"), 100u);
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosY"), 120u);

    ShowWindow(main, SW_RESTORE);
    pumpAwhile(20);
    RECT after = windowRect(main);
    EXPECT_EQ(after.left, 100);
    EXPECT_EQ(after.top, 120);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    RECT infoRect = rectInParent(infoPane());
    EXPECT_TRUE(sameRect(infoRect, RECT{2, 26, 452, 68})) << show(infoRect);

    // Closing and destroying save where it stands.
    ASSERT_TRUE(SetWindowPos(main, nullptr, 140, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(destroy(main), 0);
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosX"), 140u);
    EXPECT_EQ(readDword(kSettingsKey, "WindowPosY"), 160u);
}

// The window's own size is fixed: the system menu offers neither sizing nor maximizing.
TEST_F(FrameWindow, ChildWindowsHaveTheirClassesStylesAndPlaces) {
    start();
    open();
    HMENU system = GetSystemMenu(main, FALSE);
    ASSERT_TRUE(system);
    EXPECT_EQ(GetMenuState(system, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(system, SC_MINIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));

    HWND info = infoPane();
    ASSERT_TRUE(info);
    EXPECT_EQ(inkw::automation::windowText(info), "Information");
    EXPECT_EQ(GetParent(info), main);
    EXPECT_TRUE(GetWindowLongA(info, GWL_STYLE) & WS_BORDER);
    EXPECT_TRUE(GetWindowLongA(info, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    HWND visual = visualPane();
    ASSERT_TRUE(visual);
    EXPECT_EQ(inkw::automation::windowText(visual), "Bitmap");
    EXPECT_TRUE(GetWindowLongA(visual, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    HWND frame = inkw::automation::findDescendant(main, byText("MsgFrame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(inkw::automation::className(frame), "MsgFrameClassZOK Quillmark 450");
    EXPECT_EQ(GetParent(frame), visual);
    EXPECT_TRUE(GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    RECT frameRect = windowRect(frame);
    EXPECT_EQ(frameRect.right - frameRect.left, 200);
    EXPECT_EQ(frameRect.bottom - frameRect.top, 100);

    HWND help = inkw::automation::findDescendant(frame, byId(660));
    ASSERT_TRUE(help);
    EXPECT_EQ(lstrcmpiA(inkw::automation::className(help).c_str(), "BUTTON"), 0);
    EXPECT_TRUE(GetWindowLongA(help, GWL_STYLE) & BS_OWNERDRAW);
    RECT helpRect = rectInParent(help);
    EXPECT_TRUE(sameRect(helpRect, RECT{160, 60, 174, 74})) << show(helpRect);
}

TEST_F(FrameWindow, TabMovesTheFocusToTheJobArea) {
    start();
    open();
    if (!jobArea) GTEST_SKIP() << "the job area is not built";
    SetFocus(main);
    SendMessageA(main, WM_KEYDOWN, VK_TAB, 0);
    HWND focus = GetFocus();
    EXPECT_TRUE(focus == jobArea || IsChild(jobArea, focus));
}

}  // namespace

namespace {

// A status change of a shown window reaches its panes: the balloon comes and goes with the advice,
// the icon follows the alarm class, and the dragged icon is the current one.
TEST_F(FrameWindow, StatusChangeRefreshesTheBalloonAndTheIcon) {
    start();
    open();
    HWND balloon = inkw::automation::findDescendant(main, byText("MsgFrame"));
    ASSERT_TRUE(balloon);
    EXPECT_FALSE(IsWindowVisible(balloon)) << "ready has no advice";
    LRESULT readyIcon = SendMessageA(main, WM_QUERYDRAGICON, 0, 0);

    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "cover-open"), 0);
    EXPECT_TRUE(pumpUntil([&] { return IsWindowVisible(balloon) != FALSE; }));
    LRESULT errorIcon = SendMessageA(main, WM_QUERYDRAGICON, 0, 0);
    EXPECT_NE(errorIcon, readyIcon);

    ASSERT_EQ(stathub::sim::clearCondition(kPrinter, "cover-open"), 0);
    EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(balloon); }));
    EXPECT_EQ(SendMessageA(main, WM_QUERYDRAGICON, 0, 0), readyIcon);
}

}  // namespace
