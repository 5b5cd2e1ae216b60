// The panes on their dialog templates, and the choice of pane for a setting.
#include "rpdialogpane.h"

#include "paneres.h"
#include "resource.h"
#include "rpbuttonpane.h"
#include "rpitem.h"
#include "rplistpane.h"
#include "rpsliderpane.h"
#include "rpspinpane.h"

CRPDialogPane::CRPDialogPane(CRPItem& item, UINT templateId) : m_item(item), m_templateId(templateId) {}

// The window's pointer to this object is cleared first: the derived part is already destroyed
// here, and messages sent during DestroyWindow would otherwise reach the pane through DialogProc.
CRPDialogPane::~CRPDialogPane() {
    if (m_hWnd) {
        SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
        DestroyWindow(m_hWnd);
    }
}

bool CRPDialogPane::Create(HWND host) {
    // The host has to be stored before the window is created, because WM_INITDIALOG arrives inside
    // CreateDialogParamA and DialogProc sizes the pane from m_host.
    m_host = host;
    m_hWnd = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_templateId), host, DialogProc,
                                reinterpret_cast<LPARAM>(this));
    return m_hWnd != nullptr;
}

void CRPDialogPane::Show(int nCmdShow) {
    if (m_hWnd) ShowWindow(m_hWnd, nCmdShow);
}

void CRPDialogPane::UpdateTexts() {
    SetDlgItemTextA(m_hWnd, IDC_PANE_FRAME, m_item.GetPaneCaption().c_str());
    SetDlgItemTextA(m_hWnd, IDC_PANE_TEXT, m_item.GetDescription().c_str());
    HICON icon = m_item.GetIcon();
    SendDlgItemMessageA(m_hWnd, IDC_PANE_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void CRPDialogPane::Update() {
    if (!m_hWnd) return;
    UpdateTexts();
    UpdateControl();
}

void CRPDialogPane::NotifyView() {
    // Posted rather than sent, so the control's notification returns before the view acts. The
    // command carries the host's id, the same for each kind of pane.
    if (HWND view = GetParent(m_host)) PostMessageA(view, WM_COMMAND, MAKEWPARAM(IDC_PANE_HOST, 0), 0);
}

INT_PTR CALLBACK CRPDialogPane::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* pane = reinterpret_cast<CRPDialogPane*>(lParam);
        SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
        pane->m_hWnd = hWnd;
        // The pane fills its host.
        RECT host{};
        GetClientRect(pane->m_host, &host);
        SetWindowPos(hWnd, nullptr, 0, 0, host.right, host.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        pane->UpdateTexts();
        pane->OnInit();
        // FALSE keeps the dialog manager from moving the focus to a control of the new pane.
        return FALSE;
    }
    auto* pane = reinterpret_cast<CRPDialogPane*>(GetWindowLongPtrA(hWnd, DWLP_USER));
    // Messages such as WM_SETFONT come before WM_INITDIALOG has stored the pointer, and others
    // come after the destructor has cleared it.
    if (!pane) return FALSE;
    if (message == WM_COMMAND) {
        if (pane->OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return TRUE;
        return FALSE;
    }
    LRESULT result = 0;
    if (!pane->OnMessage(message, wParam, lParam, &result)) return FALSE;
    // The procedure's return value only says that the message was handled; its answer travels in
    // DWLP_MSGRESULT, set last so that nested messages cannot overwrite it.
    SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
    return TRUE;
}

std::unique_ptr<CRPPane> RPCreatePane(CRPItem& item, HWND host) {
    const UINT templateId = item.GetPaneTemplate();
    std::unique_ptr<CRPDialogPane> pane;
    switch (templateId) {
        case IDD_PANE_SPIN:
            pane = std::make_unique<CRPSpinPane>(item);
            break;
        case IDD_PANE_LIST2:
        case IDD_PANE_LIST3:
        case IDD_PANE_LIST4:
            pane = std::make_unique<CRPListPane>(item, templateId);
            break;
        case IDD_PANE_SLIDER:
            pane = std::make_unique<CRPSliderPane>(item);
            break;
        case IDD_PANE_BUTTON:
            pane = std::make_unique<CRPButtonPane>(item);
            break;
        default:
            // Any other template number ends up as the plain text pane, whatever the item asked
            // for.
            pane = std::make_unique<CRPDialogPane>(item, IDD_PANE_TEXT);
            break;
    }
    if (!pane->Create(host)) return nullptr;
    return pane;
}
