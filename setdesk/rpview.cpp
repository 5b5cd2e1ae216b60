// The remote panel's view: the start from the first update to the first read.
#include "rpview.h"

#include <inkw/password.h>

#include "mainfrm.h"
#include "resource.h"
#include "rpapp.h"
#include "rpdoc.h"
#include "rppassworddlg.h"

IMPLEMENT_DYNCREATE(CRPView)

CRPDoc* CRPView::GetDocument() const { return dynamic_cast<CRPDoc*>(m_pDocument); }

void CRPView::PostExit()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_COMMAND, ID_RP_EXIT, 0);
}

void CRPView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    CRPDoc* doc = GetDocument();
    auto* app = dynamic_cast<CRPApp*>(AfxGetApp());
    if (!doc || !app)
        return;

    if (PassPasswordGate()) {
        if (!doc->IsBound())
            BindPrinterAtStart();
    } else {
        doc->OpenPrinter("");
    }

    if (!StartupChecks()) {
        app->m_nCmdShow = SW_HIDE;
        return;
    }
    HandOverToRunningPanel();
}

bool CRPView::PassPasswordGate()
{
    auto* app = dynamic_cast<CRPApp*>(AfxGetApp());
    CRPPasswordDlg dialog(GetParentFrame());
    for (;;) {
        std::string stored;
        CRPPasswordDlg::ReadStoredPassword(stored);
        bool match = inkw::password::matches(stored, app->m_strPassword);
        inkw::password::wipe(stored);
        if (match)
            return true;
        inkw::password::wipe(app->m_strPassword);
        INT_PTR answer = dialog.DoModal();
        if (answer == IDOK)
            return true;
        if (answer != CRPPasswordDlg::kRetry)
            return false;
    }
}

void CRPView::BindPrinterAtStart()
{
    CRPDoc* doc = GetDocument();
    doc->EnumPrinters();
    if (doc->ModelCount() == 0) {
        doc->OpenPrinter("");
        AfxMessageBox(IDS_NO_MODEL_PRINTER, MB_OK | MB_ICONSTOP);
        return;
    }
    if (doc->ModelCount() == 1) {
        const PRINTER_INFO_2A* first = doc->FirstModelPrinter();
        doc->OpenPrinter(first && first->pPrinterName ? first->pPrinterName : "");
        return;
    }
    m_bSelecting = true;
    doc->KillNotification();
    std::string chosen = RunPrinterSelection();
    doc->OpenPrinter(chosen);
    m_bSelecting = false;
}

std::string CRPView::RunPrinterSelection()
{
    // The printer selection dialog is not built yet. The user is told so and the start ends as a
    // cancelled selection does; a printer named on the command line still works.
    AfxMessageBox(IDS_SELECTION_NOT_BUILT, MB_OK | MB_ICONINFORMATION);
    return {};
}

bool CRPView::StartupChecks()
{
    ResizeParentToFit();
    CRPDoc* doc = GetDocument();
    if (!doc || !doc->IsBound()) {
        PostExit();
        return false;
    }
    doc->RefreshState();
    RPAccessState state = RPComputeAccessState(doc->Printer(), RPTransfer::None);

    struct Refusal {
        bool refused;
        UINT text;
        UINT icon;
    };
    const Refusal refusals[] = {
        {state == RPS_NOLINK, IDS_NO_LINK, MB_ICONSTOP},
        {state == RPS_NOTMODEL, IDS_NOT_MODEL, MB_ICONSTOP},
        {!doc->CheckAuthority(), IDS_NO_RIGHTS, MB_ICONEXCLAMATION},
        {doc->IsGroupPrinter(), IDS_GROUP_PRINTER, MB_ICONEXCLAMATION},
        {state == RPS_BADPORT, IDS_NO_LINK, MB_ICONEXCLAMATION},
    };
    for (const Refusal& r : refusals) {
        if (!r.refused)
            continue;
        AfxMessageBox(r.text, MB_OK | r.icon);
        PostExit();
        return false;
    }

    doc->RegisterNotification(m_hWnd);
    RPReadStart read = StartFirstRead();
    BuildSettingTree();
    if (read == RPReadStart::DefaultsLoaded) {
        AfxMessageBox(IDS_DEFAULTS_SHOWN, MB_OK | MB_ICONINFORMATION);
        PostMessage(WM_USER + 1, 1, 0);
    }
    return true;
}

RPReadStart CRPView::StartFirstRead()
{
    // Reading the settings from the printer is not built yet: no read is started, so no
    // settings are shown and nothing can be written.
    return RPReadStart::NotStarted;
}

void CRPView::BuildSettingTree()
{
    // The setting tree and its panes are not built yet; the tree stays empty.
}

std::string CRPView::PanelTitle(const std::string& printerName)
{
    std::string appTitle = AfxLoadString(IDS_APP_TITLE);
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    bool nt351 = ::GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                 version.dwMajorVersion == 3 && version.dwMinorVersion == 51;
    return nt351 ? appTitle + " - " + printerName : printerName + " - " + appTitle;
}

bool CRPView::HandOverToRunningPanel()
{
    CRPDoc* doc = GetDocument();
    if (!doc || !doc->IsBound())
        return false;
    const std::string name = doc->printerName;
    const std::string title = PanelTitle(name);
    // This frame must not find itself: for the look-up its title is made different.
    doc->SetTitle((name + " ").c_str());
    HWND running = ::FindWindowA(nullptr, title.c_str());
    doc->SetTitle(name.c_str());
    if (!running)
        return false;
    PostExit();
    ::SetForegroundWindow(running);
    if (CWinApp* app = AfxGetApp())
        app->m_nCmdShow = SW_HIDE;
    return true;
}

BOOL CRPView::OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_USER + 1:
    case WM_USER + 3:
    case WM_USER + 4:
    case WM_USER + 5:
    case WM_USER + 6:
        // The printer's changes and the tree from the factory defaults are handled by the
        // reading of the settings, which is not built yet; +5 and +6 are never acted on.
        *pResult = 0;
        return TRUE;
    default:
        return CFormView::OnDialogMessage(message, wParam, lParam, pResult);
    }
}
