// A shell browser of the tests' own: it counts the calls the folder code makes and can answer
// IExpShellBrowser in either mode, or not offer it at all.
#pragma once
#include <shlobj.h>

#include <expshellbrowser.h>
#include <inkw/com_table.h>

#include <cstring>

enum class BrowserMode { NoExpInterface, ListMode, AdministratorMode };

class TestBrowser final : public IShellBrowser, public IExpShellBrowser {
public:
    explicit TestBrowser(BrowserMode mode = BrowserMode::NoExpInterface) : mode_(mode) {}

    // IExpShellBrowser is in the table only in the two modes that offer it.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        using inkw::com::interfaceEntry;
        static const inkw::com::InterfaceEntry kWithExp[] = {
            interfaceEntry<TestBrowser, IShellBrowser>(IID_IShellBrowser),
            interfaceEntry<TestBrowser, IShellBrowser>(IID_IOleWindow),
            interfaceEntry<TestBrowser, IExpShellBrowser>(IID_IExpShellBrowser),
            {nullptr, nullptr},
        };
        static const inkw::com::InterfaceEntry kWithoutExp[] = {
            interfaceEntry<TestBrowser, IShellBrowser>(IID_IShellBrowser),
            interfaceEntry<TestBrowser, IShellBrowser>(IID_IOleWindow),
            {nullptr, nullptr},
        };
        return inkw::com::queryFromTable(this, mode_ == BrowserMode::NoExpInterface ? kWithoutExp : kWithExp,
                                         riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IShellBrowser
    STDMETHODIMP InsertMenusSB(HMENU menu, LPOLEMENUGROUPWIDTHS widths) override {
        ++insertMenusCalls;
        widthsWereZero = true;
        for (LONG w : widths->width) widthsWereZero = widthsWereZero && w == 0;
        AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "File");
        return S_OK;
    }
    STDMETHODIMP SetMenuSB(HMENU, HOLEMENU, HWND) override {
        ++setMenuCalls;
        return S_OK;
    }
    STDMETHODIMP RemoveMenusSB(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusTextSB(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModelessSB(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAcceleratorSB(MSG*, WORD) override { return E_NOTIMPL; }
    STDMETHODIMP BrowseObject(PCUIDLIST_RELATIVE, UINT) override { return E_NOTIMPL; }
    STDMETHODIMP GetViewStateStream(DWORD, IStream**) override { return E_NOTIMPL; }
    STDMETHODIMP GetControlWindow(UINT, HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP SendControlMsg(UINT, UINT, WPARAM, LPARAM, LRESULT*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryActiveShellView(IShellView**) override { return E_NOTIMPL; }
    STDMETHODIMP OnViewWindowActive(IShellView*) override { return E_NOTIMPL; }
    STDMETHODIMP SetToolbarItems(LPTBBUTTONSB, UINT, UINT) override { return E_NOTIMPL; }
    // IExpShellBrowser
    STDMETHODIMP IsAdministratorMode() override {
        return mode_ == BrowserMode::AdministratorMode ? S_OK : S_FALSE;
    }
    STDMETHODIMP GetAdministratorPassword(LPCLSID, LPSTR password) override {
        password[0] = '\0';
        return E_FAIL;
    }

    ULONG refs = 1;
    int insertMenusCalls = 0;
    int setMenuCalls = 0;
    bool widthsWereZero = false;

private:
    BrowserMode mode_;
};
