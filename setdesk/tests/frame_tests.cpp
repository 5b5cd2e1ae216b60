// The remote panel's frame on a simulated printer: its menu, tool bar, status bar texts, fixed
// size, the printer-list notice, and where help requests go.
#include <gtest/gtest.h>
#include <inkw_test/text.h>

#include <inkw/automation.h>
#include <inkw/effects.h>

#include <afxwin.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "resource.h"
#include "rpdoc.h"
#include "rpview.h"
#include "startup_fixture.h"

namespace {

namespace automation = inkw::automation;
using inkw_test::cp932;
using setdesk_test::RemotePanelStart;

constexpr const char kPrinter[] = "Office 450 2F";
constexpr const char kHelpFile[] = "C:\\INKW\\RP.HLP";

// Lists a menu's command ids in order. A separator has the id 0, which is why zeros stand between
// the groups in the expected lists.
std::vector<UINT> commandsOf(HMENU menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

// Returns the text of the first part of the frame's status bar, or an empty string if the frame
// has no status bar among its children.
std::string statusText(HWND frame) {
    for (HWND child : automation::children(frame))
        if (automation::className(child) == "msctls_statusbar32") {
            // SB_GETTEXTA is given no buffer size, so the buffer must be larger than any text the
            // bar can show.
            char text[512] = {};
            SendMessageA(child, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
            return text;
        }
    return {};
}

class RemotePanelFrame : public RemotePanelStart {
protected:
    void SetUp() override {
        RemotePanelStart::SetUp();
        automation::useManualClock();
        addModelPrinter(kPrinter);
    }

    // Registers the help file for the printer's model under the local machine key. The help tests
    // call it before withPanel, so the value is in place when the panel starts.
    void setHelpFile() {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size of the array counts its closing zero, as a REG_SZ value requires.
        RegSetValueExA(key, "RPHLP", 0, REG_SZ, reinterpret_cast<const BYTE*>(kHelpFile),
                       DWORD(sizeof kHelpFile));
        RegCloseKey(key);
    }

    // Runs the panel; body gets the frame and its view once the first read is in.
    void withPanel(const std::function<void(HWND, CRPView*)>& body) {
        // The lambda may hold body by reference because start, called below, does not return until
        // the panel has closed.
        whileOpen = [&](HWND frame) {
            auto* main = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame));
            auto* view = dynamic_cast<CRPView*>(main->GetActiveView());
            ASSERT_TRUE(view);
            // Passes each message to the frame's PreTranslateMessage first, so that pressed keys
            // reach its accelerators. The filter refers to a local of this lambda and is removed
            // before the lambda ends.
            int filter =
                automation::addMessageFilter([&](MSG* m) { return main->PreTranslateMessage(m) != FALSE; });
            // Clock, simulator, then messages: only after all three is the first read's answer in
            // the document, which the check below requires.
            automation::advance(300);
            stathub::sim::tick();
            automation::pumpUntilIdle();
            ASSERT_TRUE(view->GetDocument()->Working());
            body(frame, view);
            automation::removeMessageFilter(filter);
        };
        start(kPrinter);
    }
};

TEST_F(RemotePanelFrame, MenuToolBarAndSystemMenuAreThoseOfAFixedSizeWindow) {
    withPanel([&](HWND frame, CRPView*) {
        HMENU menu = GetMenu(frame);
        ASSERT_EQ(GetMenuItemCount(menu), 2);
        EXPECT_EQ(commandsOf(GetSubMenu(menu, 0)),
                  (std::vector<UINT>{ID_RP_READ, ID_RP_WRITE, ID_RP_DEFAULTS, 0, ID_RP_CHANGE_PRINTER, 0,
                                     ID_RP_EXIT}));
        EXPECT_EQ(commandsOf(GetSubMenu(menu, 1)), (std::vector<UINT>{ID_HELP_FINDER, 0, ID_APP_ABOUT}));

        HWND bar = nullptr;
        for (HWND child : automation::children(frame))
            if (automation::className(child) == "ToolbarWindow32") bar = child;
        ASSERT_TRUE(bar);
        std::vector<UINT> buttons;
        for (int i = 0; i < SendMessageA(bar, TB_BUTTONCOUNT, 0, 0); ++i) {
            TBBUTTON b{};
            SendMessageA(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
            // Separators are turned into 0 so that the tool bar can be compared in the same form
            // as the menus.
            buttons.push_back((b.fsStyle & TBSTYLE_SEP) ? 0u : UINT(b.idCommand));
        }
        EXPECT_EQ(buttons, (std::vector<UINT>{ID_RP_READ, ID_RP_WRITE, ID_RP_DEFAULTS, 0,
                                              ID_RP_CHANGE_PRINTER, 0, ID_CONTEXT_HELP}));
        // A button's tip is the second part of its command's string.
        NMTTDISPINFOA tip{};
        // The frame is asked for the tip directly, as the tool bar would ask it, so no mouse
        // movement or waiting is needed.
        tip.hdr.hwndFrom = bar;
        tip.hdr.idFrom = ID_RP_READ;
        tip.hdr.code = TTN_NEEDTEXTA;
        SendMessageA(frame, WM_NOTIFY, ID_RP_READ, reinterpret_cast<LPARAM>(&tip));
        EXPECT_EQ(std::string(tip.lpszText ? tip.lpszText : ""), cp932("ﾌﾟﾘﾝﾀの設定読み込み(Ctrl+R)"));

        EXPECT_FALSE(GetWindowLongA(frame, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX));
        HMENU system = GetSystemMenu(frame, FALSE);
        // GetMenuState gives -1 for an item that does not exist. The size and maximize commands
        // must therefore be gone, not merely grey, while minimize must still be there.
        EXPECT_EQ(GetMenuState(system, SC_SIZE, MF_BYCOMMAND), UINT(-1));
        EXPECT_EQ(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND), UINT(-1));
        EXPECT_NE(GetMenuState(system, SC_MINIMIZE, MF_BYCOMMAND), UINT(-1));
    });
}

TEST_F(RemotePanelFrame, TheStatusBarShowsTheStateTextsFirstSentenceAndPromptsCutTheSameWay) {
    withPanel([&](HWND frame, CRPView*) {
        EXPECT_EQ(statusText(frame), cp932("設定の読み込み／書き込みができます。"));
        // Imitates the highlighting of a menu command. The bar must then show the command's prompt
        // without the tool tip part of the same string.
        SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(ID_RP_READ, MF_STRING),
                     reinterpret_cast<LPARAM>(GetMenu(frame)));
        EXPECT_EQ(statusText(frame), cp932("ﾌﾟﾘﾝﾀから設定を読み込みます。"));
        // Flags of 0xFFFF with no menu are how Windows reports that a menu has closed.
        SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        EXPECT_EQ(statusText(frame), cp932("設定の読み込み／書き込みができます。")) << "the idle message";
    });
}

TEST_F(RemotePanelFrame, AChangeOfTheDevicesSectionTellsTheView) {
    withPanel([&](HWND frame, CRPView* view) {
        // Records only what reaches the view, starting before either notice is sent.
        automation::MessageRecorder recorder({view->m_hWnd});
        // The first section name is the counter-example: of the two notices only \"devices\" may
        // lead to a message.
        SendMessageA(frame, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("windows"));
        SendMessageA(frame, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("devices"));
        automation::pumpUntilIdle();
        int notices = 0;
        // The message counts only if it was posted. One sent directly to the view would leave the
        // count at 0.
        for (const automation::Recorded& r : recorder.messages())
            if (r.message == WM_USER + 13 && r.posted) ++notices;
        EXPECT_EQ(notices, 1);
    });
}

TEST_F(RemotePanelFrame, HelpOpensItemTopicsAsPopUpsAndMessageBoxTopicsInTheTroubleshootingWindow) {
    setHelpFile();
    withPanel([&](HWND frame, CRPView* view) {
        HWND tree = GetDlgItem(view->m_hWnd, IDC_SETTING_TREE);
        // Forgets help calls made while the panel was starting, so that the list below holds only
        // those asked for here.
        inkw::effects::clear();
        // F1 with the printer item current.
        SetFocus(tree);
        automation::pressKey(VK_F1);
        // A message box's help, and the main window's own topic, which has none.
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.dwContextId = 0x30000 + 61362;
        SendMessageA(frame, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        // This request must leave no trace: five requests are made in this test and four calls are
        // expected.
        AfxGetApp()->WinHelp(0x20000 + 4001);
        // The context menu on the tree's background and on the pane.
        RECT client{};
        GetClientRect(tree, &client);
        // Two pixels inside the bottom right corner, away from the items at the top.
        // WM_CONTEXTMENU takes screen coordinates, hence the conversion.
        POINT empty{client.right - 2, client.bottom - 2};
        ClientToScreen(tree, &empty);
        SendMessageA(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree),
                     MAKELPARAM(empty.x, empty.y));
        RECT pane{};
        GetWindowRect(GetDlgItem(view->m_hWnd, IDC_PANE_HOST), &pane);
        // Three pixels inside the corner of the pane host. GetWindowRect already gives screen
        // coordinates, so nothing is converted here.
        SendMessageA(view->m_hWnd, WM_CONTEXTMENU, 0, MAKELPARAM(pane.right - 3, pane.bottom - 3));

        // Keeps just the file, command and topic of a recorded call, with a comparison, so that
        // the whole sequence is checked at once, order included.
        struct Call {
            std::string file;
            uint32_t command;
            uint64_t topic;
            bool operator==(const Call&) const = default;
        };
        std::vector<Call> calls;
        for (const inkw::effects::Effect& e : inkw::effects::read("WinHelpA"))
            calls.push_back({e.target, e.flags, e.data});
        const std::string file = kHelpFile;
        // Item topics open as pop-ups from the plain file. The message box topic keeps its number
        // but goes to the file name with the window name added after \">\".
        EXPECT_EQ(calls, (std::vector<Call>{
                             {file, HELP_CONTEXTPOPUP, 100010},
                             {file + ">tblshoot", HELP_CONTEXT, 0x30000 + 61362},
                             {file, HELP_CONTEXTPOPUP, 0x844C044D},
                             {file, HELP_CONTEXTPOPUP, 0x20000 + 1900},
                         }));
    });
}

TEST_F(RemotePanelFrame, ShiftF1AsksForTheHelpOfWhatTheNextClickHits) {
    setHelpFile();
    withPanel([&](HWND frame, CRPView* view) {
        HWND tree = GetDlgItem(view->m_hWnd, IDC_SETTING_TREE);
        HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        RECT label{};
        // TVM_GETITEMRECT reads the item's handle from the start of the rectangle and then
        // overwrites it with the result. TRUE asks for the label alone, not the whole row.
        std::memcpy(&label, &root, sizeof root);
        ASSERT_TRUE(SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
        inkw::effects::clear();
        SetFocus(tree);
        automation::pressKey(VK_F1, automation::kShift);
        EXPECT_EQ(GetCapture(), frame) << "help mode";
        // The click lands on the frame, which holds the mouse, at the printer item's label.
        POINT at{label.left + 3, (label.top + label.bottom) / 2};
        // The label's position is relative to the tree, but the frame holds the capture and
        // receives the click, so the point is converted to the frame's client area.
        MapWindowPoints(tree, frame, &at, 1);
        PostMessageA(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageA(frame, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        automation::pumpUntilIdle();
        // One click ends help mode: the capture is released as the topic is asked for.
        EXPECT_NE(GetCapture(), frame);
        auto calls = inkw::effects::read("WinHelpA");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].flags, uint32_t(HELP_CONTEXTPOPUP));
        EXPECT_EQ(calls[0].data, 100010u) << "the printer item's topic";
        // Escape leaves help mode without asking anything.
        automation::pressKey(VK_F1, automation::kShift);
        automation::pressKey(VK_ESCAPE);
        EXPECT_NE(GetCapture(), frame);
        // Reading the effects does not clear them, so a size still at 1 means that Escape added no
        // call.
        EXPECT_EQ(inkw::effects::read("WinHelpA").size(), 1u);
    });
}

}  // namespace
