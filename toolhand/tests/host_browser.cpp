// The tests' stand-in for the folder browser's window.
#include "host_browser.h"

namespace launcher_test {

namespace {
constexpr const char* kFrameClass = "ToolhandTestBrowser";
}

HostBrowser::HostBrowser(bool administrator, std::string password)
    : administrator_(administrator), password_(std::move(password)) {
    InitCommonControls();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &HostBrowser::frameProc;
    wc.lpszClassName = kFrameClass;
    RegisterClassA(&wc);
    frame = CreateWindowExA(0, kFrameClass, "browser", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                            nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 640,
                              28, frame, nullptr, nullptr, nullptr);
    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    status = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "", frame, 2);
    pane = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 28, 640, 400, frame, nullptr, nullptr,
                           nullptr);
}

HostBrowser::~HostBrowser() {
    SetWindowLongPtrA(frame, GWLP_USERDATA, 0);
    DestroyWindow(frame);
}

LRESULT CALLBACK HostBrowser::frameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<HostBrowser*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && self->view && IsWindow(self->view)) {
        // The toolbar's buttons and tooltips belong to the view that put them there.
        if (msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == self->toolbar)
            return SendMessageA(self->view, WM_COMMAND, wParam, lParam);
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXTA)
            return SendMessageA(self->view, WM_NOTIFY, wParam, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

STDMETHODIMP HostBrowser::QueryInterface(REFIID riid, void** ppv) {
    *ppv = nullptr;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IShellBrowser) ||
        IsEqualGUID(riid, IID_IOleWindow))
        *ppv = static_cast<IShellBrowser*>(this);
    else if (IsEqualGUID(riid, IID_IExpShellBrowser))
        *ppv = static_cast<IExpShellBrowser*>(this);
    if (!*ppv) return E_NOINTERFACE;
    ++refs;
    return S_OK;
}

STDMETHODIMP HostBrowser::GetWindow(HWND* phwnd) {
    *phwnd = frame;
    return S_OK;
}

STDMETHODIMP HostBrowser::GetControlWindow(UINT id, HWND* phwnd) {
    *phwnd = id == FCW_TOOLBAR ? toolbar : id == FCW_STATUS ? status : nullptr;
    return *phwnd ? S_OK : E_FAIL;
}

STDMETHODIMP HostBrowser::SendControlMsg(UINT id, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pret) {
    HWND to = nullptr;
    GetControlWindow(id, &to);
    LRESULT result = to ? SendMessageA(to, message, wParam, lParam) : 0;
    if (pret) *pret = result;
    return to ? S_OK : E_FAIL;
}

STDMETHODIMP HostBrowser::SetToolbarItems(LPTBBUTTONSB buttons, UINT count, UINT) {
    SendMessageA(toolbar, TB_ADDBUTTONSA, count, reinterpret_cast<LPARAM>(buttons));
    return S_OK;
}

STDMETHODIMP HostBrowser::GetAdministratorPassword(LPCLSID, LPSTR password) {
    if (!administrator_) {
        password[0] = '\0';
        return E_FAIL;
    }
    lstrcpynA(password, password_.c_str(), 260);
    return S_OK;
}

}  // namespace launcher_test
