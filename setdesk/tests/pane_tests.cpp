// The panes of the remote panel's settings on a simulated printer.
#include <gtest/gtest.h>
#include <inkw_test/text.h>

#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/effects.h>

#include <afxwin.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "resource.h"
#include "rplistpane.h"
#include "rpdoc.h"
#include "rpitem.h"
#include "rpview.h"
#include "panel_walk.h"
#include "startup_fixture.h"

namespace {

namespace automation = inkw::automation;
using inkw_test::cp932;
using setdesk_test::elapse;
using setdesk_test::nextOf;
using setdesk_test::RemotePanelStart;
using setdesk_test::StartResult;
using setdesk_test::textOf;
using setdesk_test::viewOf;

constexpr const char kPrinter[] = "Office 450 2F";
constexpr uint64_t kAnswerMs = 300;

// The first tree item whose text starts with prefix (CP932), depth first.
HTREEITEM findItem(HWND tree, const std::string& prefix) {
    std::vector<HTREEITEM> pending{nextOf(tree, nullptr, TVGN_ROOT)};
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (; item; item = nextOf(tree, item, TVGN_NEXT)) {
            if (textOf(tree, item).rfind(prefix, 0) == 0) return item;
            pending.push_back(nextOf(tree, item, TVGN_CHILD));
        }
    }
    return nullptr;
}

// The pane shown in the pane host (the one visible child), or NULL.
HWND shownPane(HWND view) {
    HWND host = GetDlgItem(view, IDC_PANE_HOST);
    HWND found = nullptr;
    int visible = 0;
    for (HWND child : automation::children(host))
        if (IsWindowVisible(child)) {
            found = child;
            ++visible;
        }
    return visible == 1 ? found : nullptr;
}

std::string itemText(HWND pane, int id) { return automation::windowText(GetDlgItem(pane, id)); }

// The icon resource the pane's icon static shows, from its display list.
int paneIcon(HWND pane) {
    for (const inkw::display::Op& op : inkw::display::displayList(GetDlgItem(pane, IDC_PANE_ICON)))
        if (op.kind == inkw::display::OpKind::Icon) return op.resource;
    return -1;
}

// Gives the item's overlay bits alone. The tests expect overlay 1 on a setting that cannot be
// changed and 0 on one that can.
UINT overlayOf(HWND tree, HTREEITEM item) {
    TVITEMA get{};
    get.mask = TVIF_STATE | TVIF_HANDLE;
    get.hItem = item;
    get.stateMask = TVIS_OVERLAYMASK;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get));
    return get.state & TVIS_OVERLAYMASK;
}

struct Line {
    std::string text;
    COLORREF color;
};
// The texts the list box drew, in order, with their colours.
std::vector<Line> drawnLines(HWND list) {
    std::vector<Line> lines;
    for (const inkw::display::Op& op : inkw::display::displayList(list))
        if (op.kind == inkw::display::OpKind::Text) lines.push_back({op.text, op.color});
    return lines;
}

// A text that was not drawn gives CLR_INVALID, which differs from every colour the tests expect,
// so a missing line fails the comparison.
COLORREF colorOf(const std::vector<Line>& lines, const std::string& text) {
    for (const Line& l : lines)
        if (l.text == text) return l.color;
    return CLR_INVALID;
}

// A click, then the second press of a double click (automation clicks singly).
void doubleClick(HWND window, POINT at) {
    automation::click(window, at);
    PostMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    automation::pumpUntilIdle();
}

class RemotePanelPanes : public RemotePanelStart {
protected:
    void SetUp() override {
        RemotePanelStart::SetUp();
        automation::useManualClock();
    }

    // Runs the panel on the printer; body gets the view and the tree after the first read.
    void withPanel(const std::function<void(CRPView*, HWND)>& body) {
        // Set before start, which runs the whole panel and returns after it has closed. Its result
        // is kept in last for checks that can only be made then.
        whileOpen = [&](HWND frame) {
            CRPView* view = viewOf(frame);
            ASSERT_TRUE(view);
            auto* main = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame));
            // The program's loop gives keys to the frame's accelerators first.
            int filter =
                automation::addMessageFilter([&](MSG* m) { return main->PreTranslateMessage(m) != FALSE; });
            // Lets the first read be answered. Without it the document has no working record, and
            // body would have nothing to work on.
            elapse(kAnswerMs);
            ASSERT_TRUE(view->GetDocument()->Working());
            body(view, GetDlgItem(view->m_hWnd, IDC_SETTING_TREE));
            automation::removeMessageFilter(filter);
        };
        last = start(kPrinter);
    }

    // Makes the item with this beginning the current one, as a click would, and lets the view
    // change its pane before returning. The prefix is UTF-8 and is converted to the tree's CP932
    // here. If nothing matches, the selection stays and the result is null.
    static HTREEITEM select(HWND tree, const char* prefixUtf8) {
        HTREEITEM item = findItem(tree, cp932(prefixUtf8));
        if (item) SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        automation::pumpUntilIdle();
        return item;
    }

    // What start returned for the latest run, including the message boxes it met.
    StartResult last;
};

TEST_F(RemotePanelPanes, EachSettingShowsItsOwnPaneWithCaptionTextAndControl) {
    addModelPrinter(kPrinter);
    struct Case {
        const char* item;  // start of the tree text
        const char* caption;
        int control;  // the control the pane edits with, or 0
        const char* text;
    };
    const Case cases[] = {
        {"Windows/DOS AP用設定", "Windows/DOS AP用設定", 0,
         "WindowsおよびDOS用のｱﾌﾟﾘｹｰｼｮﾝで有効となる設定です。"},
        {"自動縮小", "自動縮小の設定", IDC_PANE_LIST,
         "用紙に収まらない印刷ﾃﾞｰﾀを、自動的に縮小して印刷するかどうかを設定します。"},
        {"節電ﾓｰﾄﾞ", "節電ﾓｰﾄﾞの設定", IDC_PANE_SLIDER,
         "ｽﾗｲﾀﾞを動かして、節電ﾓｰﾄﾞに入るまでの時間を設定します。"},
        {"印刷部数", "印刷部数の設定", IDC_PANE_NUMBER, "印刷する部数を1～99の間で設定します。"},
        {"用紙の高度な設定", "用紙の高度な設定", IDC_PANE_BUTTON,
         "ﾎﾞﾀﾝを押して、用紙に関する高度な設定を行います。"},
        {"ﾌｫﾝﾄ", "ﾌｫﾝﾄの設定", IDC_PANE_BUTTON, "ﾎﾞﾀﾝを押して、ﾌｫﾝﾄの設定を行います。"},
    };
    withPanel([&](CRPView* view, HWND tree) {
        // Nothing has been selected yet, so this is the pane shown by default. Its window is kept
        // to prove that each setting brings a different one.
        HWND root = shownPane(view->m_hWnd);
        ASSERT_TRUE(root) << "the printer's pane is shown with the read's tree";
        EXPECT_EQ(itemText(root, IDC_PANE_FRAME), std::string(kPrinter) + cp932("の状態"));
        EXPECT_EQ(itemText(root, IDC_PANE_TEXT), cp932("設定の読み込み／書き込みができます。\n"));
        EXPECT_EQ(paneIcon(root), 10094) << "tray and hopper 1 only";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.item);
            ASSERT_TRUE(select(tree, c.item));
            HWND pane = shownPane(view->m_hWnd);
            ASSERT_TRUE(pane);
            EXPECT_NE(pane, root);
            // The view's own idea of the current item must agree with the window that is visible.
            EXPECT_EQ(view->CurrentItem()->GetPane()->GetHwnd(), pane);
            EXPECT_EQ(itemText(pane, IDC_PANE_FRAME), cp932(c.caption));
            EXPECT_EQ(itemText(pane, IDC_PANE_TEXT), cp932(c.text));
            // All four ids are tried on each pane: the expected control must exist and the other
            // three must not. With a control of 0, none may exist.
            for (int id : {IDC_PANE_LIST, IDC_PANE_SLIDER, IDC_PANE_NUMBER, IDC_PANE_BUTTON})
                EXPECT_EQ(GetDlgItem(pane, id) != nullptr, id == c.control) << id;
        }
        // The button carries the group's text; the slider sits on the stored time (10 minutes).
        select(tree, "ﾌｫﾝﾄ");
        EXPECT_EQ(itemText(shownPane(view->m_hWnd), IDC_PANE_BUTTON), cp932("ﾌｫﾝﾄ(&F)..."));
        select(tree, "節電ﾓｰﾄﾞ");
        HWND pane = shownPane(view->m_hWnd);
        EXPECT_EQ(SendDlgItemMessageA(pane, IDC_PANE_SLIDER, TBM_GETPOS, 0, 0), 2);
        EXPECT_EQ(paneIcon(pane), 10012);
    });
    // Looking through the settings changes nothing, so no box may appear, not even a question
    // about saving at exit.
    EXPECT_TRUE(last.boxes.empty());
}

TEST_F(RemotePanelPanes, ChoosingALineStoresItAndTheOldValueStaysMarkedUntilTheWrite) {
    addModelPrinter(kPrinter);
    withPanel([&](CRPView* view, HWND tree) {
        CRPDoc* doc = view->GetDocument();
        HTREEITEM item = select(tree, "印刷方向");
        ASSERT_TRUE(item);
        HWND pane = shownPane(view->m_hWnd);
        HWND list = GetDlgItem(pane, IDC_PANE_LIST);
        const std::string portrait = cp932("ﾎﾟｰﾄﾚｰﾄ"), landscape = cp932("ﾗﾝﾄﾞｽｹｰﾌﾟ");
        // The colours tell two things apart, the chosen line and the value the printer holds. A
        // line that is both is yellow, one that is only chosen has the highlight text colour, one
        // that only the printer holds is blue, and one that is neither has the normal text colour.
        EXPECT_EQ(colorOf(drawnLines(list), portrait), RGB(255, 255, 0)) << "selected and marked";
        EXPECT_EQ(colorOf(drawnLines(list), landscape), GetSysColor(COLOR_WINDOWTEXT));

        // The second line is clicked.
        RECT line{};
        // Lines count from 0, so index 1 is landscape. The click goes to the middle of its height,
        // five pixels in from the left.
        SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line));
        automation::click(list, POINT{line.left + 5, (line.top + line.bottom) / 2});
        // The click alone stores the value and changes the tree text and the icon. No separate
        // confirmation is needed.
        EXPECT_EQ(doc->Working()->GetDword(RPField::Orientation), 1u);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(textOf(tree, item), cp932("印刷方向 : ﾗﾝﾄﾞｽｹｰﾌﾟ"));
        EXPECT_EQ(paneIcon(pane), IDI_LANDSCAPE);
        std::vector<Line> lines = drawnLines(list);
        EXPECT_EQ(colorOf(lines, portrait), RGB(0, 0, 255)) << "the value the printer holds";
        EXPECT_EQ(colorOf(lines, landscape), GetSysColor(COLOR_HIGHLIGHTTEXT));

        // After the write the new value is the marked one.
        view->PostMessage(WM_COMMAND, ID_RP_WRITE, 0);
        automation::pumpUntilIdle();
        EXPECT_NE(shownPane(view->m_hWnd), pane) << "the printer's state shows while writing";
        // The time for the answer ends the write. The same pane window comes back, and now
        // landscape is both chosen and held by the printer.
        elapse(kAnswerMs);
        EXPECT_EQ(shownPane(view->m_hWnd), pane);
        lines = drawnLines(list);
        EXPECT_EQ(colorOf(lines, landscape), RGB(255, 255, 0));
        EXPECT_EQ(colorOf(lines, portrait), GetSysColor(COLOR_WINDOWTEXT));
    });
}

TEST_F(RemotePanelPanes, WithLittleMemoryTheMemorySettingsAreGreyAndSpaceChangesNothing) {
    addModelPrinter(kPrinter);  // 4096 KB
    withPanel([&](CRPView* view, HWND tree) {
        CRPDoc* doc = view->GetDocument();
        HTREEITEM memory = select(tree, "ﾒﾓﾘ割り当て");
        ASSERT_TRUE(memory);
        // The overlay must be on the memory setting only. The print direction, checked next, shows
        // that the rest of the tree is not marked.
        EXPECT_EQ(overlayOf(tree, memory), UINT(INDEXTOOVERLAYMASK(1)));
        EXPECT_EQ(overlayOf(tree, findItem(tree, cp932("印刷方向"))), 0u);
        HWND pane = shownPane(view->m_hWnd);
        EXPECT_EQ(itemText(pane, IDC_PANE_TEXT),
                  cp932("ﾌﾟﾘﾝﾀのﾒﾓﾘが不足しているため、ﾒﾓﾘ割り当ては設定できません。"));
        HWND list = GetDlgItem(pane, IDC_PANE_LIST);
        EXPECT_FALSE(IsWindowEnabled(list));
        std::vector<Line> lines = drawnLines(list);
        // In the disabled list the current value keeps its yellow, and just the line that cannot
        // be chosen turns grey.
        EXPECT_EQ(colorOf(lines, cp932("標準")), RGB(255, 255, 0));
        EXPECT_EQ(colorOf(lines, cp932("受信ﾊﾞｯﾌｧ優先")), GetSysColor(COLOR_GRAYTEXT));

        SetFocus(tree);
        const BYTE* bytes = doc->Working()->Data();
        // Data points into the live record, so its 160 bytes are copied before the key is pressed.
        // Comparing them all also catches a change to some other setting.
        std::vector<BYTE> before(bytes, bytes + 160);
        // On a setting that can be changed, Space moves to the next choice. Here it must do
        // nothing.
        automation::pressKey(VK_SPACE);
        std::vector<BYTE> after(doc->Working()->Data(), doc->Working()->Data() + 160);
        EXPECT_EQ(after, before);
        EXPECT_FALSE(doc->IsModified());
    });
}

TEST_F(RemotePanelPanes, TheCopiesArrowsWrapAndTypingTakesDigitsInRangeOnly) {
    addModelPrinter(kPrinter);
    withPanel([&](CRPView* view, HWND tree) {
        CRPDoc* doc = view->GetDocument();
        HTREEITEM copies = select(tree, "印刷部数");
        ASSERT_TRUE(copies);
        HWND pane = shownPane(view->m_hWnd);
        HWND edit = GetDlgItem(pane, IDC_PANE_NUMBER);
        HWND arrows = GetDlgItem(pane, IDC_PANE_SPIN);
        RECT box{};
        GetClientRect(arrows, &box);
        // The upper half of the control is the up arrow and the lower half the down arrow, so a
        // quarter and three quarters of the height hit the middle of each.
        const POINT up{box.right / 2, box.bottom / 4}, down{box.right / 2, box.bottom * 3 / 4};
        EXPECT_EQ(paneIcon(pane), IDI_COPIES_ONE);

        // The number starts at 1, so one step down leaves the range of 1 to 99 and wraps to 99.
        // The next step up wraps back to 1.
        automation::click(arrows, down);
        EXPECT_EQ(doc->Working()->GetDword(RPField::Copies), 99u) << "below 1 comes 99";
        EXPECT_EQ(automation::windowText(edit), "99");
        EXPECT_EQ(textOf(tree, copies), cp932("印刷部数 : 99"));
        EXPECT_EQ(paneIcon(pane), IDI_COPIES_MANY);
        automation::click(arrows, up);
        EXPECT_EQ(doc->Working()->GetDword(RPField::Copies), 1u) << "above 99 comes 1";
        EXPECT_EQ(automation::windowText(edit), "1");
        EXPECT_EQ(paneIcon(pane), IDI_COPIES_ONE);

        // Typing: a letter goes with a beep, a number in range is taken, one outside is refused.
        SetFocus(edit);
        // Selects the whole number, so that the first typed digit replaces it instead of being
        // added to it.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        // Beeps made earlier stay in the record, so the check looks for an increase and not for a
        // fixed number.
        size_t beeps = inkw::effects::read("MessageBeep").size();
        automation::typeText("4x");
        EXPECT_EQ(automation::windowText(edit), "4");
        EXPECT_GT(inkw::effects::read("MessageBeep").size(), beeps);
        EXPECT_EQ(doc->Working()->GetDword(RPField::Copies), 4u);
        // The caret stands after the 4, so this digit makes 42. Each valid digit is stored as it
        // is typed, without leaving the field.
        automation::typeText("2");
        EXPECT_EQ(doc->Working()->GetDword(RPField::Copies), 42u);
        EXPECT_TRUE(doc->IsModified());
        size_t boxes = shownBoxes().size();
        // With all of 42 selected, typing 0 makes the number 0, which is below the range.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        automation::typeText("0");
        // The count must be right before the last box is read, since back needs an element.
        ASSERT_EQ(shownBoxes().size(), boxes + 1);
        EXPECT_EQ(shownBoxes().back().text, cp932("印刷部数は1～99枚の間で設定してください。"));
        EXPECT_EQ(shownBoxes().back().icon, UINT(MB_ICONQUESTION));
        EXPECT_EQ(automation::windowText(edit), "42") << "the number before is put back";
        EXPECT_EQ(doc->Working()->GetDword(RPField::Copies), 42u);
    });
}

TEST_F(RemotePanelPanes, AFiveHundredSheetHopperTwoGreysItsPaperSizeAtOnce) {
    // Changes the printer before the panel starts. Hopper 2 holds 250 sheets, so its paper size
    // can be set at first.
    addModelPrinter(kPrinter, [](stathub::sim::PrinterSpec& p) {
        p.bins = {{2001, 2001, 9, 254}, {1, 1, 9, 100}, {2, 2, 9, 250}};
    });
    withPanel([&](CRPView* view, HWND tree) {
        // Looks the item up without selecting it. The handle is used again after the type has
        // changed, to see the overlay change on the same item.
        HTREEITEM size = findItem(tree, cp932("ﾎｯﾊﾟ2の用紙ｻｲｽﾞ"));
        ASSERT_TRUE(size);
        EXPECT_EQ(overlayOf(tree, size), 0u);
        HTREEITEM type = select(tree, "ﾎｯﾊﾟ2の種類");
        ASSERT_TRUE(type);
        // The printer has hoppers 1 and 2 only, so the tree must not offer a third.
        EXPECT_FALSE(findItem(tree, cp932("ﾎｯﾊﾟ3の種類")));
        SetFocus(tree);
        // Space steps hopper 2 to its next type, the 500-sheet one. The paper size turns grey at
        // that moment, before it is selected or anything is written.
        automation::pressKey(VK_SPACE);
        EXPECT_EQ(textOf(tree, type), cp932("ﾎｯﾊﾟ2の種類 : 増設ﾎｯﾊﾟ (500)"));
        EXPECT_EQ(overlayOf(tree, size), UINT(INDEXTOOVERLAYMASK(1)));
        select(tree, "ﾎｯﾊﾟ2の用紙ｻｲｽﾞ");
        HWND pane = shownPane(view->m_hWnd);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(pane, IDC_PANE_LIST)));
        EXPECT_EQ(itemText(pane, IDC_PANE_TEXT),
                  cp932("ﾎｯﾊﾟ2は増設ﾎｯﾊﾟ (500)のため、用紙ｻｲｽﾞは設定できません。"));
        // The root's picture follows the bins: hopper 2 of 250 sheets.
        select(tree, kPrinter);
        EXPECT_EQ(paneIcon(shownPane(view->m_hWnd)), 10095);
    });
}

TEST_F(RemotePanelPanes, SpaceAndTheGroupKeysOpenAGroupsDialogOnlyWhileItIsSelected) {
    addModelPrinter(kPrinter);
    // Titles of the dialogs in the order they opened. Every dialog is cancelled, so none of them
    // changes the record.
    std::vector<std::string> opened;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND window) {
        if (kind != automation::ModalKind::Dialog) return false;
        opened.push_back(automation::windowText(window));
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
        return true;
    });
    withPanel([&](CRPView*, HWND tree) {
        const std::string advanced = cp932("用紙の高度な設定");
        select(tree, "印刷方向");
        SetFocus(tree);
        // Alt+S is the key of the advanced paper group, but another setting is selected, so it
        // must be ignored.
        automation::pressKey('S', automation::kAlt);
        EXPECT_TRUE(opened.empty()) << "Alt+S on another setting";
        select(tree, "用紙の高度な設定");
        SetFocus(tree);
        // Three keys are pressed and two dialogs expected: Space and Alt+S both open the selected
        // group, while Alt+F belongs to another group.
        automation::pressKey(VK_SPACE);
        automation::pressKey('S', automation::kAlt);
        automation::pressKey('F', automation::kAlt);  // ﾌｫﾝﾄ is not selected
        EXPECT_EQ(opened, (std::vector<std::string>{advanced, advanced}));
        select(tree, "ﾌｫﾝﾄ");
        automation::pressKey('F', automation::kAlt);
        EXPECT_EQ(opened.size(), 3u);
        // The check above does not stop the test, so this guards the index if the third dialog
        // never opened.
        if (opened.size() == 3) {
            EXPECT_EQ(opened[2], cp932("ﾌｫﾝﾄの設定"));
        }
    });
    automation::removeModalHandler(handler);
}

TEST_F(RemotePanelPanes, TabAndEnterMoveBetweenTheTreeAndThePaneAndADoubleClickStepsOnTheLabelOnly) {
    addModelPrinter(kPrinter);
    withPanel([&](CRPView* view, HWND tree) {
        CRPDoc* doc = view->GetDocument();
        HTREEITEM item = select(tree, "印刷方向");
        HWND list = GetDlgItem(shownPane(view->m_hWnd), IDC_PANE_LIST);
        SetFocus(tree);
        // From the tree, both Tab and Enter go to the pane's list. From the list, both Tab and
        // Shift+Tab lead back to the tree.
        automation::pressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), list);
        automation::pressKey(VK_TAB, automation::kShift);
        EXPECT_EQ(GetFocus(), tree);
        automation::pressKey(VK_RETURN);
        EXPECT_EQ(GetFocus(), list);
        automation::pressKey(VK_TAB);
        EXPECT_EQ(GetFocus(), tree);

        RECT label{};
        std::memcpy(&label, &item, sizeof item);  // TVM_GETITEMRECT takes the item in the rectangle
        ASSERT_TRUE(SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
        RECT client{};
        GetClientRect(tree, &client);
        // On the item's row but three pixels from the tree's right edge, to the right of the
        // label.
        const POINT beside{client.right - 3, (label.top + label.bottom) / 2};
        // The value must still be 0 afterwards. The same double click on the label then moves it
        // to 1, so the position alone makes the difference.
        doubleClick(tree, beside);
        EXPECT_EQ(doc->Working()->GetDword(RPField::Orientation), 0u) << "a double click beside the label";
        const POINT onLabel{label.left + 3, (label.top + label.bottom) / 2};
        doubleClick(tree, onLabel);
        EXPECT_EQ(doc->Working()->GetDword(RPField::Orientation), 1u);
        EXPECT_EQ(textOf(tree, item), cp932("印刷方向 : ﾗﾝﾄﾞｽｹｰﾌﾟ"));
    });
}

TEST_F(RemotePanelPanes, ShiftAtTheStartAddsThePageCountThirdWhichWaitsForTheCount) {
    addModelPrinter(kPrinter);
    ASSERT_EQ(stathub::sim::setNumber(kPrinter, stathub::sim::Setting::PageCount, 4321), 0);
    stathub::Faults faults;
    // The printer does have a count of 4321, but reading it fails at first. This keeps the item
    // waiting, so that its interim text can be checked.
    faults.readFails["PageCount"] = -7;
    ASSERT_EQ(stathub::sim::setFaults(kPrinter, faults), 0);
    // Shift is held down as the program starts.
    HWND keys = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    PostMessageA(keys, WM_KEYDOWN, VK_SHIFT, 0);
    automation::pumpUntilIdle();
    // GetKeyState follows the messages already taken from the queue, which is why they are pumped
    // first. A negative result means that the key is down.
    ASSERT_LT(GetKeyState(VK_SHIFT), 0);
    withPanel([&](CRPView* view, HWND tree) {
        // Shift counts only at the start, so it is released before anything else is done.
        PostMessageA(keys, WM_KEYUP, VK_SHIFT, 0);
        automation::pumpUntilIdle();
        std::vector<std::string> top;
        // Walks the children of the root: its first child, then that child's siblings. The page
        // count must be the third.
        for (HTREEITEM i = nextOf(tree, nextOf(tree, nullptr, TVGN_ROOT), TVGN_CHILD); i;
             i = nextOf(tree, i, TVGN_NEXT))
            top.push_back(textOf(tree, i));
        ASSERT_EQ(top.size(), 3u);
        EXPECT_EQ(top[2], cp932("総印刷枚数 : 現在取得中"));
        HTREEITEM count = select(tree, "総印刷枚数");
        HWND pane = shownPane(view->m_hWnd);
        EXPECT_EQ(itemText(pane, IDC_PANE_FRAME), cp932("総印刷枚数"));
        EXPECT_EQ(itemText(pane, IDC_PANE_TEXT),
                  cp932("現在の総印刷枚数は現在取得中です...\nしばらくお待ちください。"));

        // Clears the fault and asks again, since the failed read has to be followed by a new
        // request. Once it is answered, the tree text and the pane already on display both change
        // without a new selection.
        ASSERT_EQ(stathub::sim::setFaults(kPrinter, stathub::Faults{}), 0);
        view->GetDocument()->RequestPageCount(view->m_hWnd);
        elapse(kAnswerMs);
        EXPECT_EQ(textOf(tree, count), cp932("総印刷枚数 : 4321"));
        EXPECT_EQ(itemText(pane, IDC_PANE_TEXT), cp932("現在の総印刷枚数は 4321 です。"));
    });
    // Destroyed only after the panel has closed, because the body still posts the release of Shift
    // to this window.
    DestroyWindow(keys);
}

TEST_F(RemotePanelPanes, WithoutADuplexUnitTheDuplexGroupIsGreyAndItsButtonAndKeyDoNothing) {
    // With option 4001 alone the duplex group is in the tree, but the printer has no duplex unit,
    // so the group is shown grey.
    addModelPrinter(kPrinter, [](stathub::sim::PrinterSpec& p) { p.options = {{4001, 1}}; });
    int dialogs = 0;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND window) {
        if (kind != automation::ModalKind::Dialog) return false;
        ++dialogs;
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    withPanel([&](CRPView* view, HWND tree) {
        HTREEITEM duplex = select(tree, "両面印刷");
        ASSERT_TRUE(duplex) << "the duplex page exists";
        EXPECT_EQ(overlayOf(tree, duplex), UINT(INDEXTOOVERLAYMASK(1)));
        HWND button = GetDlgItem(shownPane(view->m_hWnd), IDC_PANE_BUTTON);
        ASSERT_TRUE(button);
        // The grey group still has its pane and button. The button must exist and be disabled, not
        // be left out.
        EXPECT_FALSE(IsWindowEnabled(button));
        SetFocus(tree);
        // Both the group's own key and Space are tried while it is selected. A dialog opened by
        // either would raise the count above 0.
        automation::pressKey('D', automation::kAlt);
        automation::pressKey(VK_SPACE);
        EXPECT_EQ(dialogs, 0);
    });
    automation::removeModalHandler(handler);
}

TEST(RemotePanelListLines, TheInnerHeightIsSharedByUpToFourLinesAndTheLastTakesTheRest) {
    struct Case {
        int height, choices;
        std::vector<int> lines;
    };
    // The expected heights fit an inner height 4 less than the one given, shared by at most four
    // lines. For 47 and 3 choices, 43 / 3 gives 14 and the last line takes 15. For 46 and 4
    // choices, 42 / 4 gives 10 and the last takes 12. With 10 choices the share is still a
    // quarter, 10. A height of 3 leaves nothing, so the lines are 0 and not negative, and no
    // choices give an empty list.
    const Case cases[] = {
        {46, 2, {21, 21}},
        {47, 3, {14, 14, 15}},
        {46, 4, {10, 10, 10, 12}},
        {46, 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 12}},  // four show at a time
        {3, 2, {0, 0}},
        {46, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRPListPane::LineHeights(c.height, c.choices), c.lines) << c.height << " " << c.choices;
}

}  // namespace
