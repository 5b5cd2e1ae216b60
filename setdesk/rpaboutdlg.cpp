// The version box: the file version comes from the program's own version information.
#include "rpaboutdlg.h"

#include <vector>

#include "resource.h"

// Fills the version line from the running program's version resource; when the resource or its
// FileVersion string is missing, the dialog keeps the text of its template.
BOOL CRPAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    std::vector<BYTE> info(size);
    LPVOID value = nullptr;
    UINT length = 0;
    // The value found points into info, so the buffer must live until the text is copied.
    if (size && ::GetFileVersionInfoA(path, 0, size, info.data()) &&
        ::VerQueryValueA(info.data(), "\\StringFileInfo\\041103a4\\FileVersion", &value, &length) && length) {
        std::string text = "Version ";
        text.append(static_cast<const char*>(value));
        ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_VERSION, text.c_str());
    }
    return TRUE;
}
