// A machine with the printer folder extension registered and printers in its spooler, and a
// browser window of either mode opened in the test's own process.
#pragma once
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/effects.h>
#include <inkw/spooler.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/printers.h>
#include <inkw_test/registry_dump.h>
#include <inkw_test/text.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "resource.h"

namespace foldview_test {

namespace automation = inkw::automation;
using inkw_test::cp932;

inline const std::string kLocalNode = cp932("利用可能なプリンタ");
inline const std::string kNetworkNode = cp932("ネットワーク共有プリンタ");

class BrowserMachine : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        automation::useManualClock();
        ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {inkw_test::builtBinaryDir() + "/libfoldext.so"}), 0);
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450";
        ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
        for (const char* name : {"Office 2F", "Office 3F"})
            ASSERT_TRUE(inkw_test::addPrinter(name, "ZOK Quillmark 450", "LPT1:"));
        // A network with one print server sharing a printer.
        ASSERT_TRUE(inkw::spooler::enableNetwork("OFFICE").ok());
        ASSERT_TRUE(inkw::spooler::addNetworkDomain("OFFICE").ok());
        ASSERT_TRUE(inkw::spooler::addNetworkServer("OFFICE", "PRTSRV", "print server").ok());
        inkw::spooler::SharedPrinter shared;
        shared.driver = "ZOK Quillmark 450";
        ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "QM450-3F", "3F", &shared).ok());
    }
    void TearDown() override {
        close();
        CoUninitialize();
        FreshMachine::TearDown();
    }

    // Opens a window of the mode and lets it settle.
    void open(foldview::Mode mode, const std::string& password = {}) {
        close();
        window_ = new foldview::MainWindow(mode, password);
        ASSERT_EQ(window_->Initialize(), S_OK);
        ASSERT_EQ(window_->Show(SW_SHOWNORMAL), S_OK);
        automation::pumpUntilIdle();
    }
    // Closes the window as the user does (saving its settings) and ends it.
    void close() {
        if (!window_) return;
        if (IsWindow(window_->window())) SendMessageA(window_->window(), WM_CLOSE, 0, 0);
        automation::pumpUntilIdle();
        MSG quit;
        PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        window_->destroy();
        window_->Release();
        window_ = nullptr;
        automation::pumpUntilIdle();
    }

    HWND frame() const { return window_->window(); }
    HWND tree() const { return child(frame(), WC_TREEVIEWA); }
    HWND pane(const char* cls) const { return child(frame(), cls); }
    // The list control of the hosted view.
    HWND viewList() const { return child(pane("ViewPane"), "SysListView32"); }
    static HWND child(HWND parent, const char* cls) {
        automation::Query q;
        q.cls = cls;
        return parent ? automation::findDescendant(parent, q) : nullptr;
    }

    std::vector<std::string> treeTexts(HTREEITEM first) const {
        std::vector<std::string> out;
        for (HTREEITEM item = first; item; item = nextItem(item, TVGN_NEXT)) out.push_back(treeText(item));
        return out;
    }
    HTREEITEM nextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(tree(), TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM topItem(const std::string& text) const {
        for (HTREEITEM item = nextItem(nullptr, TVGN_ROOT); item; item = nextItem(item, TVGN_NEXT))
            if (treeText(item) == text) return item;
        return nullptr;
    }
    std::string treeText(HTREEITEM item) const {
        char text[MAX_PATH] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = sizeof text;
        SendMessageA(tree(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
        return text;
    }
    void selectTreeItem(HTREEITEM item) {
        SendMessageA(tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        automation::pumpUntilIdle();
    }
    // The texts of the hosted view's list items.
    std::vector<std::string> viewItems() const {
        std::vector<std::string> out;
        HWND list = viewList();
        if (!list) return out;
        int n = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char t[MAX_PATH] = {};
            LVITEMA row{};
            row.pszText = t;
            row.cchTextMax = sizeof t;
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&row));
            out.push_back(t);
        }
        return out;
    }
    int viewIndexOf(const std::string& text) const {
        std::vector<std::string> items = viewItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == text) return static_cast<int>(i);
        return -1;
    }
    IShellBrowser* browser() const { return window_->browser(); }

    // Per-user values of the browser, written before a window opens.
    static void setUserDword(const char* name, DWORD value) {
        HKEY key = userKey();
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
    static void setUserText(const char* name, const std::string& value) {
        HKEY key = userKey();
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
    static std::optional<DWORD> userDword(const char* name) {
        HKEY key = userKey();
        DWORD value = 0, size = sizeof value;
        LONG rc = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS) return std::nullopt;
        return value;
    }
    static std::optional<std::string> userText(const char* name) {
        HKEY key = userKey();
        char text[MAX_PATH] = {};
        DWORD size = sizeof text - 1;
        LONG rc = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS) return std::nullopt;
        return std::string(text);
    }
    static HKEY userKey() {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return key;
    }
    static RECT windowRect(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }
    // A pane's place in the main window's client area.
    RECT paneRect(const char* cls) const {
        RECT r = windowRect(pane(cls));
        MapWindowPoints(nullptr, frame(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    std::string statusText() const {
        char text[MAX_PATH] = {};
        SendMessageA(child(frame(), STATUSCLASSNAMEA), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }
    void command(UINT id) {
        SendMessageA(frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        automation::pumpUntilIdle();
    }

    foldview::MainWindow* window_ = nullptr;
};

}  // namespace foldview_test
