// The browser window in both modes: the tree, the hosted views and navigation between them.
#include "browser_fixture.h"

#include <algorithm>

namespace {

using namespace foldview_test;

class BrowserWindow : public BrowserMachine {};

bool contains(const std::vector<std::string>& all, const std::string& one) {
    return std::find(all.begin(), all.end(), one) != all.end();
}

TEST_F(BrowserWindow, AdministratorModeShowsTheTreeAndTheLocalPrinterViewOfTheSelectedNode) {
    open(foldview::Mode::Administrator);
    EXPECT_EQ(automation::windowText(frame()), cp932("Inkwarden プリンタ管理ユーティリティ"));
    ASSERT_NE(tree(), nullptr);
    EXPECT_EQ(treeTexts(nextItem(nullptr, TVGN_ROOT)), (std::vector<std::string>{kLocalNode, kNetworkNode}));
    // The root view lists the elements until a node is selected.
    EXPECT_EQ(viewItems(), (std::vector<std::string>{kLocalNode, kNetworkNode}));

    selectTreeItem(topItem(kLocalNode));
    std::vector<std::string> printers = viewItems();
    EXPECT_TRUE(contains(printers, "Office 2F")) << printers.size();
    EXPECT_TRUE(contains(printers, "Office 3F"));
    RECT treeRect{}, viewRect{};
    GetWindowRect(pane("TreePane"), &treeRect);
    GetWindowRect(pane("ViewPane"), &viewRect);
    EXPECT_GT(treeRect.right - treeRect.left, 0);
    EXPECT_GE(viewRect.left, treeRect.right);
}

TEST_F(BrowserWindow, InListModeADoubleClickOnTheLocalNodeOpensItsViewThoughTheTreeIsUnseen) {
    open(foldview::Mode::List);
    EXPECT_EQ(automation::windowText(frame()), cp932("Inkwarden プリンタ一覧"));
    RECT treeRect{};
    GetClientRect(pane("TreePane"), &treeRect);
    EXPECT_EQ(treeRect.right - treeRect.left, 0);
    int local = viewIndexOf(kLocalNode);
    ASSERT_GE(local, 0);
    HWND list = viewList();
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(local), reinterpret_cast<LPARAM>(&state));
    NMHDR click{list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), static_cast<UINT>(NM_DBLCLK)};
    SendMessageA(GetParent(list), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
    automation::pumpUntilIdle();
    std::vector<std::string> printers = viewItems();
    EXPECT_TRUE(contains(printers, "Office 2F")) << printers.size();
}

}  // namespace
