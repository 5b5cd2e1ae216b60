// A detail dialog opened from the setting tree of a running remote panel: the group setting opens
// its dialog, OK changes the working record with its marks and the document knows it is modified,
// Cancel changes nothing.
#include <gtest/gtest.h>
#include <inkw_test/text.h>

#include <inkw/automation.h>

#include <afxwin.h>
#include <commctrl.h>

#include "rpdetail_resource.h"
#include "rpdoc.h"
#include "rpview.h"
#include "startup_fixture.h"

namespace {

namespace automation = inkw::automation;
using inkw_test::cp932;
using setdesk_test::RemotePanelStart;

constexpr const char kPrinter[] = "Office 450 2F";
// Time given to the manual clock so that the simulated printer answers the first read. Both tests
// need the working record that this read creates.
constexpr uint64_t kAnswerMs = 300;

class RemotePanelDetail : public RemotePanelStart {
protected:
    void SetUp() override {
        RemotePanelStart::SetUp();
        automation::useManualClock();
    }
};

// Finds the item whose whole text equals the given CP932 text, or returns null. Each entry of
// pending is the first item of a sibling chain: the inner loop walks that chain and puts every
// item's first child aside for later. An empty tree or a childless item puts a null there, which
// the inner loop passes over.
HTREEITEM findText(HWND tree, const std::string& text) {
    auto next = [&](HTREEITEM item, UINT code) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    };
    std::vector<HTREEITEM> pending{next(nullptr, TVGN_ROOT)};
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (; item; item = next(item, TVGN_NEXT)) {
            char buffer[256] = {};
            TVITEMA get{};
            get.mask = TVIF_TEXT | TVIF_HANDLE;
            get.hItem = item;
            get.pszText = buffer;
            get.cchTextMax = sizeof buffer;
            SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get));
            if (text == buffer) return item;
            pending.push_back(next(item, TVGN_CHILD));
        }
    }
    return nullptr;
}

TEST_F(RemotePanelDetail, SpaceOnAGroupSettingOpensItsDialogAndOkMakesTheDocumentModified) {
    addModelPrinter(kPrinter);
    // The first opening is cancelled and the second confirmed, so one run covers both ways out of
    // the dialog.
    std::vector<int> answers = {IDCANCEL, IDOK};
    int opened = 0;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND window) {
        // Returning false declines any other modal window, so the question at exit is not taken
        // for the dialog.
        if (kind != automation::ModalKind::Dialog || automation::windowText(window) != cp932("その他の設定"))
            return false;
        ++opened;
        // The box is clicked on both openings, so the cancelled round also has a change to throw
        // away.
        automation::click(GetDlgItem(window, IDC_AUTO_CR_ONLY));
        // The count is already raised here: opening 1 takes index 0, IDCANCEL, and opening 2 takes
        // index 1, IDOK. The remainder keeps an unexpected third opening inside the vector.
        int button = answers[size_t(opened - 1) % answers.size()];
        // Posted, not sent, so that the handler returns before the dialog acts on its button.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
        return true;
    });
    // Must be set before start, which runs the panel and calls this while the frame is open.
    whileOpen = [&](HWND frame) {
        auto* main = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame));
        auto* view = dynamic_cast<CRPView*>(main->GetActiveView());
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        int filter =
            automation::addMessageFilter([&](MSG* m) { return main->PreTranslateMessage(m) != FALSE; });
        // The order matters: the clock moves, the simulator acts on the new time, and the pump
        // then delivers what that produced.
        automation::advance(kAnswerMs);
        stathub::sim::tick();
        automation::pumpUntilIdle();
        ASSERT_TRUE(doc->Working());
        HWND tree = GetDlgItem(view->m_hWnd, 3073);
        HTREEITEM other = findText(tree, cp932("その他"));
        ASSERT_TRUE(other);
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(other));
        SetFocus(tree);

        automation::pressKey(VK_SPACE);
        EXPECT_EQ(opened, 1);
        EXPECT_FALSE(doc->IsModified()) << "cancelled";
        EXPECT_EQ(doc->Working()->GetMark(RPFLAG_A), 0);

        automation::pressKey(VK_SPACE);
        EXPECT_EQ(opened, 2);
        EXPECT_TRUE(doc->Working()->GetFlag(RPFLAG_A, RPBit::AutoCrOnly));
        // Only one box was clicked, yet OK marks three bits: the marks cover more than the value
        // that changed.
        EXPECT_EQ(doc->Working()->GetMark(RPFLAG_A),
                  RPBit::AutoCrOnly | RPBit::PrintStartAny | RPBit::CrIsCrLf);
        EXPECT_TRUE(doc->IsModified());
        automation::removeMessageFilter(filter);
    };
    boxAnswers = {IDNO};  // the question at exit: do not save
    start(kPrinter);
    // The handler holds references to locals of this test, so it goes before they do.
    automation::removeModalHandler(handler);
    EXPECT_EQ(opened, 2);
}

TEST_F(RemotePanelDetail, TheButtonOfAGroupSettingsPaneOpensItsDialog) {
    addModelPrinter(kPrinter);
    int opened = 0;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND window) {
        if (kind != automation::ModalKind::Dialog ||
            automation::windowText(window) != cp932("動作環境の設定"))
            return false;
        ++opened;
        automation::click(GetDlgItem(window, IDC_OVERFLOW_LOWER));
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
        return true;
    });
    whileOpen = [&](HWND frame) {
        auto* main = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame));
        auto* view = dynamic_cast<CRPView*>(main->GetActiveView());
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        automation::advance(kAnswerMs);
        stathub::sim::tick();
        automation::pumpUntilIdle();
        ASSERT_TRUE(doc->Working());
        HWND tree = GetDlgItem(view->m_hWnd, 3073);
        HTREEITEM environment = findText(tree, cp932("動作環境"));
        ASSERT_TRUE(environment);
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(environment));
        automation::pumpUntilIdle();
        // The lookup is limited to visible windows because panes use the same control ids, and a
        // hidden pane's button must not be found.
        automation::Query button;
        button.id = 3007;
        button.visibleOnly = true;
        HWND pressed = automation::findDescendant(view->m_hWnd, button);
        ASSERT_TRUE(pressed) << "the group's pane shows its button";
        EXPECT_EQ(automation::windowText(pressed), cp932("動作環境(&K)..."));
        // The dialog runs inside this click and the handler answers it, so its results can be
        // checked straight after.
        automation::click(pressed);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(doc->Working()->GetFlag(RPFLAG_F, RPBit::LowerResolutionOnOverflow));
        EXPECT_TRUE(doc->IsModified());
    };
    boxAnswers = {IDNO};  // the question at exit: do not save
    start(kPrinter);
    automation::removeModalHandler(handler);
    EXPECT_EQ(opened, 1);
}

}  // namespace
