// The root view in a browser of the test's own: the elements in ID order with their comments and
// icons, the columns, the toolbar and view modes, the composite menu, the context menus with
// their status texts, opening an element, and the tooltips.
#include "folder_fixture.h"
#include "view_browser.h"

#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/text.h>

#include "resource.h"

namespace {

using inkw_test::cp932;
namespace automation = inkw::automation;

const std::string kLocalName = cp932("利用可能なプリンタ");
const std::string kNetworkName = cp932("ネットワーク共有プリンタ");

void setElementId(const char* clsid, DWORD id) {
    HKEY key = nullptr;
    std::string path = std::string("SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\") + clsid;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegSetValueExA(key, "ID", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&id), sizeof id);
    RegCloseKey(key);
}

class RootView : public folder_test::FolderMachine {
protected:
    void SetUp() override {
        FolderMachine::SetUp();
        automation::useManualClock();
        // Both elements of the module, enumerated local first; the IDs put the network first.
        ASSERT_TRUE(inkw::spooler::enableNetwork("OFFICE").ok());
        setElementId("{3ABC00D0-D775-11D1-8A8F-E4040AC10000}", 2);
        setElementId("{3ABC00E0-D775-11D1-8A8F-E4040AC10000}", 1);
        root_ = folder(foldext::CLSID_FLDFolder);
        ASSERT_NE(root_, nullptr);
    }
    void TearDown() override {
        if (view_) {
            view_->DestroyViewWindow();
            view_->Release();
        }
        FolderMachine::TearDown();
    }

    void show(UINT mode, bool withTree = false) {
        browser_ = std::make_unique<ViewBrowser>(withTree);
        ASSERT_EQ(root_->CreateViewObject(browser_->pane, IID_IShellView, reinterpret_cast<void**>(&view_)),
                  S_OK);
        FOLDERSETTINGS settings{mode, 0};
        RECT rect{0, 0, 600, 380};
        ASSERT_EQ(view_->CreateViewWindow(nullptr, &settings, browser_.get(), &rect, &window_), S_OK);
        ASSERT_NE(window_, nullptr);
        list_ = FindWindowExA(window_, nullptr, "SysListView32", nullptr);
        ASSERT_NE(list_, nullptr);
        automation::pumpUntilIdle();
    }
    int count() const { return static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)); }
    std::string text(int item, int subitem) const {
        char buffer[260] = {};
        LVITEMA row{};
        row.iSubItem = subitem;
        row.pszText = buffer;
        row.cchTextMax = sizeof buffer;
        SendMessageA(list_, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&row));
        return buffer;
    }
    void select(int item) {
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
    }
    // Opens the view's context menu from the keyboard and hands the open menu to `inside`.
    void contextMenu(const std::function<void(HMENU)>& inside) {
        automation::MessageRecorder recorder({window_});
        bool ran = false;
        int handler = automation::onModal([&](automation::ModalKind kind, HWND) {
            if (kind != automation::ModalKind::PopupMenu || ran) return false;
            ran = true;
            HMENU menu = nullptr;
            for (const automation::Recorded& m : recorder.messages())
                if (m.message == WM_INITMENU || m.message == WM_INITMENUPOPUP)
                    menu = reinterpret_cast<HMENU>(m.wParam);
            inside(menu);
            return true;
        });
        SendMessageA(window_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_), -1);
        automation::removeModalHandler(handler);
        automation::pumpUntilIdle();
        EXPECT_TRUE(ran) << "no menu was shown";
    }
    static std::vector<std::string> itemTexts(HMENU menu) {
        std::vector<std::string> out;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char t[260] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), t, sizeof t, MF_BYPOSITION);
            out.push_back(t);
        }
        return out;
    }

    IShellFolder* root_ = nullptr;
    IShellView* view_ = nullptr;
    std::unique_ptr<ViewBrowser> browser_;
    HWND window_ = nullptr, list_ = nullptr;
};

TEST_F(RootView, ShowsTheElementsByIdWithTheirCommentsInTwoColumns) {
    show(FVM_DETAILS);
    char cls[64] = {};
    GetClassNameA(window_, cls, sizeof cls);
    EXPECT_STREQ(cls, "SysListView32Container");
    EXPECT_EQ(GetParent(window_), browser_->pane);
    EXPECT_EQ(GetWindowLongPtrA(list_, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(text(0, 0), kNetworkName) << "ID 1 first though enumerated second";
    EXPECT_EQ(text(1, 0), kLocalName);
    EXPECT_EQ(text(0, 1), cp932("ほかのユーザーと共有するプリンタ"));
    EXPECT_EQ(text(1, 1), cp932("このコンピュータにインストールされたプリンタ"));
    const char* headers[] = {"名前", "説明"};
    for (int c = 0; c < 2; ++c) {
        char t[64] = {};
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = t;
        column.cchTextMax = sizeof t;
        ASSERT_TRUE(
            SendMessageA(list_, LVM_GETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column)));
        EXPECT_EQ(std::string(t), cp932(headers[c]));
        EXPECT_EQ(column.cx, 200);
    }
    // Each element's icon from its DefaultIcon: the module's icons 2 (network) and 1 (local),
    // after the module's own first icon.
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(list_, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 3);
    std::vector<int> shown;
    for (int i = 0; i < 2; ++i) {
        LVITEMA row{};
        row.mask = LVIF_IMAGE;
        row.iItem = i;
        SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row));
        HICON icon = ImageList_GetIcon(images, row.iImage, ILD_NORMAL);
        shown.push_back(row.iImage);
        EXPECT_EQ(folder_test::pixelsOf(icon, 32), picture(i == 0 ? IDI_NETWORK : IDI_LOCAL)) << i;
        DestroyIcon(icon);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
    if (const char* folder = getenv("FOLDEXT_VIEW_SNAPSHOT"))
        inkw::display::writeSnapshot(browser_->frame, folder);
}

TEST_F(RootView, SetsTheToolbarAndFollowsViewCommandsFromAnyWhere) {
    show(FVM_ICON);
    ASSERT_EQ(browser_->buttons.size(), 5u);
    EXPECT_EQ(browser_->toolbarFlags, static_cast<UINT>(FCT_MERGE));
    // The bitmaps went to the toolbar first; the buttons index them from the bases it returned.
    std::vector<LRESULT> bases;
    for (const auto& m : browser_->sent)
        if (m.message == TB_ADDBITMAP) bases.push_back(m.result);
    ASSERT_EQ(bases.size(), 2u);
    const TBBUTTON* b = browser_->buttons.data();
    EXPECT_EQ(b[0].idCommand, 5);
    EXPECT_EQ(b[0].iBitmap, bases[0] + STD_DELETE);
    EXPECT_EQ(b[0].fsState, TBSTATE_INDETERMINATE);
    EXPECT_EQ(b[1].idCommand, 10);
    EXPECT_EQ(b[1].iBitmap, bases[0] + STD_PROPERTIES);
    EXPECT_TRUE(b[2].fsStyle & TBSTYLE_SEP);
    EXPECT_EQ(b[3].idCommand, 211);
    EXPECT_EQ(b[3].iBitmap, bases[1] + VIEW_LARGEICONS);
    EXPECT_EQ(b[4].idCommand, 214);
    EXPECT_EQ(b[4].iBitmap, bases[1] + VIEW_DETAILS);
    EXPECT_TRUE(SendMessageA(browser_->toolbar, TB_ISBUTTONCHECKED, 211, 0));

    // A browser's accelerator for 212: small icons, checked on the toolbar though no button shows it.
    browser_->sent.clear();
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(212, 1), 0);
    EXPECT_EQ(GetWindowLongPtrA(list_, GWL_STYLE) & LVS_TYPEMASK, LVS_SMALLICON);
    FOLDERSETTINGS now{};
    EXPECT_EQ(view_->GetCurrentInfo(&now), S_OK);
    EXPECT_EQ(now.ViewMode, static_cast<UINT>(FVM_SMALLICON));
    std::vector<std::pair<WPARAM, LPARAM>> checks;
    for (const auto& m : browser_->sent)
        if (m.message == TB_CHECKBUTTON) checks.emplace_back(m.wParam, m.lParam);
    EXPECT_EQ(checks, (std::vector<std::pair<WPARAM, LPARAM>>{{211, 0}, {212, 1}, {213, 0}, {214, 0}}));
    EXPECT_FALSE(SendMessageA(browser_->toolbar, TB_ISBUTTONCHECKED, 211, 0));
    SendMessageA(window_, WM_COMMAND, 213, 0);
    EXPECT_EQ(GetWindowLongPtrA(list_, GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);
    SendMessageA(window_, WM_COMMAND, 214, 0);
    EXPECT_EQ(GetWindowLongPtrA(list_, GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_TRUE(SendMessageA(browser_->toolbar, TB_ISBUTTONCHECKED, 214, 0));

    // Tooltips of the buttons.
    for (auto [command, expected] : std::vector<std::pair<UINT, std::string>>{{5, cp932("削除")},
                                                                              {10, cp932("プロパティ")},
                                                                              {211, cp932("アイコン")},
                                                                              {214, cp932("詳細")},
                                                                              {212, ""}}) {
        NMTTDISPINFOA tip{};
        tip.hdr.hwndFrom = browser_->toolbar;
        tip.hdr.idFrom = command;
        tip.hdr.code = TTN_NEEDTEXTA;
        SendMessageA(window_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
        EXPECT_EQ(std::string(tip.lpszText ? tip.lpszText : ""), expected) << command;
    }
}

TEST_F(RootView, ActivationMergesOpenAndTheViewCommandsIntoTheBrowserMenu) {
    show(FVM_DETAILS);
    ASSERT_EQ(view_->UIActivate(SVUIA_ACTIVATE_FOCUS), S_OK);
    HMENU menu = browser_->installed;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(browser_->active, list_);
    HMENU file = FindMenu(menu, FCIDM_MENU_FILE), view = FindMenu(menu, FCIDM_MENU_VIEW);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(itemTexts(file), (std::vector<std::string>{cp932("開く(&O)"), "", "Close"}));
    EXPECT_EQ(GetMenuState(file, 100, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED))
        << "nothing selected";
    EXPECT_EQ(itemTexts(view),
              (std::vector<std::string>{cp932("アイコン(&G)"), cp932("詳細(&D)"), "", "Options"}));
    EXPECT_EQ(GetMenuState(view, 214, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(view, 211, MF_BYCOMMAND) & MF_CHECKED, 0u);

    select(0);
    EXPECT_EQ(GetMenuState(file, 100, MF_BYCOMMAND) & MF_GRAYED, 0u);
    SendMessageA(window_, WM_COMMAND, 211, 0);
    EXPECT_EQ(GetMenuState(view, 211, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    // The same state again changes nothing; deactivating takes the menu down.
    EXPECT_EQ(view_->UIActivate(SVUIA_ACTIVATE_FOCUS), S_OK);
    EXPECT_EQ(browser_->removed, 0);
    EXPECT_EQ(view_->UIActivate(SVUIA_DEACTIVATE), S_OK);
    EXPECT_EQ(browser_->removed, 1);
    EXPECT_EQ(browser_->installed, nullptr);

    // The list taking the focus activates the view with focus and tells the browser.
    NMHDR focus{list_, 1, static_cast<UINT>(NM_SETFOCUS)};
    SendMessageA(window_, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&focus));
    EXPECT_EQ(browser_->activeCalls, 1);
    EXPECT_NE(browser_->installed, nullptr);
}

TEST_F(RootView, BackgroundMenuShowsOnlyTheViewPopupWithTheModeChecked) {
    show(FVM_DETAILS);
    SendMessageA(window_, WM_MENUSELECT, MAKEWPARAM(211, 0), 0);
    contextMenu([&](HMENU menu) {
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(itemTexts(menu), (std::vector<std::string>{cp932("表示(&V)")}));
        HMENU popup = GetSubMenu(menu, 0);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1)) << "a popup";
        EXPECT_EQ(itemTexts(popup), (std::vector<std::string>{cp932("アイコン(&G)"), cp932("詳細(&D)")}));
        EXPECT_EQ(GetMenuState(popup, 214, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
        // The popup's status text, then leaving without a choice.
        SendMessageA(window_, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), reinterpret_cast<LPARAM>(menu));
        automation::dismissPopup();
    });
    std::vector<std::string> texts = browser_->statusTexts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], cp932("各オブジェクトをアイコンで表示します。"));
    EXPECT_EQ(texts[1], cp932("表示形式を変更するコマンドです。"));
    EXPECT_EQ(texts.back(), "<null>") << "leaving the menu clears the status text";

    // Other texts: details, and nothing known.
    SendMessageA(window_, WM_MENUSELECT, MAKEWPARAM(214, 0), 0);
    SendMessageA(window_, WM_MENUSELECT, MAKEWPARAM(212, 0), 0);
    texts = browser_->statusTexts();
    EXPECT_EQ(texts[texts.size() - 2], cp932("各オブジェクトの情報を表示します。"));
    EXPECT_EQ(texts.back(), "");
}

TEST_F(RootView, AnElementsMenuOpensItRelativeToTheRoot) {
    show(FVM_ICON, true);
    select(1);
    contextMenu([&](HMENU menu) {
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(itemTexts(menu), (std::vector<std::string>{cp932("開く(&O)")}));
        EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 4096u + 100u);
        SendMessageA(window_, WM_MENUSELECT, MAKEWPARAM(4096 + 100, 0), reinterpret_cast<LPARAM>(menu));
        EXPECT_TRUE(automation::choosePopupCommand(4096 + 100));
    });
    EXPECT_EQ(browser_->statusTexts().front(), cp932("選択した項目を表示します。"));
    ASSERT_EQ(browser_->browsed.size(), 1u);
    EXPECT_EQ(browser_->browseFlags[0], static_cast<UINT>(SBSP_RELATIVE));
    EXPECT_EQ(nameOf(root_, browser_->browsed[0]), kLocalName);

    // A double click opens the element too; so does Enter.
    select(0);
    NMHDR click{list_, 1, static_cast<UINT>(NM_DBLCLK)};
    SendMessageA(window_, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(browser_->browsed.size(), 2u);
    EXPECT_EQ(nameOf(root_, browser_->browsed[1]), kNetworkName);
    IShellFolder* bound = nullptr;
    ASSERT_EQ(root_->BindToObject(browser_->browsed[1], nullptr, IID_IShellFolder,
                                  reinterpret_cast<void**>(&bound)),
              S_OK);
    keep(bound);
    GUID clsid{};
    IPersistFolder* persist = nullptr;
    ASSERT_EQ(bound->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist)), S_OK);
    persist->GetClassID(&clsid);
    persist->Release();
    EXPECT_TRUE(IsEqualGUID(clsid, foldext::CLSID_FLDNetworkFolder));
}

TEST_F(RootView, GoesWithItsOwnerWindowAndFreesItsItems) {
    show(FVM_ICON);
    DestroyWindow(browser_->pane);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(view_->DestroyViewWindow(), E_UNEXPECTED) << "the window has gone already";
    view_->Release();
    view_ = nullptr;
}

TEST_F(RootView, RefusesMissingArgumentsAndAnswersItsOtherMethods) {
    IShellView* view = nullptr;
    ASSERT_EQ(root_->CreateViewObject(nullptr, IID_IShellView, reinterpret_cast<void**>(&view)), S_OK);
    ViewBrowser browser;
    FOLDERSETTINGS settings{FVM_ICON, 0};
    RECT rect{0, 0, 10, 10};
    HWND hwnd = reinterpret_cast<HWND>(1);
    EXPECT_EQ(view->CreateViewWindow(nullptr, nullptr, &browser, &rect, &hwnd), E_POINTER);
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(view->CreateViewWindow(nullptr, &settings, nullptr, &rect, &hwnd), E_POINTER);
    EXPECT_EQ(view->CreateViewWindow(nullptr, &settings, &browser, nullptr, &hwnd), E_POINTER);
    EXPECT_EQ(view->CreateViewWindow(nullptr, &settings, &browser, &rect, nullptr), E_POINTER);
    EXPECT_EQ(view->DestroyViewWindow(), E_UNEXPECTED);
    EXPECT_EQ(view->UIActivate(SVUIA_ACTIVATE_NOFOCUS), E_FAIL) << "no browser yet";
    EXPECT_EQ(view->TranslateAccelerator(nullptr), S_FALSE);
    EXPECT_EQ(view->Refresh(), S_OK);
    EXPECT_EQ(view->SaveViewState(), S_OK);
    EXPECT_EQ(view->GetWindow(&hwnd), E_NOTIMPL);
    EXPECT_EQ(view->SelectItem(nullptr, 0), E_NOTIMPL);
    void* none = nullptr;
    EXPECT_EQ(root_->CreateViewObject(nullptr, IID_IContextMenu, &none), E_NOINTERFACE);
    view->Release();
}

}  // namespace
