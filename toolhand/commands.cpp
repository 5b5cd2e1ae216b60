// Starting the status window and the remote panel, and the location dialog.
#include "commands.h"

#include <expshellbrowser.h>
#include <inkw/comserver.h>
#include <inkw/password.h>
#include <inkw/trace.h>
#include <winspool.h>

#include <vector>

#include "browser_link.h"
#include "guids.h"
#include "printers.h"
#include "resource.h"

namespace toolhand {
namespace {

using inkw::com::ComPtr;

constexpr const char* kCaption = "Inkwarden";
// The browser hands the password into a buffer of this size.
constexpr size_t kPasswordRoom = 260;
// The location text: at most this many bytes with its terminator.
constexpr int kLocationRoom = 260;

std::string moduleText(UINT id) {
    char text[512] = {};
    int n = LoadStringA(inkw::com::thisModule(), id, text, sizeof text);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

// A warning box without owner; the string's number is its help context.
void warn(UINT id) {
    std::string text = moduleText(id);
    MSGBOXPARAMSA box{};
    box.cbSize = sizeof box;
    box.hwndOwner = nullptr;
    box.hInstance = inkw::com::thisModule();
    box.lpszText = text.c_str();
    box.lpszCaption = kCaption;
    box.dwStyle = MB_OK | MB_ICONWARNING;
    box.dwContextHelpId = id;
    MessageBoxIndirectA(&box);
}

// Starts a program by its full path with a command line; the child runs on its own. environment
// is a block as CreateProcessA takes it, or null for this process's own.
bool start(const std::string& program, std::string commandLine, void* environment) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    BOOL ok = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                             CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, environment, nullptr, &startup,
                             &started);
    if (!ok) {
        INKW_TRACE("toolhand", "CreateProcessA %s failed: %lu", program.c_str(),
                   static_cast<unsigned long>(GetLastError()));
        return false;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

// The administrator password the browser holds; empty outside administrator mode or without a
// browser that tells it. False when there is no such browser at all.
bool passwordOfBrowser(std::string& password) {
    password.clear();
    ComPtr<IShellBrowser> browser = heldBrowser();
    if (!browser) return false;
    ComPtr<IExpShellBrowser> exp;
    if (FAILED(browser.as(IID_IExpShellBrowser, exp)) || !exp) return false;
    if (exp->IsAdministratorMode() != S_OK) return true;
    char text[kPasswordRoom + 1] = {};
    CLSID self = CLSID_TLRHandler;
    if (SUCCEEDED(exp->GetAdministratorPassword(&self, text))) {
        text[kPasswordRoom] = '\0';
        password = text;
    }
    inkw::password::wipe(text, sizeof text);
    return true;
}

INT_PTR CALLBACK locationProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            HWND edit = GetDlgItem(dialog, IDC_LOCATION_TEXT);
            SetWindowTextA(edit, reinterpret_cast<const char*>(lParam));
            SetFocus(edit);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: {
                    auto* text = reinterpret_cast<char*>(GetWindowLongPtrA(dialog, DWLP_USER));
                    GetDlgItemTextA(dialog, IDC_LOCATION_TEXT, text, kLocationRoom);
                    EndDialog(dialog, 1);
                    return TRUE;
                }
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

HRESULT openStatusWindow(const std::string& printer) {
    char system[MAX_PATH] = {};
    UINT n = GetSystemDirectoryA(system, sizeof system);
    std::string program = std::string(system, n < sizeof system ? n : 0) + "\\LAMPHOST.EXE";
    if (printer.empty() || n == 0 || n >= sizeof system ||
        !start(program, program + " /P:" + printer, nullptr)) {
        warn(IDS_STATUS_WINDOW_FAILED);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT startRemotePanel(const std::string& printer) {
    std::optional<RemotePanel> panel = printer.empty() ? std::nullopt : remotePanelOf(printer);
    std::string password;
    // A path cannot hold a quotation mark; one that does would end the quoted program name early.
    bool ok = panel && panel->program.find('"') == std::string::npos && passwordOfBrowser(password);
    if (ok) {
        // The program's path is quoted so that a blank in it cannot move where its arguments begin.
        // The password never goes on the command line, where other users could read it: the
        // remote panel takes it from its environment, and "/p:" keeps the line's shape.
        std::string quoted = "\"" + panel->program + "\"";
        if (panel->level == 1) {
            std::string environment;
            if (!password.empty()) environment = inkw::password::environmentWith(password);
            ok = start(panel->program, quoted + " /p: " + printer,
                       environment.empty() ? nullptr : environment.data());
            inkw::password::wipe(environment);
        } else {
            ok = start(panel->program, quoted + " " + printer, nullptr);
        }
    }
    inkw::password::wipe(password);
    if (!ok) {
        warn(IDS_REMOTE_PANEL_FAILED);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT editLocation(HWND owner, const std::string& printer) {
    HANDLE handle = nullptr;
    if (printer.empty() || !OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, nullptr)) return E_FAIL;
    DWORD needed = 0;
    GetPrinterA(handle, 2, nullptr, 0, &needed);
    std::vector<BYTE> record(needed, 0);
    if (needed < sizeof(PRINTER_INFO_2A) || !GetPrinterA(handle, 2, record.data(), needed, &needed)) {
        ClosePrinter(handle);
        return E_FAIL;
    }
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(record.data());
    char location[kLocationRoom] = {};
    if (info->pLocation) lstrcpynA(location, info->pLocation, kLocationRoom);
    INT_PTR chosen = DialogBoxParamA(inkw::com::thisModule(), MAKEINTRESOURCEA(IDD_LOCATION), owner,
                                     locationProc, reinterpret_cast<LPARAM>(location));
    if (chosen == 1) {
        info->pLocation = location;
        // A refused write is not reported: the dialog has closed and the printer keeps its text.
        if (!SetPrinterA(handle, 2, record.data(), 0))
            INKW_TRACE("toolhand", "SetPrinterA failed: %lu", static_cast<unsigned long>(GetLastError()));
    }
    ClosePrinter(handle);
    return S_OK;
}

}  // namespace toolhand
