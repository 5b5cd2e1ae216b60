// What the printer folder does for its user: the add-printer dialog and opening a printer's
// queue window. Both reach past the program, so each is written to the machine's effects log.
#include "shell_objects.h"

#include <winspool.h>

#include <inkw/effects.h>

#include <cstring>
#include <string>
#include <vector>

namespace inkw::shell {
namespace {

enum : int { kIdName = 100, kIdDriver = 101, kIdPort = 102 };

// An in-memory dialog template, laid out as DLGTEMPLATE and DLGITEMTEMPLATE records.
class TemplateWriter {
public:
    void header(DWORD style, WORD items, short cx, short cy, const std::string& title) {
        dword(style);
        dword(0);
        word(items);
        word(0);
        word(0);
        word(static_cast<WORD>(cx));
        word(static_cast<WORD>(cy));
        word(0);  // no menu
        word(0);  // the standard dialog class
        wide(title);
        word(9);
        wide("MS UI Gothic");
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
              const std::string& title) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word(static_cast<WORD>(x));
        word(static_cast<WORD>(y));
        word(static_cast<WORD>(cx));
        word(static_cast<WORD>(cy));
        word(id);
        word(0xFFFF);
        word(classAtom);
        wide(title);
        word(0);  // no creation data
    }
    LPCDLGTEMPLATEA get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(bytes_.data()); }

private:
    void word(WORD w) {
        BYTE b[2];
        std::memcpy(b, &w, 2);
        bytes_.insert(bytes_.end(), b, b + 2);
    }
    void dword(DWORD d) {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    void wide(const std::string& s) {
        int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
        std::vector<WCHAR> w(n > 0 ? n : 1, 0);
        if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
        for (WCHAR c : w) word(c);
    }
    std::vector<BYTE> bytes_;
};

struct AddPrinterState {
    std::string name, driver, port;
    DWORD error = ERROR_CANCELLED;
};

std::string itemText(HWND dlg, int id) {
    char buffer[MAX_PATH] = {};
    GetDlgItemTextA(dlg, id, buffer, sizeof buffer);
    return buffer;
}

DWORD addPrinter(const AddPrinterState& s) {
    PRINTER_INFO_2A p{};
    p.pPrinterName = const_cast<LPSTR>(s.name.c_str());
    p.pDriverName = const_cast<LPSTR>(s.driver.c_str());
    p.pPortName = const_cast<LPSTR>(s.port.c_str());
    p.pPrintProcessor = const_cast<LPSTR>("winprint");
    p.pDatatype = const_cast<LPSTR>("RAW");
    p.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    p.Priority = 1;
    SetLastError(ERROR_SUCCESS);
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
    if (!h) return GetLastError();
    ClosePrinter(h);
    return ERROR_SUCCESS;
}

INT_PTR CALLBACK addPrinterProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<AddPrinterState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(dlg, DWLP_USER, lParam);
            SetDlgItemTextA(dlg, kIdPort, "LPT1:");
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK && state) {
                state->name = itemText(dlg, kIdName);
                state->driver = itemText(dlg, kIdDriver);
                state->port = itemText(dlg, kIdPort);
                state->error = addPrinter(*state);
                if (state->error != ERROR_SUCCESS) {
                    // The dialog stays so that the user can correct the entry.
                    MessageBoxA(dlg, text("プリンタを追加できませんでした。").c_str(),
                                addPrinterName().c_str(), MB_OK | MB_ICONEXCLAMATION);
                    return TRUE;
                }
                EndDialog(dlg, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                if (state) state->error = ERROR_CANCELLED;
                EndDialog(dlg, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

void recordEffect(const char* function, HWND owner, const std::string& target, const std::string& outcome,
                  const std::string& how = {}) {
    inkw::effects::Effect e;
    e.function = function;
    e.pid = GetCurrentProcessId();
    e.timeMs = GetTickCount();
    e.target = target;
    e.window = reinterpret_cast<uint64_t>(owner);
    e.outcome = outcome;
    if (!how.empty()) e.extra.emplace_back("verb", how);
    inkw::effects::record(e);
}

}  // namespace

HRESULT runAddPrinter(HWND owner, bool noUi) {
    if (noUi) {
        // The action is a dialog: without one there is nothing it can do.
        recordEffect("AddPrinterWizard", owner, {}, "refused-no-ui");
        return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    }
    TemplateWriter t;
    t.header(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 8, 220, 92, addPrinterName());
    t.item(SS_LEFT, 7, 9, 60, 10, 0xFFFF, 0x0082, text("プリンタ名(&N):"));
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 7, 143, 13, kIdName, 0x0081, "");
    t.item(SS_LEFT, 7, 27, 60, 10, 0xFFFF, 0x0082, text("ドライバ(&D):"));
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 25, 143, 13, kIdDriver, 0x0081, "");
    t.item(SS_LEFT, 7, 45, 60, 10, 0xFFFF, 0x0082, text("ポート(&P):"));
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 43, 143, 13, kIdPort, 0x0081, "");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 109, 70, 50, 14, IDOK, 0x0080, "OK");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 163, 70, 50, 14, IDCANCEL, 0x0080, text("キャンセル"));

    AddPrinterState state;
    INT_PTR answer =
        DialogBoxIndirectParamA(nullptr, t.get(), owner, addPrinterProc, reinterpret_cast<LPARAM>(&state));
    if (answer == -1) {
        recordEffect("AddPrinterWizard", owner, {}, "failed");
        return E_FAIL;
    }
    if (answer != IDOK) {
        recordEffect("AddPrinterWizard", owner, {}, "cancelled");
        return S_FALSE;
    }
    recordEffect("AddPrinterWizard", owner, state.name, "added");
    return S_OK;
}

HRESULT openPrinter(HWND owner, const std::string& name, const char* how) {
    // The queue window belongs to the system; this platform records that it was asked for.
    HANDLE h = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(name.c_str()), &h, nullptr)) {
        DWORD error = GetLastError();
        recordEffect("OpenPrinterWindow", owner, name, "missing", how);
        return HRESULT_FROM_WIN32(error ? error : ERROR_INVALID_PRINTER_NAME);
    }
    ClosePrinter(h);
    recordEffect("OpenPrinterWindow", owner, name, "recorded", how);
    return S_OK;
}

}  // namespace inkw::shell
