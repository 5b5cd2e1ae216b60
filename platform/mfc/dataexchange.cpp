// Dialog data exchange between controls and members.
#include <afxwin.h>

#include <algorithm>

// Moves values between dialog controls and variables, in the direction m_bSaveAndValidate gives.
// Each DDX function finds its control through PrepareCtrl, which remembers it for the DDV check
// that follows, and failures gather in m_bFailed.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    m_hWndLastControl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    return m_hWndLastControl;
}

void CDataExchange::Fail(UINT nIDPrompt) {
    m_bFailed = TRUE;
    if (nIDPrompt) AfxMessageBox(nIDPrompt, MB_OK | MB_ICONEXCLAMATION);
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!control) {
        pDX->m_bFailed = TRUE;
        return;
    }
    if (!pDX->m_bSaveAndValidate) {
        ::SetWindowTextA(control, value.c_str());
        return;
    }
    int length = ::GetWindowTextLengthA(control);
    // The extra byte is for the terminating zero: "abc" needs 4 bytes, 3 are reported as copied,
    // and the resize drops the rest.
    std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    int got = ::GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    // After the swap, text holds the old value's characters, which are then overwritten.
    value.swap(text);
    // What the control held before may be a secret: leave nothing of it in the freed buffer.
    std::fill(text.begin(), text.end(), '\0');
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!control) {
        pDX->m_bFailed = TRUE;
        return;
    }
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Call this right after the control's DDX call, since filling the dialog sets the limit on the
// last prepared control.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        if (pDX->m_hWndLastControl)
            ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    if (static_cast<int>(value.size()) > nChars) pDX->m_bFailed = TRUE;
}
