// The setting tree of the remote panel on a simulated printer: the printer item alone until a
// read brings the settings, then every setting in its place under it, and the texts brought up to
// date with the record.
#include <gtest/gtest.h>
#include <inkw_test/text.h>

#include <inkw/automation.h>

#include <afxwin.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "resource.h"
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
// Long enough for the simulator to answer a transfer, so one elapse() of this length brings a
// running read or write to its end.
constexpr uint64_t kAnswerMs = 300;

using Lines = std::vector<std::pair<int, std::string>>;  // depth and text, depth first

// Goes through one list of siblings and calls itself for the children right after their parent. A
// null item ends the loop, so an empty tree or an item without children adds nothing.
void walkTree(HWND tree, HTREEITEM item, int depth, Lines& out) {
    for (; item; item = nextOf(tree, item, TVGN_NEXT)) {
        out.emplace_back(depth, textOf(tree, item));
        walkTree(tree, nextOf(tree, item, TVGN_CHILD), depth + 1, out);
    }
}

Lines shown(HWND tree) {
    Lines out;
    walkTree(tree, nextOf(tree, nullptr, TVGN_ROOT), 0, out);
    return out;
}

// Visits the items in the same order as walkTree, so that the two lists can be compared line by
// line. Initialize comes before GetText because the text has to reflect the model's record.
void walkItems(CRPItem* item, CRPModel* model, int depth, Lines& out) {
    for (; item; item = item->GetNext()) {
        item->Initialize(model);
        out.emplace_back(depth, item->GetText());
        walkItems(item->GetChild(), model, depth + 1, out);
    }
}

// What the tree must show for the document's record now: the printer item, then the settings.
Lines expected(CRPDoc* doc) {
    // The printer item is not part of the tree that RPBuildSettingTree returns. It is added here
    // by hand at depth 0, and the settings start at depth 1.
    Lines out{{0, doc->printerName + " (on LPT1:)"}};
    std::unique_ptr<CRPItem> settings = RPBuildSettingTree(*doc, false);
    walkItems(settings.get(), doc, 1, out);
    return out;
}

class RemotePanelTree : public RemotePanelStart {
protected:
    void SetUp() override {
        RemotePanelStart::SetUp();
        // Without time moving, the first read stays unanswered, and the tree can be examined
        // before any settings arrive.
        automation::useManualClock();
    }
};

TEST_F(RemotePanelTree, ThePrinterItemStandsAloneUntilTheReadBringsEverySettingUnderIt) {
    addModelPrinter(kPrinter);
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        HWND tree = GetDlgItem(view->m_hWnd, IDC_SETTING_TREE);
        Lines before = shown(tree);
        ASSERT_EQ(before.size(), 1u);
        EXPECT_EQ(before[0].second, std::string(kPrinter) + " (on LPT1:)");
        EXPECT_EQ(nextOf(tree, nullptr, TVGN_CARET), nextOf(tree, nullptr, TVGN_ROOT))
            << "the printer item is selected";

        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        Lines after = shown(tree);
        EXPECT_EQ(after, expected(doc));
        std::vector<std::string> top;
        for (const auto& [depth, text] : after)
            if (depth == 1) top.push_back(text);
        EXPECT_EQ(top, (std::vector<std::string>{cp932("Windows/DOS AP用設定"), cp932("DOS AP用設定")}));
        // The comparison with expected() would also hold if both sides were almost empty. This
        // demands a tree of a real size.
        EXPECT_GT(after.size(), 20u);
        EXPECT_EQ(GetFocus(), tree);

        // A write brings the texts in line with the record.
        doc->Working()->SetDword(RPField::Copies, 7);
        doc->Settings().UpdateModified();
        view->PostMessage(WM_COMMAND, ID_RP_WRITE, 0);
        automation::pumpUntilIdle();
        elapse(kAnswerMs);
        EXPECT_FALSE(doc->IsWriting());
        EXPECT_EQ(shown(tree), expected(doc));
        // The comparison above shows only that the tree and the record agree. This looks for the
        // new number itself in the line of the copies.
        bool sawSeven = false;
        for (const auto& [depth, text] : shown(tree))
            sawSeven = sawSeven || (text.find(cp932("印刷部数")) == 0 && text.find('7') != std::string::npos);
        EXPECT_TRUE(sawSeven);

        // A read after a failure leaves the printer item alone.
        stathub::Faults faults;
        faults.readFails["RPVariables"] = -7;
        ASSERT_EQ(stathub::sim::setFaults(kPrinter, faults), 0);
        // The write before left nothing modified, so the read starts without a question, and the
        // failure box is the only one of the whole test.
        view->PostMessage(WM_COMMAND, ID_RP_READ, 0);
        automation::pumpUntilIdle();
        EXPECT_EQ(shown(tree).size(), 1u) << "only the printer item while reading";
        elapse(kAnswerMs);
        EXPECT_EQ(shown(tree).size(), 1u);
        EXPECT_FALSE(doc->Working());
    };
    StartResult r = start(kPrinter);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, cp932("読み込みに失敗しました。"));
}

TEST_F(RemotePanelTree, SpaceAndShiftSpaceStepTheSelectedSettingRoundItsChoices) {
    addModelPrinter(kPrinter);
    whileOpen = [&](HWND frame) {
        CRPView* view = viewOf(frame);
        ASSERT_TRUE(view);
        CRPDoc* doc = view->GetDocument();
        HWND tree = GetDlgItem(view->m_hWnd, IDC_SETTING_TREE);
        // The program's loop gives keys to the frame's accelerators first.
        auto* main = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame));
        // Each message is offered to the frame as MFC's own loop would do it. A true result means
        // that the frame has used it, so Space can work as an accelerator before the tree control
        // sees it.
        int filter =
            automation::addMessageFilter([&](MSG* m) { return main->PreTranslateMessage(m) != FALSE; });
        elapse(kAnswerMs);
        ASSERT_TRUE(doc->Working());
        // Both steps below rely on starting at 1, the lower end of the range.
        ASSERT_EQ(doc->Working()->GetDword(RPField::Copies), 1u);

        // 印刷部数 lies under the paper group of the DOS settings.
        HTREEITEM copies = nullptr;
        // The stack holds the first items of sibling lists still to be searched. A list is walked
        // to its end while the children of its items are pushed; the null pushed for an item
        // without children is dropped when it is popped.
        std::vector<HTREEITEM> pending{nextOf(tree, nullptr, TVGN_ROOT)};
        while (!pending.empty() && !copies) {
            HTREEITEM item = pending.back();
            pending.pop_back();
            for (; item; item = nextOf(tree, item, TVGN_NEXT)) {
                if (textOf(tree, item).find(cp932("印刷部数")) == 0) copies = item;
                pending.push_back(nextOf(tree, item, TVGN_CHILD));
            }
        }
        ASSERT_TRUE(copies);
        // The keys act on the selected setting and go to the window with the focus, so both are
        // set before the first key is pressed.
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(copies));
        SetFocus(tree);

        automation::pressKey(VK_SPACE, automation::kShift);
        EXPECT_EQ(doc->Working()->GetDword(RPField::Copies), 99u) << "back from 1 wraps to 99";
        EXPECT_NE(textOf(tree, copies).find("99"), std::string::npos) << textOf(tree, copies);
        EXPECT_TRUE(doc->IsModified());
        automation::pressKey(VK_SPACE);
        EXPECT_EQ(doc->Working()->GetDword(RPField::Copies), 1u) << "on from 99 wraps to 1";
        EXPECT_EQ(shown(tree), expected(doc));
        // The flag follows the comparison with the printer's record, not the number of edits: from
        // 1 to 99 and back to 1 counts as unchanged.
        EXPECT_FALSE(doc->IsModified()) << "back to what the printer holds";
        // The filter refers to local variables of this lambda, so it must be removed before they
        // go out of scope.
        automation::removeMessageFilter(filter);
    };
    StartResult r = start(kPrinter);
    EXPECT_TRUE(r.boxes.empty());
}

}  // namespace
