// Windows of the framework: the object of a window is kept as a property of the window; the
// framework's window class and its dialogs hand every message to that object.
#include <afxwin.h>

namespace {

constexpr char kObjectProperty[] = "InkwAfxObject";
constexpr char kWindowClass[] = "AfxWnd";

// The object whose window this thread is creating: its first messages arrive before
// CreateWindowExA returns the handle.
thread_local CWnd* t_creating = nullptr;

bool registerWindowClass() {
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = CWnd::AfxWndProc;
        // CreateEx passes the same module handle; the class is looked up by name and instance, so
        // the two must agree.
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        // A system colour stands in for a brush handle when 1 is added to its index, which keeps
        // index 0 distinct from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kWindowClass;
        return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

}  // namespace

// Lets a caller learn whether the window object was deleted during a call: the object holds a
// pointer to this flag, and ~CWnd sets it.
CWndDeletionWatch::CWndDeletionWatch(CWnd* pWnd) : m_pWnd(pWnd) { pWnd->m_pbDeleted = &m_bDeleted; }

CWndDeletionWatch::~CWndDeletionWatch() {
    // Once the flag is set, m_pWnd points to a destroyed object and must not be touched.
    if (!m_bDeleted) m_pWnd->m_pbDeleted = nullptr;
}

// Detaching comes before DestroyWindow because the derived parts are already gone here, and the
// closing messages must not reach this object.
CWnd::~CWnd() {
    if (m_pbDeleted) *m_pbDeleted = true;
    // An object that goes before its window leaves the window to default handling.
    if (HWND hWnd = Detach(); hWnd && ::IsWindow(hWnd)) ::DestroyWindow(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd) return nullptr;
    // Attach stored a CWnd pointer, so the cast back must be to CWnd as well; callers wanting a
    // derived type use dynamic_cast on the result.
    return static_cast<CWnd*>(::GetPropA(hWnd, kObjectProperty));
}

BOOL CWnd::Attach(HWND hWnd) {
    // Keeps the pairing one to one: an object has at most one window, and a window that already
    // has an object is refused.
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd)) return FALSE;
    if (!::SetPropA(hWnd, kObjectProperty, static_cast<HANDLE>(this))) return FALSE;
    m_hWnd = hWnd;
    m_bEverAttached = true;
    return TRUE;
}

// Breaks the link on both sides without destroying the window. The caller gets the handle, or null
// if there was none.
HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd) ::RemovePropA(hWnd, kObjectProperty);
    m_hWnd = nullptr;
    return hWnd;
}

void CWnd::HookCreation() { t_creating = this; }

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT_PTR nIDorHMenu, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    nIDorHMenu, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd) return FALSE;
    if (!lpszClassName) {
        if (!registerWindowClass()) return FALSE;
        lpszClassName = kWindowClass;
    }
    // From here until the handle returns, AfxWndProc can pair the new window's first message with
    // this object.
    HookCreation();
    HWND hWnd = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
                                  hWndParent, reinterpret_cast<HMENU>(nIDorHMenu),
                                  ::GetModuleHandleA(nullptr), lpParam);
    // A window class with its own procedure never consumes the hook, nor does a creation that
    // fails early. Left set, it would claim an unrelated window later.
    t_creating = nullptr;
    if (!hWnd) return FALSE;
    // A window of another class (a control) is attached after the fact; its messages stay its own.
    if (!m_hWnd) Attach(hWnd);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && OnCommand(wParam, lParam)) return 0;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The high word is ignored when there is no control: an accelerator puts 1 there, which must
    // not pass for a notification code.
    UINT nID = LOWORD(wParam);
    // Menus and accelerators (no control) and button clicks are commands; other control
    // notifications travel with their own code.
    int nCode = lParam == 0 ? CN_COMMAND : static_cast<int>(HIWORD(wParam));
    return OnCmdMsg(nID, nCode, nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    (void)pMsg;
    return FALSE;
}

BOOL CWnd::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND && OnCommand(wParam, lParam)) {
        *pResult = 0;
        return TRUE;
    }
    return FALSE;
}

std::string CWnd::GetWindowText() const {
    // The reported length can exceed the real one, so the text is trimmed to what was copied. For
    // "abc" the buffer is 4, with room for the terminator, and the result 3.
    int length = ::GetWindowTextLengthA(m_hWnd);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = ::GetWindowTextA(m_hWnd, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

// The search starts at the parent, so a frame does not find itself. GetParent also gives the owner
// of a popup, and windows without an object are passed over.
CFrameWnd* CWnd::GetParentFrame() const {
    for (HWND hWnd = m_hWnd ? ::GetParent(m_hWnd) : nullptr; hWnd; hWnd = ::GetParent(hWnd))
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(hWnd))) return frame;
    return nullptr;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    CWinApp* app = AfxGetApp();
    if (!lpszCaption && app) lpszCaption = app->m_strAppName.c_str();
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandlePermanent(hWnd);
    if (!wnd && t_creating) {
        wnd = t_creating;
        // Cleared before any handler runs, so a window created from inside one is not mistaken for
        // this object.
        t_creating = nullptr;
        if (!wnd->Attach(hWnd)) wnd = nullptr;
    }
    if (!wnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // This is the last message a window receives. PostNcDestroy comes last because an override may
    // delete the object, so wnd is not used after it.
    if (message == WM_NCDESTROY) {
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}

INT_PTR CALLBACK CWnd::AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The dialog's creation parameter carries the object. Messages that arrive before
        // WM_INITDIALOG find no object and get the default handling.
        auto* wnd = reinterpret_cast<CWnd*>(lParam);
        if (!wnd || !wnd->Attach(hWnd)) return TRUE;
        wnd->m_bDialog = true;
        return wnd->OnInitDialog();
    }
    CWnd* wnd = FromHandlePermanent(hWnd);
    if (!wnd) return FALSE;
    if (message == WM_NCDESTROY) {
        wnd->Detach();
        wnd->PostNcDestroy();
        return FALSE;
    }
    // A dialog procedure's return value says only whether the message was handled; the actual
    // result travels in DWLP_MSGRESULT.
    LRESULT result = 0;
    if (!wnd->OnDialogMessage(message, wParam, lParam, &result)) return FALSE;
    ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
    return TRUE;
}
