// Views and form views.
#include <afxwin.h>
#include <afxext.h>

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    (void)pSender;
    (void)lHint;
    (void)pHint;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CView::Create(CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    RECT none{0, 0, 0, 0};
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, none, pParentWnd, nID)) return FALSE;
    if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

void CView::PostNcDestroy() { delete this; }

BOOL CFormView::Create(CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    if (m_hWnd || !pParentWnd) return FALSE;
    HWND hWnd = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate),
                                     pParentWnd->m_hWnd, AfxDlgProc, reinterpret_cast<LPARAM>(this));
    if (!hWnd) return FALSE;
    // A form lives inside its frame: a template that is not a child window cannot be one.
    if (!(::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) || m_hWnd != hWnd) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    ::SetWindowLongPtrA(hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
    RECT rect{};
    ::GetWindowRect(hWnd, &rect);
    m_sizeForm = {rect.right - rect.left, rect.bottom - rect.top};
    ::ShowWindow(hWnd, SW_SHOW);
    if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
    return TRUE;
}

void CFormView::ResizeParentToFit() {
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !frame->m_hWnd) return;
    RECT client{0, 0, m_sizeForm.cx, m_sizeForm.cy + frame->ControlBarHeight()};
    DWORD style = static_cast<DWORD>(::GetWindowLongA(frame->m_hWnd, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(::GetWindowLongA(frame->m_hWnd, GWL_EXSTYLE));
    ::AdjustWindowRectEx(&client, style, ::GetMenu(frame->m_hWnd) != nullptr, exStyle);
    ::SetWindowPos(frame->m_hWnd, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFormView::SaveFocusControl() {
    HWND focus = ::GetFocus();
    if (focus && m_hWnd && ::IsChild(m_hWnd, focus)) m_hWndFocus = focus;
}

BOOL CFormView::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_SETFOCUS && m_hWndFocus && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus) &&
        ::IsWindowVisible(m_hWndFocus) && ::IsWindowEnabled(m_hWndFocus)) {
        ::SetFocus(m_hWndFocus);
        *pResult = 0;
        return TRUE;
    }
    return CView::OnDialogMessage(message, wParam, lParam, pResult);
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
    if (!m_hWnd || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}
