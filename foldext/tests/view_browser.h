// A shell browser of the view tests' own: a frame window with a real toolbar and status bar, the
// File and View popups of a browser menu, and a record of what the view asks of it.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include <inkw/com_table.h>

#include "../../foldview/expshellbrowser.h"

class ViewBrowser final : public IShellBrowser, public IExpShellBrowser {
public:
    struct ControlMessage {
        UINT id, message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        std::string text;  // SB_SETTEXTA's text; "<null>" for none
    };

    explicit ViewBrowser(bool withTree = false) {
        InitCommonControls();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "FoldextViewTestFrame";
        RegisterClassA(&wc);
        frame = CreateWindowExA(0, wc.lpszClassName, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                                480, nullptr, nullptr, nullptr, nullptr);
        toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 28, frame,
                                  nullptr, nullptr, nullptr);
        SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        status = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "", frame, 2);
        if (withTree)
            tree = CreateWindowExA(0, "Static", "tree", WS_CHILD, 0, 0, 10, 10, frame, nullptr, nullptr,
                                   nullptr);
        pane = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 28, 640, 400, frame, nullptr,
                               nullptr, nullptr);
    }
    ~ViewBrowser() {
        for (LPITEMIDLIST p : browsed) ILFree(p);
        SetMenu(frame, nullptr);
        DestroyWindow(frame);
    }

    // IExpShellBrowser is in the table only while `administrator` is set.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        using inkw::com::interfaceEntry;
        static const inkw::com::InterfaceEntry kAdministrator[] = {
            interfaceEntry<ViewBrowser, IShellBrowser>(IID_IShellBrowser),
            interfaceEntry<ViewBrowser, IShellBrowser>(IID_IOleWindow),
            interfaceEntry<ViewBrowser, IExpShellBrowser>(IID_IExpShellBrowser),
            {nullptr, nullptr},
        };
        static const inkw::com::InterfaceEntry kPlain[] = {
            interfaceEntry<ViewBrowser, IShellBrowser>(IID_IShellBrowser),
            interfaceEntry<ViewBrowser, IShellBrowser>(IID_IOleWindow),
            {nullptr, nullptr},
        };
        return inkw::com::queryFromTable(this, administrator ? kAdministrator : kPlain, riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override {
        *phwnd = frame;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IExpShellBrowser, offered only when `administrator` is set.
    STDMETHODIMP IsAdministratorMode() override { return S_OK; }
    STDMETHODIMP GetAdministratorPassword(LPCLSID, LPSTR password) override {
        password[0] = '\0';
        return E_FAIL;
    }
    // IShellBrowser: a File popup with one item, a View popup with its options separator, a
    // Tools popup with its separator 0x80C1.
    STDMETHODIMP InsertMenusSB(HMENU menu, LPOLEMENUGROUPWIDTHS) override {
        HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 0x7100, "Close");
        HMENU view = CreatePopupMenu();
        AppendMenuA(view, MF_SEPARATOR, FCIDM_MENU_VIEW_SEP_OPTIONS, nullptr);
        AppendMenuA(view, MF_STRING, 0x7101, "Options");
        insertPopup(menu, file, FCIDM_MENU_FILE, "File");
        insertPopup(menu, view, FCIDM_MENU_VIEW, "View");
        HMENU tools = CreatePopupMenu();
        AppendMenuA(tools, MF_STRING, 0x7102, "Map");
        MENUITEMINFOA separator{};
        separator.cbSize = sizeof separator;
        separator.fMask = MIIM_TYPE | MIIM_ID;
        separator.fType = MFT_SEPARATOR;
        separator.wID = 0x80C1;
        InsertMenuItemA(tools, 1, TRUE, &separator);
        AppendMenuA(tools, MF_STRING, 0x7103, "Sync");
        insertPopup(menu, tools, FCIDM_MENU_TOOLS, "Tools");
        return S_OK;
    }
    STDMETHODIMP SetMenuSB(HMENU menu, HOLEMENU, HWND activeObject) override {
        installed = menu;
        active = activeObject;
        SetMenu(frame, menu);
        return S_OK;
    }
    STDMETHODIMP RemoveMenusSB(HMENU) override {
        ++removed;
        return S_OK;
    }
    STDMETHODIMP SetStatusTextSB(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModelessSB(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAcceleratorSB(MSG*, WORD) override { return E_NOTIMPL; }
    STDMETHODIMP BrowseObject(PCUIDLIST_RELATIVE pidl, UINT wFlags) override {
        browsed.push_back(ILClone(pidl));
        browseFlags.push_back(wFlags);
        return S_OK;
    }
    STDMETHODIMP GetViewStateStream(DWORD, IStream** stream) override {
        *stream = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetControlWindow(UINT id, HWND* phwnd) override {
        *phwnd = id == FCW_TOOLBAR ? toolbar : id == FCW_STATUS ? status : id == FCW_TREE ? tree : nullptr;
        return *phwnd ? S_OK : E_FAIL;
    }
    STDMETHODIMP SendControlMsg(UINT id, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pret) override {
        HWND to = nullptr;
        GetControlWindow(id, &to);
        LRESULT result = to ? SendMessageA(to, message, wParam, lParam) : 0;
        if (pret) *pret = result;
        std::string text;
        if (id == FCW_STATUS && message == SB_SETTEXTA)
            text = lParam ? reinterpret_cast<const char*>(lParam) : "<null>";
        sent.push_back({id, message, wParam, lParam, result, text});
        return S_OK;
    }
    STDMETHODIMP QueryActiveShellView(IShellView**) override { return E_NOTIMPL; }
    STDMETHODIMP OnViewWindowActive(IShellView*) override {
        ++activeCalls;
        return S_OK;
    }
    STDMETHODIMP SetToolbarItems(LPTBBUTTONSB buttonsIn, UINT count, UINT flags) override {
        buttons.assign(buttonsIn, buttonsIn + count);
        toolbarFlags = flags;
        SendMessageA(toolbar, TB_ADDBUTTONSA, count, reinterpret_cast<LPARAM>(buttonsIn));
        return S_OK;
    }

    // The status texts written so far.
    std::vector<std::string> statusTexts() const {
        std::vector<std::string> out;
        for (const ControlMessage& m : sent)
            if (m.id == FCW_STATUS && m.message == SB_SETTEXTA) out.push_back(m.text);
        return out;
    }

    HWND frame = nullptr, toolbar = nullptr, status = nullptr, tree = nullptr, pane = nullptr;
    ULONG refs = 1;
    bool administrator = false;
    HMENU installed = nullptr;
    HWND active = nullptr;
    int removed = 0, activeCalls = 0;
    std::vector<ControlMessage> sent;
    std::vector<TBBUTTON> buttons;
    UINT toolbarFlags = 0;
    std::vector<LPITEMIDLIST> browsed;
    std::vector<UINT> browseFlags;

private:
    static void insertPopup(HMENU menu, HMENU popup, UINT id, const char* text) {
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
        mii.fType = MFT_STRING;
        mii.wID = id;
        mii.hSubMenu = popup;
        mii.dwTypeData = const_cast<LPSTR>(text);
        InsertMenuItemA(menu, GetMenuItemCount(menu), TRUE, &mii);
    }
};
