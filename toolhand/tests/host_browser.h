// A shell browser standing in for the folder browser: a frame window with a real toolbar and
// status bar that hands its toolbar's commands and tooltip requests to the view window, as a
// browser does, and answers IExpShellBrowser in list or administrator mode with a password.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <expshellbrowser.h>

#include <string>

namespace launcher_test {

class HostBrowser final : public IShellBrowser, public IExpShellBrowser {
public:
    HostBrowser(bool administrator, std::string password);
    ~HostBrowser();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IShellBrowser
    STDMETHODIMP InsertMenusSB(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    STDMETHODIMP SetMenuSB(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenusSB(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusTextSB(LPCOLESTR) override { return E_NOTIMPL; }
    STDMETHODIMP EnableModelessSB(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAcceleratorSB(MSG*, WORD) override { return E_NOTIMPL; }
    STDMETHODIMP BrowseObject(PCUIDLIST_RELATIVE, UINT) override { return E_NOTIMPL; }
    STDMETHODIMP GetViewStateStream(DWORD, IStream** stream) override {
        *stream = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetControlWindow(UINT id, HWND* phwnd) override;
    STDMETHODIMP SendControlMsg(UINT id, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pret) override;
    STDMETHODIMP QueryActiveShellView(IShellView**) override { return E_NOTIMPL; }
    STDMETHODIMP OnViewWindowActive(IShellView*) override { return S_OK; }
    STDMETHODIMP SetToolbarItems(LPTBBUTTONSB buttons, UINT count, UINT flags) override;
    // IExpShellBrowser
    STDMETHODIMP IsAdministratorMode() override { return administrator_ ? S_OK : S_FALSE; }
    STDMETHODIMP GetAdministratorPassword(LPCLSID, LPSTR password) override;

    HWND frame = nullptr, toolbar = nullptr, status = nullptr, pane = nullptr;
    // The window toolbar commands and tooltip requests go to (the view's window).
    HWND view = nullptr;
    ULONG refs = 1;

private:
    static LRESULT CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool administrator_;
    std::string password_;
};

}  // namespace launcher_test
