// Tests of the status window's commands, through the loaded plug-in: the toolbar and the menu
// states of its commands, the tooltips, the status bar's parts and the menu help it shows.
#include <commctrl.h>

#include <inkw/automation.h>
#include <inkw/display.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "plugin_fixture.h"

namespace {

using inkw_test::cp932;
using inkw_test::u8;
using lampwin_test::kPrinter;
using lampwin_test::Plugin;
namespace sim = stathub::sim;
namespace automation = inkw::automation;

constexpr int kToolbarId = 502;
constexpr int kStatusBarId = 201;

class Commands : public Plugin {
protected:
    void SetUp() override {
        Plugin::SetUp();
        ASSERT_NO_FATAL_FAILURE(openDisplayed());
        toolbar = child(kToolbarId);
        statusBar = child(kStatusBarId);
        ASSERT_TRUE(toolbar);
        ASSERT_TRUE(statusBar);
    }

    HWND child(int id) const {
        automation::Query query;
        query.id = id;
        return automation::findDescendant(main, query);
    }
    BYTE buttonState(UINT command) const {
        return static_cast<BYTE>(SendMessageA(toolbar, TB_GETSTATE, command, 0));
    }
    bool menuGrayed(UINT command) const {
        return (GetMenuState(GetMenu(main), command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
    std::vector<int> partEdges() const {
        int edges[8] = {};
        LRESULT n = SendMessageA(statusBar, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges));
        return std::vector<int>(edges, edges + n);
    }
    std::string partText(int part) const {
        char text[512] = {};
        SendMessageA(statusBar, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        return text;
    }
    UINT partFlags(int part) const {
        return HIWORD(SendMessageA(statusBar, SB_GETTEXTLENGTHA, static_cast<WPARAM>(part), 0));
    }
    std::string libraryString(UINT id) const {
        char text[512] = {};
        LoadStringA(module_, id, text, sizeof text);
        return text;
    }
    // The printer changes and the window hears of it through the item's message.
    void changePrinter(UINT itemMessage, const std::function<void(stathub::Printer&)>& change) {
        ASSERT_EQ(sim::modify(kPrinter,
                              [&](stathub::Printer& p) {
                                  change(p);
                                  return LONG(0);
                              }),
                  0);
        SendMessageA(main, WM_USER + itemMessage, 0, 0);
    }
    int textWidth(const std::string& text) const {
        HDC dc = GetDC(statusBar);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(statusBar, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(statusBar, dc);
        return size.cx;
    }

    HWND toolbar = nullptr;
    HWND statusBar = nullptr;
};

// ---- Toolbar and command states ----

TEST_F(Commands, ToolbarHasTwelveButtonsInOrderWithTheirFirstStates) {
    struct Button {
        int command;  // 0: separator
        int image;
        BYTE style;
        bool enabled;
    };
    const Button expected[] = {
        {0, 0, TBSTYLE_SEP, false},
        {111, 0, TBSTYLE_CHECKGROUP, false},
        {112, 1, TBSTYLE_CHECKGROUP, false},
        {113, 2, TBSTYLE_BUTTON, false},
        // The shown window's printer talks both ways and runs its private spool: reprint is offered.
        {114, 3, TBSTYLE_BUTTON, true},
        {0, 0, TBSTYLE_SEP, false},
        {115, 4, TBSTYLE_BUTTON, true},
        {116, 5, TBSTYLE_BUTTON, true},
        {0, 0, TBSTYLE_SEP, false},
        {117, 6, TBSTYLE_BUTTON, false},
        {0, 0, TBSTYLE_SEP, false},
        {118, 7, TBSTYLE_CHECK, true},
    };
    LONG style = GetWindowLongA(toolbar, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | TBSTYLE_TOOLTIPS | CCS_NODIVIDER),
              WS_CHILD | TBSTYLE_TOOLTIPS | CCS_NODIVIDER);
    ASSERT_EQ(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        TBBUTTON b{};
        ASSERT_TRUE(
            SendMessageA(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b)));
        const Button& e = expected[i];
        EXPECT_EQ(b.fsStyle, e.style);
        if (e.command == 0) continue;
        EXPECT_EQ(b.idCommand, e.command);
        EXPECT_EQ(b.iBitmap, e.image);
        EXPECT_EQ((b.fsState & TBSTATE_ENABLED) != 0, e.enabled);
        EXPECT_EQ(b.fsState & TBSTATE_CHECKED, 0);
    }
}

TEST_F(Commands, TooltipsNameEachButtonsCommand) {
    HWND tips = reinterpret_cast<HWND>(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_TRUE(tips);
    const std::pair<UINT, const char*> expected[] = {
        {111, "ﾄﾞｷｭﾒﾝﾄの一時停止"}, {112, "ﾄﾞｷｭﾒﾝﾄの印刷再開"},
        {113, "ﾄﾞｷｭﾒﾝﾄの印刷中止"}, {114, "ﾘﾌﾟﾘﾝﾄ機能"},
        {115, "ﾌﾟﾘﾝﾀの構成情報"},   {116, "通知形式"},
        {117, "ｳｫｰﾑｱｯﾌﾟ開始"},      {118, "ﾍﾙﾌﾟ"},
    };
    for (const auto& [command, text] : expected) {
        char got[80] = {};
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = toolbar;
        tool.uId = command;
        tool.lpszText = got;
        SendMessageA(tips, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
        EXPECT_EQ(u8(got), text) << command;
    }
}

// "PowerSaveEnd" is the one item that switches a command here: a sleeping printer (0) may be
// woken unless its status is an error; an awake one (non-zero) may not. Button and menu agree.
TEST_F(Commands, WarmupCommandFollowsPowerSaveEndOnToolbarAndMenu) {
    struct Step {
        const char* condition;  // set before the message; nullptr: as it is
        DWORD powerSaveEnd;
        bool enabled;
    };
    const Step steps[] = {
        {nullptr, 0, true},      {nullptr, 1, false}, {nullptr, 0, true},
        {"paper-jam", 1, false}, {nullptr, 0, false},  // an error status keeps it off
    };
    EXPECT_FALSE(buttonState(117) & TBSTATE_ENABLED) << "the display step finds the printer awake";
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.condition ? step.condition : "-") + " " +
                     std::to_string(step.powerSaveEnd));
        if (step.condition) {
            ASSERT_EQ(sim::setCondition(kPrinter, step.condition), 0);
            pumpAwhile(100);
        }
        changePrinter(16, [&](stathub::Printer& p) { p.powerSaveEnd = step.powerSaveEnd; });
        BYTE state = buttonState(117);
        EXPECT_EQ((state & TBSTATE_ENABLED) != 0, step.enabled);
        EXPECT_EQ(state & TBSTATE_CHECKED, 0);
        EXPECT_EQ(menuGrayed(117), !step.enabled);
    }
}

// ---- Status bar ----

TEST_F(Commands, StatusBarShowsModelAndPortAndFollowsTheirItems) {
    EXPECT_EQ(partEdges(), (std::vector<int>{227, 454}));
    EXPECT_EQ(u8(partText(0)), "機種 - Quillmark 450");
    EXPECT_EQ(u8(partText(1)), "接続先 - LPT1:");

    changePrinter(5, [](stathub::Printer& p) { p.model = "Quillmark 450N"; });
    EXPECT_EQ(u8(partText(0)), "機種 - Quillmark 450N");
    // A port on another computer names that computer after it.
    changePrinter(28, [](stathub::Printer& p) {
        p.port = "\\\\PRTSV\\QM450";
        p.computer = "PRTSV";
    });
    EXPECT_EQ(u8(partText(1)), "接続先 - \\\\PRTSV\\QM450(PRTSV)");
    changePrinter(28, [](stathub::Printer& p) {
        p.port = "LPT2:";
        p.computer.clear();
    });
    EXPECT_EQ(u8(partText(1)), "接続先 - LPT2:");
}

// A port name too wide for its part keeps the longest beginning that fits with "...", and never
// half of a two-byte character: the ASCII letters in front move the cut across every byte
// position of the two-byte characters behind them.
TEST_F(Commands, LongPortNameIsCutAtACharacterBoundaryAndEndsInDots) {
    const std::string label = cp932("接続先 - ");
    const std::string wide = cp932("印");
    for (int ascii = 0; ascii < 4; ++ascii) {
        SCOPED_TRACE(ascii);
        std::string name(static_cast<std::size_t>(ascii), 'a');
        for (int i = 0; i < 60; ++i) name += wide;
        changePrinter(28, [&](stathub::Printer& p) { p.port = name; });

        std::string shown = partText(1);
        ASSERT_GE(shown.size(), label.size() + 3);
        EXPECT_EQ(shown.substr(0, label.size()), label);
        ASSERT_EQ(shown.substr(shown.size() - 3), "...");
        std::string kept = shown.substr(label.size(), shown.size() - label.size() - 3);
        EXPECT_EQ(kept, name.substr(0, kept.size())) << "the beginning of the name";
        ASSERT_GE(kept.size(), static_cast<std::size_t>(ascii));
        EXPECT_EQ((kept.size() - static_cast<std::size_t>(ascii)) % 2, 0u)
            << u8(kept) << ": a two-byte character cut";

        RECT part{};
        ASSERT_TRUE(SendMessageA(statusBar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
        int room = part.right - part.left;
        EXPECT_LE(textWidth(shown), room);
        // No more than a character short of what fits (the bar keeps a few pixels at each edge).
        EXPECT_GT(textWidth(shown) + textWidth(wide), room - 8);
    }
    if (const char* folder = std::getenv("INKW_LAMPWIN_SNAPSHOTS")) {
        automation::pumpUntilIdle();
        inkw::display::writeSnapshot(main, std::string(folder) + "/status_bar_long_port.png");
    }
}

// The network flag follows the extended status (bit 16) or else the port's picture bit (3): the
// visual pane's background tells which one the window took.
TEST_F(Commands, NetworkFlagFollowsPortAndExtendedStatus) {
    struct Step {
        UINT message;
        DWORD portBits;
        DWORD extStatus;
        int background;
    };
    const Step steps[] = {
        {28, 0x8, 0x3, 15002},
        {29, 0x0, 0x3, 15001},
        {29, 0x0, 0x10003, 15002},
        {28, 0x4, 0x3, 15001},
    };
    automation::Query query;
    query.cls = std::string("BMPClass ") + kPrinter;
    HWND visualPane = automation::findDescendant(main, query);
    ASSERT_TRUE(visualPane);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.background);
        changePrinter(step.message, [&](stathub::Printer& p) {
            p.portBits = step.portBits;
            p.extStatus = step.extStatus;
        });
        InvalidateRect(visualPane, nullptr, TRUE);
        automation::pumpUntilIdle();
        int drawn = -1;
        for (const inkw::display::Op& op : inkw::display::displayList(visualPane))
            if (op.kind == inkw::display::OpKind::Bitmap && (op.resource == 15001 || op.resource == 15002))
                drawn = op.resource;
        EXPECT_EQ(drawn, step.background);
    }
}

// ---- Item messages ----

// A detail item's message derives the detail again and repaints the balloon, though the status
// itself stays as it was: more covers open, fewer seconds of warming up left.
TEST_F(Commands, DetailItemMessagesRepaintTheBalloonWithTheNewDetail) {
    struct Case {
        const char* condition;
        sim::ConditionDetail detail;
        UINT message;
        std::function<void(stathub::Printer&)> change;
        const char* before;
        const char* after;
    };
    sim::ConditionDetail printerCover;
    printerCover.covers = 1;
    sim::ConditionDetail oneMinute;
    oneMinute.warmupSeconds = 60;
    const Case cases[] = {
        {"cover-open", printerCover, 15, [](stathub::Printer& p) { p.cover = 3; }, "本体ｶﾊﾞｰが開いています",
         "本体ｶﾊﾞｰ、両面ｶﾊﾞｰが開いています"},
        {"warming-up", oneMinute, 14, [](stathub::Printer& p) { p.warmupRemainMs = 20000; },
         "残り時間： 60 秒です。", "残り時間： 20 秒です。"},
    };
    automation::Query query;
    query.cls = "MsgFrameClassZOK Quillmark 450";
    HWND frame = automation::findDescendant(main, query);
    ASSERT_TRUE(frame);
    auto balloonText = [&] {
        automation::pumpUntilIdle();
        for (const inkw::display::Op& op : inkw::display::displayList(frame))
            if (op.kind == inkw::display::OpKind::Text) return op.text;
        return std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        ASSERT_EQ(sim::setCondition(kPrinter, c.condition, c.detail), 0);
        ASSERT_TRUE(pumpUntil([&] { return balloonText().find(cp932(c.before)) != std::string::npos; }))
            << u8(balloonText());
        changePrinter(c.message, c.change);
        EXPECT_NE(balloonText().find(cp932(c.after)), std::string::npos) << u8(balloonText());
        ASSERT_EQ(sim::clearCondition(kPrinter, c.condition), 0);
        pumpAwhile(50);
    }
}

// ---- Menu help ----

struct MenuHelpCase {
    const char* name;
    UINT item;
    UINT flags;
    bool systemMenu;
    UINT string;  // 0: no help
};
class CommandsMenuHelp : public Commands, public ::testing::WithParamInterface<MenuHelpCase> {};

TEST_P(CommandsMenuHelp, SelectedItemShowsItsHelpInOnePartUntilTheMenuCloses) {
    const MenuHelpCase& c = GetParam();
    HMENU menu = c.systemMenu ? GetSystemMenu(main, FALSE) : GetMenu(main);
    UINT flags = c.flags | MF_HILITE | MF_MOUSESELECT | (c.systemMenu ? MF_SYSMENU : 0);
    SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(c.item, flags), reinterpret_cast<LPARAM>(menu));

    EXPECT_EQ(partEdges(), (std::vector<int>{454}));
    EXPECT_TRUE(partFlags(0) & SBT_NOBORDERS);
    std::string expected = c.string ? libraryString(c.string) : std::string();
    if (c.string) {
        EXPECT_FALSE(expected.empty()) << "string " << c.string;
    }
    EXPECT_EQ(u8(partText(0)), u8(expected));
    if (const char* folder = std::getenv("INKW_LAMPWIN_SNAPSHOTS")) {
        automation::pumpUntilIdle();
        inkw::display::writeSnapshot(main, std::string(folder) + "/menu_help_" + c.name + ".png");
    }

    SendMessageA(main, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(partEdges(), (std::vector<int>{227, 454}));
    EXPECT_EQ(u8(partText(0)), "機種 - Quillmark 450");
    EXPECT_EQ(u8(partText(1)), "接続先 - LPT1:");
}

INSTANTIATE_TEST_SUITE_P(Items, CommandsMenuHelp,
                         ::testing::Values(MenuHelpCase{"Pause", 111, 0, false, 111},
                                           MenuHelpCase{"Warmup", 117, MF_GRAYED, false, 117},
                                           MenuHelpCase{"Contents", 141, 0, false, 141},
                                           MenuHelpCase{"Version", 142, 0, false, 142},
                                           MenuHelpCase{"DocumentPopup", 0, MF_POPUP, false, 1211},
                                           MenuHelpCase{"OptionPopup", 1, MF_POPUP, false, 1212},
                                           MenuHelpCase{"HelpPopup", 2, MF_POPUP, false, 1213},
                                           MenuHelpCase{"SystemMenuPopup", 0, MF_POPUP, true, 1201},
                                           MenuHelpCase{"Move", SC_MOVE, 0, true, SC_MOVE},
                                           MenuHelpCase{"Minimize", SC_MINIMIZE, 0, true, SC_MINIMIZE},
                                           MenuHelpCase{"Restore", SC_RESTORE, MF_GRAYED, true, SC_RESTORE},
                                           MenuHelpCase{"Close", SC_CLOSE, 0, true, SC_CLOSE},
                                           MenuHelpCase{"Separator", 0, MF_SEPARATOR, true, 0}),
                         [](const ::testing::TestParamInfo<MenuHelpCase>& info) {
                             return std::string(info.param.name);
                         });

// A user opening the option menu with the mouse: the bar shows the popup's help, then the item's,
// and the two parts again once the menu is gone.
TEST_F(Commands, ChoosingFromTheMenuShowsPopupHelpThenTheItemsThenThePartsAgain) {
    static std::vector<std::string>* shown = nullptr;
    static WNDPROC barProc = nullptr;
    std::vector<std::string> texts;
    shown = &texts;
    barProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(statusBar, GWLP_WNDPROC));
    SetWindowLongPtrA(statusBar, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                          if (m == SB_SETTEXTA && LOBYTE(LOWORD(wp)) == 0 && lp)
                              shown->push_back(reinterpret_cast<const char*>(lp));
                          return CallWindowProcA(barProc, w, m, wp, lp);
                      }));
    // The notification settings it opens are left with Cancel.
    int handler = automation::onModal([](automation::ModalKind, HWND dialog) {
        EndDialog(dialog, IDCANCEL);
        return true;
    });
    ASSERT_TRUE(automation::chooseMenuCommand(main, 116));
    automation::removeModalHandler(handler);
    SetWindowLongPtrA(statusBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(barProc));

    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(u8(texts[0]), "ﾌﾟﾘﾝﾀの構成情報の表示、通知形式の設定、ｳｫｰﾑｱｯﾌﾟ開始を行うｺﾏﾝﾄﾞです");
    EXPECT_EQ(texts[1], libraryString(116));
    EXPECT_EQ(u8(texts.back()), "機種 - Quillmark 450");
    EXPECT_EQ(partEdges(), (std::vector<int>{227, 454}));
}

}  // namespace
