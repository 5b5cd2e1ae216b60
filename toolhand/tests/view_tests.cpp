// The launcher inside the folder extension's local printer view, hosted by a browser of the
// test's own: its toolbar buttons and their states, tooltips, the buttons' commands, the
// context menu the view shows and the browser's Tools menu.
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/registry_dump.h>
#include <inkw_test/text.h>
#include <winspool.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_browser.h"
#include "launcher_fixture.h"

namespace {

namespace automation = inkw::automation;
using inkw_test::cp932;
using launcher_test::HostBrowser;
using launcher_test::kPanelPath;
using launcher_test::LauncherMachine;
using launcher_test::Started;

// {3ABC00D0-D775-11D1-8A8F-E4040AC10000}: the local printer folder.
constexpr CLSID kLocalFolder = {0x3ABC00D0, 0xD775, 0x11D1, {0x8A, 0x8F, 0xE4, 0x04, 0x0A, 0xC1, 0x00, 0x00}};
constexpr UINT kStatusButton = 0x600A, kPanelButton = 0x600B;

class LauncherInView : public LauncherMachine {
protected:
    void SetUp() override {
        LauncherMachine::SetUp();
        addPrinter("Office 450 2F", "ZOK Quillmark 450");
        addPrinter("Office 450 3F", "Quillmark 450");
        addPrinter("Acme Sales", "Acme LaserWriter 9");
    }
    void TearDown() override {
        closeView();
        if (folder_) folder_->Release();
        browser_.reset();
        LauncherMachine::TearDown();
    }
    void show(bool administrator, const std::string& password = "") {
        browser_ = std::make_unique<HostBrowser>(administrator, password);
        ASSERT_EQ(CoCreateInstance(kLocalFolder, nullptr, CLSCTX_INPROC_SERVER, IID_IShellFolder,
                                   reinterpret_cast<void**>(&folder_)),
                  S_OK);
        IPersistFolder* persist = nullptr;
        ASSERT_EQ(folder_->QueryInterface(IID_IPersistFolder, reinterpret_cast<void**>(&persist)), S_OK);
        ASSERT_EQ(persist->Initialize(nullptr), S_OK);
        persist->Release();
        ASSERT_EQ(folder_->CreateViewObject(browser_->pane, IID_IShellView, reinterpret_cast<void**>(&view_)),
                  S_OK);
        FOLDERSETTINGS settings{FVM_DETAILS, 0};
        RECT rect{0, 0, 600, 380};
        ASSERT_EQ(view_->CreateViewWindow(nullptr, &settings, browser_.get(), &rect, &window_), S_OK);
        browser_->view = window_;
        list_ = FindWindowExA(window_, nullptr, "SysListView32", nullptr);
        ASSERT_NE(list_, nullptr);
        automation::pumpUntilIdle();
    }
    void closeView() {
        if (!view_) return;
        if (window_ && IsWindow(window_)) view_->DestroyViewWindow();
        view_->Release();
        view_ = nullptr;
        window_ = nullptr;
    }
    int indexOf(const std::string& name) const {
        LVFINDINFOA find{};
        find.flags = LVFI_STRING;
        find.psz = name.c_str();
        return static_cast<int>(
            SendMessageA(list_, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    }
    // Selects exactly these printers, as clicks with Ctrl would.
    void select(const std::vector<std::string>& names) {
        LVITEMA none{};
        none.stateMask = LVIS_SELECTED;
        SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        for (const std::string& n : names) {
            LVITEMA state{};
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            ASSERT_GE(indexOf(n), 0) << n;
            SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(indexOf(n)),
                         reinterpret_cast<LPARAM>(&state));
        }
        automation::pumpUntilIdle();
    }
    UINT state(UINT command) const {
        return static_cast<UINT>(SendMessageA(browser_->toolbar, TB_GETSTATE, command, 0));
    }
    // Clicks a toolbar button where the toolbar shows it.
    void clickButton(UINT command) {
        int index = static_cast<int>(SendMessageA(browser_->toolbar, TB_COMMANDTOINDEX, command, 0));
        ASSERT_GE(index, 0);
        RECT r{};
        SendMessageA(browser_->toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&r));
        automation::click(browser_->toolbar, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    std::string tooltip(UINT command) {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = browser_->toolbar;
        info.hdr.idFrom = command;
        info.hdr.code = TTN_NEEDTEXTA;
        SendMessageA(browser_->frame, WM_NOTIFY, command, reinterpret_cast<LPARAM>(&info));
        return info.lpszText ? info.lpszText : "";
    }
    // Opens the view's context menu from the keyboard and chooses an item by its text; the texts
    // of the menu's items as shown ("-" for a separator).
    std::vector<std::string> contextMenu(const std::string& choose) {
        std::vector<std::string> texts;
        automation::MessageRecorder recorder({window_});
        int handler = automation::onModal([&](automation::ModalKind kind, HWND) {
            if (kind != automation::ModalKind::PopupMenu) return false;
            HMENU menu = nullptr;
            for (const automation::Recorded& m : recorder.messages())
                if (m.message == WM_INITMENUPOPUP) menu = reinterpret_cast<HMENU>(m.wParam);
            for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
                char text[260] = {};
                GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
                texts.push_back(GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR ? "-" : text);
            }
            automation::choosePopupItem({choose});
            return true;
        });
        SendMessageA(window_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_), -1);
        automation::removeModalHandler(handler);
        return texts;
    }

    std::unique_ptr<HostBrowser> browser_;
    IShellFolder* folder_ = nullptr;
    IShellView* view_ = nullptr;
    HWND window_ = nullptr, list_ = nullptr;
};

TEST_F(LauncherInView, TheTwoButtonsFollowTheFoldersOwnWithTheModulesPictures) {
    show(true);
    int count = static_cast<int>(SendMessageA(browser_->toolbar, TB_BUTTONCOUNT, 0, 0));
    ASSERT_GE(count, 3);
    TBBUTTON last[3] = {};
    for (int i = 0; i < 3; ++i)
        SendMessageA(browser_->toolbar, TB_GETBUTTON, static_cast<WPARAM>(count - 3 + i),
                     reinterpret_cast<LPARAM>(&last[i]));
    EXPECT_TRUE(last[0].fsStyle & TBSTYLE_SEP);
    EXPECT_EQ(UINT(last[1].idCommand), kStatusButton);
    EXPECT_EQ(UINT(last[2].idCommand), kPanelButton);
    EXPECT_EQ(last[2].iBitmap, last[1].iBitmap + 1);

    // Each button shows its picture of the module's bitmap (light grey is the button face there).
    HMODULE module = GetModuleHandleA((inkw_test::builtBinaryDir() + "/libtoolhand.so").c_str());
    ASSERT_NE(module, nullptr);
    HBITMAP strip = LoadBitmapA(module, MAKEINTRESOURCEA(204));
    ASSERT_NE(strip, nullptr);
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(source, strip);
    std::vector<COLORREF> pictures[2];
    for (int picture = 0; picture < 2; ++picture)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pictures[picture].push_back(GetPixel(source, picture * 16 + x, y));
    SelectObject(source, old);
    DeleteObject(strip);
    DeleteDC(source);
    ReleaseDC(nullptr, screen);

    // Enabled, so the pictures are drawn in their colours.
    SetFocus(list_);
    select({"Office 450 2F"});
    ASSERT_EQ(state(kStatusButton), UINT(TBSTATE_ENABLED));
    std::optional<inkw::display::Image> shown = inkw::display::capture(browser_->toolbar);
    ASSERT_TRUE(shown);
    if (const char* path = getenv("TOOLHAND_TOOLBAR_SNAPSHOT")) inkw::display::writePng(*shown, path);
    // Whether a picture shows anywhere inside a button.
    auto shows = [&](int button, const std::vector<COLORREF>& picture) {
        RECT r{};
        SendMessageA(browser_->toolbar, TB_GETITEMRECT, static_cast<WPARAM>(count - 3 + button),
                     reinterpret_cast<LPARAM>(&r));
        for (int oy = r.top; oy + 16 <= r.bottom; ++oy)
            for (int ox = r.left; ox + 16 <= r.right; ++ox) {
                bool all = true;
                for (int i = 0; i < 256 && all; ++i) {
                    COLORREF want = picture[size_t(i)];
                    if (want == RGB(192, 192, 192)) continue;
                    uint32_t got = shown->at(ox + i % 16, oy + i / 16);
                    all = RGB((got >> 16) & 0xFF, (got >> 8) & 0xFF, got & 0xFF) == want;
                }
                if (all) return true;
            }
        return false;
    };
    EXPECT_TRUE(shows(1, pictures[0])) << "the status window's picture";
    EXPECT_TRUE(shows(2, pictures[1])) << "the remote panel's picture";
    EXPECT_FALSE(shows(1, pictures[1]));
}

TEST_F(LauncherInView, TheButtonsAreEnabledWhileTheFocusedListHoldsASupportedPrinter) {
    show(false);
    EXPECT_EQ(state(kStatusButton), UINT(TBSTATE_INDETERMINATE)) << "nothing selected, no focus";
    SetFocus(list_);
    automation::pumpUntilIdle();
    struct Case {
        std::vector<std::string> selection;
        UINT state;
    } cases[] = {
        {{"Office 450 2F"}, TBSTATE_ENABLED},
        {{"Acme Sales"}, TBSTATE_INDETERMINATE},
        {{"Acme Sales", "Office 450 3F"}, TBSTATE_ENABLED},
        {{}, TBSTATE_INDETERMINATE},
    };
    for (const Case& c : cases) {
        select(c.selection);
        std::string names;
        for (const std::string& n : c.selection) names += n + ";";
        EXPECT_EQ(state(kStatusButton), c.state) << names;
        EXPECT_EQ(state(kPanelButton), c.state) << names;
    }
    select({"Office 450 2F"});
    SetFocus(browser_->frame);
    automation::pumpUntilIdle();
    EXPECT_EQ(state(kPanelButton), UINT(TBSTATE_INDETERMINATE)) << "the list lost the focus";
    SetFocus(list_);
    automation::pumpUntilIdle();
    EXPECT_EQ(state(kPanelButton), UINT(TBSTATE_ENABLED)) << "and got it back";
}

TEST_F(LauncherInView, TooltipsNameTheToolsAndTheFoldersOwnButtonsKeepTheirs) {
    show(true);
    EXPECT_EQ(tooltip(kStatusButton), cp932("プリンタステータスウィンドウ"));
    EXPECT_EQ(tooltip(kPanelButton), cp932("リモートパネル"));
    EXPECT_EQ(tooltip(10), cp932("プロパティ")) << "passed on to the folder's view";
}

TEST_F(LauncherInView, TheButtonsRunTheirToolForTheSelectedPrinters) {
    show(true, "Pw0rd-7");
    SetFocus(list_);
    select({"Office 450 2F", "Acme Sales"});
    clickButton(kStatusButton);
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    std::vector<Started> s = started(2);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].commandLine, std::string(system) + "\\LAMPHOST.EXE /P:Acme Sales");
    EXPECT_EQ(s[1].commandLine, std::string(system) + "\\LAMPHOST.EXE /P:Office 450 2F");

    select({"Office 450 3F"});
    clickButton(kPanelButton);
    s = started(3);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].commandLine, std::string("\"") + kPanelPath + "\" /p: Office 450 3F");
    EXPECT_EQ(s[0].channel, "channel:Pw0rd-7");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LauncherInView, TheViewsContextMenuOffersTheToolsInEitherMode) {
    for (bool administrator : {true, false}) {
        SCOPED_TRACE(administrator ? "administrator mode" : "list mode");
        show(administrator, "Pw0rd-7");
        SetFocus(list_);
        select({"Office 450 2F"});
        size_t before = started().size();
        std::vector<std::string> texts = contextMenu(cp932("リモートパネル(&P)"));
        // The system's first item, then the tools; no location item on NT.
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[1], "-");
        EXPECT_EQ(texts[2], cp932("プリンタステータスウィンドウ(&T)"));
        EXPECT_EQ(texts[3], cp932("リモートパネル(&P)"));
        EXPECT_EQ(std::count(texts.begin(), texts.end(), cp932("場所の設定(&L)...")), 0);
        std::vector<Started> s = started(before + 1);
        ASSERT_EQ(s.size(), before + 1);
        std::string want = std::string("\"") + kPanelPath + "\" /p: Office 450 2F";
        bool found = false;
        for (const Started& one : s)
            found = found || (one.commandLine == want &&
                              one.channel == (administrator ? "channel:Pw0rd-7" : "no channel"));
        EXPECT_TRUE(found);
        closeView();
        folder_->Release();
        folder_ = nullptr;
        EXPECT_EQ(browser_->refs, 1u) << "the browser is given back with the view";
    }
}

TEST_F(LauncherInView, OnWindows95TheViewsMenuEditsTheLocation) {
    setVersion(true);
    addPrinter("Annex 95", "ZOK Quillmark 450");
    show(false);
    SetFocus(list_);
    select({"Annex 95"});
    std::string caption;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND dialog) {
        if (kind != automation::ModalKind::Dialog) return false;
        caption = automation::windowText(dialog);
        SetDlgItemTextA(dialog, 203, cp932("2階 受付").c_str());
        automation::click(GetDlgItem(dialog, IDOK));
        return true;
    });
    std::vector<std::string> texts = contextMenu(cp932("場所の設定(&L)..."));
    automation::removeModalHandler(handler);
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[4], "-");
    EXPECT_EQ(texts[5], cp932("場所の設定(&L)..."));
    EXPECT_EQ(caption, cp932("場所の設定"));
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Annex 95"), &h, nullptr));
    DWORD needed = 0;
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> record(needed);
    ASSERT_TRUE(GetPrinterA(h, 2, record.data(), needed, &needed));
    ClosePrinter(h);
    const char* location = reinterpret_cast<PRINTER_INFO_2A*>(record.data())->pLocation;
    EXPECT_EQ(std::string(location ? location : ""), cp932("2階 受付"));
}

TEST_F(LauncherInView, TheToolsMenuGetsNothingFromTheLauncher) {
    show(true);
    LPCITEMIDLIST one[] = {item("Office 450 2F")};
    IContextMenu* menu = nullptr;
    ASSERT_EQ(
        folder_->GetUIObjectOf(list_, 1, one, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu)),
        S_OK);
    HMENU tools = CreatePopupMenu();
    EXPECT_EQ(menu->QueryContextMenu(tools, 0, 4096, 8192, 0x10040010), S_OK);
    EXPECT_EQ(GetMenuItemCount(tools), 0);
    // The File menu carries the tools after the system's default item.
    HMENU file = CreatePopupMenu();
    EXPECT_EQ(menu->QueryContextMenu(file, 0, 4096, 8192, 0x00010010), S_OK);
    bool hasPanel = false;
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
        char text[260] = {};
        GetMenuStringA(file, UINT(i), text, sizeof text, MF_BYPOSITION);
        hasPanel = hasPanel || cp932("リモートパネル(&P)") == text;
    }
    EXPECT_TRUE(hasPanel);
    DestroyMenu(tools);
    DestroyMenu(file);
    menu->Release();
}

}  // namespace
