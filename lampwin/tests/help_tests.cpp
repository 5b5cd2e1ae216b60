// Tests of the status window's help, through the loaded plug-in: context help mode as a user meets
// it (the help button, then a click somewhere), and the help calls with their warnings.
#include <commctrl.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/effects.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "plugin_fixture.h"

namespace {

namespace automation = inkw::automation;
using lampwin_test::kPrinter;
using lampwin_test::Plugin;

constexpr const char* kModelKey = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450";
constexpr const char* kHelpFile = "C:\\Inkwarden\\PSW.HLP";
constexpr UINT kHelpModeButton = 118;
const char* const kOverlayClasses[] = {"TransToolBarClass", "TransJobClass", "TransStBarClass"};

void writeModelText(const char* value, const char* text) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kModelKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExA(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), lstrlenA(text) + 1);
    RegCloseKey(key);
}

automation::Query byClass(std::string cls) {
    automation::Query q;
    q.cls = std::move(cls);
    return q;
}
automation::Query byId(int id, const char* cls = nullptr) {
    automation::Query q;
    q.id = id;
    if (cls) q.cls = cls;
    return q;
}
stathub::sim::ConditionDetail jamAt(LONG places) {
    stathub::sim::ConditionDetail d;
    d.jam = places;
    return d;
}
stathub::sim::ConditionDetail coversOpen(LONG covers) {
    stathub::sim::ConditionDetail d;
    d.covers = covers;
    return d;
}

std::optional<inkw::effects::Effect> lastHelpCall() {
    auto calls = inkw::effects::read("WinHelpA");
    if (calls.empty()) return std::nullopt;
    return calls.back();
}

HCURSOR classCursor(HWND window) { return reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR)); }

class HelpWindow : public Plugin {
protected:
    void openWithHelpFile() {
        writeModelText("WAV", "C:\\Inkwarden\\Sounds");
        writeModelText("PSWHLP", kHelpFile);
        openDisplayed();
    }
    HWND pane(const char* prefix) const {
        return automation::findDescendant(main, byClass(std::string(prefix) + kPrinter));
    }
    HWND toolbar() const { return automation::findDescendant(main, byId(502)); }
    HWND infoPane() const { return pane("InfoClass "); }
    HWND visualPane() const { return pane("BMPClass "); }
    HWND statusBar() const { return automation::findDescendant(main, byId(201)); }
    HWND jobControl(int id) const { return automation::findDescendant(jobArea, byId(id)); }
    static HWND overlay(const char* cls) { return automation::findTopLevel(byClass(cls)); }

    RECT buttonRect(int index) const {
        RECT r{};
        SendMessageA(toolbar(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    static POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // A control's centre in its parent's client coordinates.
    static POINT centreInParent(HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
        return centre(r);
    }

    // A click where a user points: on whatever window is on top at that place of the screen,
    // whose class it keeps (the window may be gone after the click).
    void clickAt(HWND window, POINT client) {
        POINT screen = client;
        ClientToScreen(window, &screen);
        clicked = WindowFromPoint(screen);
        ASSERT_TRUE(clicked);
        POINT at = screen;
        ScreenToClient(clicked, &at);
        clickedClass = automation::className(clicked);
        ASSERT_TRUE(automation::click(clicked, at));
    }
    HWND clicked = nullptr;
    std::string clickedClass;

    void enterHelpMode() {
        int index = static_cast<int>(SendMessageA(toolbar(), TB_COMMANDTOINDEX, kHelpModeButton, 0));
        ASSERT_GE(index, 0);
        clickAt(toolbar(), centre(buttonRect(index)));
        ASSERT_TRUE(SendMessageA(toolbar(), TB_ISBUTTONCHECKED, kHelpModeButton, 0));
        ASSERT_TRUE(overlay("TransToolBarClass"));
    }

    void expectHelpModeOff(const std::string& after) const {
        HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
        for (const char* cls : kOverlayClasses) EXPECT_FALSE(overlay(cls)) << cls << " after " << after;
        EXPECT_EQ(classCursor(infoPane()), arrow) << after;
        EXPECT_EQ(classCursor(visualPane()), arrow) << after;
        EXPECT_FALSE(SendMessageA(toolbar(), TB_ISBUTTONCHECKED, kHelpModeButton, 0)) << after;
    }
};

TEST_F(HelpWindow, HelpModeCoversTheControlsAndGivesThePanesTheHelpCursor) {
    openWithHelpFile();
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_EQ(classCursor(infoPane()), arrow);
    enterHelpMode();

    HCURSOR help = LoadCursorA(module_, MAKEINTRESOURCEA(4101));
    ASSERT_TRUE(help);
    EXPECT_EQ(classCursor(infoPane()), help);
    EXPECT_EQ(classCursor(visualPane()), help);
    struct Covered {
        const char* cls;
        const char* title;
        HWND pane;
    };
    const Covered covered[] = {{"TransToolBarClass", "TransToolBarWndName", toolbar()},
                               {"TransJobClass", "TransJobWndName", jobArea},
                               {"TransStBarClass", "TransStBarWndName", statusBar()}};
    for (const Covered& c : covered) {
        HWND o = overlay(c.cls);
        ASSERT_TRUE(o) << c.cls;
        EXPECT_EQ(automation::windowText(o), c.title);
        EXPECT_EQ(GetWindow(o, GW_OWNER), main);
        EXPECT_TRUE(GetWindowLongA(o, GWL_STYLE) & WS_POPUP);
        EXPECT_TRUE(GetWindowLongA(o, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
        EXPECT_TRUE(IsWindowVisible(o));
        RECT over{}, under{};
        GetWindowRect(o, &over);
        GetWindowRect(c.pane, &under);
        EXPECT_TRUE(EqualRect(&over, &under)) << c.cls;
    }
    // The overlays travel with the window.
    RECT before{};
    GetWindowRect(main, &before);
    SetWindowPos(main, nullptr, before.left + 40, before.top + 30, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pumpAwhile(20);
    RECT over{}, under{};
    GetWindowRect(overlay("TransStBarClass"), &over);
    GetWindowRect(statusBar(), &under);
    EXPECT_TRUE(EqualRect(&over, &under));
}

// Each place of the window answers with its own popup, and the click ends help mode; the control
// under an overlay never sees the click.
TEST_F(HelpWindow, EachPlaceOpensItsPopupAndEndsHelpMode) {
    openWithHelpFile();
    struct Place {
        const char* name;
        std::function<HWND()> window;
        std::function<POINT()> at;
        DWORD context;
    };
    auto button = [this](UINT command) {
        return [this, command] {
            return centre(
                buttonRect(static_cast<int>(SendMessageA(toolbar(), TB_COMMANDTOINDEX, command, 0))));
        };
    };
    auto fixed = [](LONG x, LONG y) { return [x, y] { return POINT{x, y}; }; };
    auto control = [this](int id) { return [this, id] { return centreInParent(jobControl(id)); }; };
    auto tb = [this] { return toolbar(); };
    auto job = [this] { return jobArea; };
    auto bar = [this] { return statusBar(); };
    const Place places[] = {
        {"pause button", tb, button(111), 20100},
        {"configuration button", tb, button(115), 20104},
        {"help mode button", tb, button(118), 20107},
        {"first separator", tb, [this] { return centre(buttonRect(0)); }, 20109},
        {"toolbar past the buttons", tb, fixed(445, 13), 20109},
        {"status icon", [this] { return infoPane(); }, fixed(20, 15), 20108},
        {"status text", [this] { return infoPane(); }, fixed(200, 20), 20110},
        {"visual pane", [this] { return visualPane(); }, fixed(20, 140), 20111},
        {"printing name", job, control(603), 20113},
        {"printing owner label", job, control(604), 20114},
        {"printed pages", job, control(607), 20115},
        {"printing details button", job, control(609), 20116},
        {"sending name label", job, control(611), 20118},
        {"sending owner", job, control(614), 20119},
        {"sending details button", job, control(615), 20120},
        {"printing side", job, fixed(100, 113), 20112},
        {"sending side", job, fixed(300, 113), 20117},
        {"model part", bar, fixed(227, 5), 20121},
        {"port part", bar, fixed(228, 5), 20122},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        enterHelpMode();
        inkw::effects::clear();
        HWND window = place.window();
        ASSERT_TRUE(window);
        clickAt(window, place.at());
        pumpAwhile(10);
        std::optional<inkw::effects::Effect> call = lastHelpCall();
        ASSERT_TRUE(call);
        EXPECT_EQ(call->flags, static_cast<uint32_t>(HELP_CONTEXTPOPUP));
        EXPECT_EQ(call->data, place.context);
        EXPECT_EQ(call->target, kHelpFile);
        EXPECT_EQ(inkw::effects::read("WinHelpA").size(), 1u);
        expectHelpModeOff(place.name);
        // Toolbar, job area and status bar would act on a click: theirs went to the overlay.
        if (window == toolbar() || window == jobArea || window == statusBar()) {
            EXPECT_EQ(clickedClass.rfind("Trans", 0), 0u) << clickedClass;
        }
    }
}

TEST_F(HelpWindow, MessageFrameClickOpensTheVisualPanesPopup) {
    openWithHelpFile();
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "paper-jam", jamAt(1)), 0);
    HWND frame =
        automation::findDescendant(visualPane(), byClass(std::string("MsgFrameClass") + "ZOK Quillmark 450"));
    ASSERT_TRUE(pumpUntil([&] { return frame && IsWindowVisible(frame); }));
    enterHelpMode();
    EXPECT_NE(classCursor(frame), LoadCursorA(nullptr, IDC_ARROW));
    inkw::effects::clear();
    clickAt(frame, {100, 80});
    auto call = lastHelpCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->flags, static_cast<uint32_t>(HELP_CONTEXTPOPUP));
    EXPECT_EQ(call->data, 20111u);
    expectHelpModeOff("message frame");

    // Its help button, which otherwise opens the status help, gives the same popup.
    HWND help = automation::findDescendant(frame, byId(660));
    ASSERT_TRUE(help);
    enterHelpMode();
    inkw::effects::clear();
    clickAt(help, {7, 7});
    ASSERT_EQ(inkw::effects::read("WinHelpA").size(), 1u);
    call = lastHelpCall();
    EXPECT_EQ(call->flags, static_cast<uint32_t>(HELP_CONTEXTPOPUP));
    EXPECT_EQ(call->data, 20111u);
    expectHelpModeOff("help button");
    if (const char* folder = std::getenv("INKW_LAMPWIN_SNAPSHOTS")) {
        enterHelpMode();
        inkw::display::writeSnapshot(main, std::string(folder) + "/help_mode.png");
    }
}

// Help mode ends without a click, too: when a menu is used, the window is minimized or closed,
// and on any other help request.
TEST_F(HelpWindow, HelpModeEndsOnMenusMinimizingClosingAndHelpRequests) {
    openWithHelpFile();
    struct Way {
        const char* name;
        std::function<void()> act;
        std::function<void()> restore;
    };
    const Way ways[] = {
        {"menu select", [this] { SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(111, MF_HILITE), 0); }, [] {}},
        {"minimize", [this] { ShowWindow(main, SW_MINIMIZE); }, [this] { ShowWindow(main, SW_RESTORE); }},
        {"close", [this] { SendMessageA(main, WM_CLOSE, 0, 0); }, [this] { ASSERT_EQ(display(main, 1), 0); }},
        {"help contents", [this] { SendMessageA(main, WM_COMMAND, MAKEWPARAM(141, 0), 0); }, [] {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        enterHelpMode();
        way.act();
        pumpAwhile(10);
        expectHelpModeOff(way.name);
        way.restore();
        pumpAwhile(20);
    }
}

TEST_F(HelpWindow, HelpContentsWithoutAnInstalledHelpFileWarnsAndFindsItOnceInstalled) {
    openDisplayed();
    inkw::effects::clear();
    std::string caption, text;
    int boxes = 0;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND box) {
        if (kind != automation::ModalKind::MessageBox) return false;
        ++boxes;
        caption = automation::windowText(box);
        text = automation::windowText(automation::findDescendant(box, byId(0xFFFF, "Static")));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, 141));
    pumpAwhile(10);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(caption, std::string("Inkwarden PSW - ") + kPrinter);
    EXPECT_EQ(inkw_test::u8(text), "ﾍﾙﾌﾟはｲﾝｽﾄｰﾙされていません。");
    EXPECT_TRUE(inkw::effects::read("WinHelpA").empty());

    // A help file installed while the window runs is found at the next request.
    writeModelText("PSWHLP", kHelpFile);
    ASSERT_TRUE(automation::chooseMenuCommand(main, 141));
    pumpAwhile(10);
    automation::removeModalHandler(handler);
    EXPECT_EQ(boxes, 1);
    auto call = lastHelpCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->flags, static_cast<uint32_t>(HELP_FINDER));
    EXPECT_EQ(call->target, kHelpFile);
    EXPECT_EQ(call->window, reinterpret_cast<uintptr_t>(main));
}

// F1 asks for the help of the current status: its own context in the "sub1" window, or the
// place of a jam or an open cover in the "sub2" window.
TEST_F(HelpWindow, StatusHelpGoesToTheStatusContextAndWindow) {
    openWithHelpFile();
    HINSTANCE module = nullptr;
    const PSWStatusEntry* rows = nullptr;
    DWORD count = 0, reserved = 0;
    ASSERT_EQ(table(&module, &rows, &count, &reserved), 0);
    struct Case {
        const char* name;
        std::function<void()> set;
        std::string target;
        DWORD context;
    };
    const std::string sub1 = std::string(kHelpFile) + ">sub1", sub2 = std::string(kHelpFile) + ">sub2";
    const Case cases[] = {
        {"ready", [] {}, sub1, rows[38].helpContext},
        {"jam in the body", [] { stathub::sim::setCondition(kPrinter, "paper-jam", jamAt(1)); }, sub2, 25501},
        {"jam in the duplex unit", [] { stathub::sim::setCondition(kPrinter, "paper-jam", jamAt(4)); }, sub2,
         25502},
        {"jam at two places", [] { stathub::sim::setCondition(kPrinter, "paper-jam", jamAt(3)); }, sub1,
         rows[15].helpContext},
        {"duplex cover open",
         [] {
             stathub::sim::clearCondition(kPrinter, "paper-jam");
             stathub::sim::setCondition(kPrinter, "cover-open", coversOpen(2));
         },
         sub2, 25602},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        pumpAwhile(50);
        inkw::effects::clear();
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = main;
        SendMessageA(main, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        auto call = lastHelpCall();
        ASSERT_TRUE(call);
        EXPECT_EQ(call->flags, static_cast<uint32_t>(HELP_CONTEXT));
        EXPECT_EQ(call->target, c.target);
        EXPECT_EQ(call->data, c.context);
    }
}

}  // namespace
