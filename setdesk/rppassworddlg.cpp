// The password dialog. The entered text is matched by the suite's one password rule and wiped
// once it has been looked at; nothing of it is logged.
#include "rppassworddlg.h"

#include <inkw/password.h>

#include <cstring>

#include "resource.h"

namespace {

constexpr const char kSuiteKey[] = "SOFTWARE\\ZOK\\Inkwarden";
constexpr const char kPasswordValue[] = "Password";
// The longest password the suite takes, in bytes.
constexpr int kPasswordBytes = 8;
// A digest is longer than any password; the value is read into a buffer that holds either.
constexpr DWORD kStoredBytes = 260;

}  // namespace

CRPPasswordDlg::~CRPPasswordDlg() { inkw::password::wipe(m_strEntered); }

bool CRPPasswordDlg::ReadStoredPassword(std::string& value) {
    inkw::password::wipe(value);
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSuiteKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    char data[kStoredBytes] = {};
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    LONG result =
        ::RegQueryValueExA(key, kPasswordValue, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    ::RegCloseKey(key);
    bool present = result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && size >= 2;
    if (present) {
        const void* end = std::memchr(data, '\0', size);
        value.assign(data, end ? static_cast<const char*>(end) - data : size);
    }
    inkw::password::wipe(data, sizeof data);
    return present;
}

BOOL CRPPasswordDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    std::string stored;
    // Without a password to ask for, the dialog ends at once as if OK was pressed.
    if (!ReadStoredPassword(stored)) {
        EndDialog(IDOK);
        return TRUE;
    }
    inkw::password::wipe(stored);
    return TRUE;
}

void CRPPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PASSWORD, m_strEntered);
    DDV_MaxChars(pDX, m_strEntered, kPasswordBytes);
}

void CRPPasswordDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    std::string stored;
    ReadStoredPassword(stored);
    bool match = inkw::password::matches(stored, m_strEntered);
    inkw::password::wipe(stored);
    inkw::password::wipe(m_strEntered);
    if (match) {
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox(IDS_WRONG_PASSWORD, MB_OK | MB_ICONSTOP);
    EndDialog(static_cast<int>(kRetry));
}
