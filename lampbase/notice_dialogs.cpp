// The authority, version and printing-finished dialogs. They ignore help requests.
#include <algorithm>

#include "group_window.h"
#include "resource.h"

namespace lampbase {
namespace {

std::string captionOf(const DSWData& data) {
    return loadText(dswInstance(), IDS_DSW_TITLE) + data.printerName;
}

bool endsWithOk(HWND dialog, UINT message, WPARAM wParam) {
    if (message != WM_COMMAND || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)) return false;
    EndDialog(dialog, LOWORD(wParam));
    return true;
}

INT_PTR CALLBACK authorityProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* data = reinterpret_cast<DSWData*>(lParam);
        data->authorityDialog = dialog;
        SetWindowTextA(dialog, captionOf(*data).c_str());
        SendDlgItemMessageA(dialog, IDC_AUTHORITY_ICON, STM_SETICON,
                            reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_EXCLAMATION)), 0);
        SetForegroundWindow(dialog);
        return TRUE;
    }
    return endsWithOk(dialog, message, wParam);
}

std::string versionLine() {
    char path[MAX_PATH] = {};
    if (!GetModuleFileNameA(dswInstance(), path, sizeof path)) return {};
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (!size) return {};
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoA(path, 0, size, info.data())) return {};
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO))
        return {};
    char line[64] = {};
    wsprintfA(line, "Version %d.%02d.%03d", static_cast<int>(HIWORD(fixed->dwFileVersionMS)),
              static_cast<int>(LOWORD(fixed->dwFileVersionMS)),
              static_cast<int>(HIWORD(fixed->dwFileVersionLS)));
    return line;
}

INT_PTR CALLBACK versionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        reinterpret_cast<DSWData*>(lParam)->versionDialog = dialog;
        SetDlgItemTextA(dialog, IDC_VERSION_LINE, versionLine().c_str());
        return TRUE;
    }
    return endsWithOk(dialog, message, wParam);
}

struct NoticeStart {
    DSWData* data;
    PrintedNotice* notice;
};

INT_PTR CALLBACK noticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* start = reinterpret_cast<NoticeStart*>(lParam);
        DSWData& data = *start->data;
        data.notices.push_back(dialog);
        SetWindowTextA(dialog, captionOf(data).c_str());
        SetDlgItemTextA(dialog, IDC_NOTICE_DOCUMENT, start->notice->document.c_str());
        SetDlgItemTextA(dialog, IDC_NOTICE_PRINTER, start->notice->printer.c_str());
        SetDlgItemTextA(dialog, IDC_NOTICE_LOCATION, start->notice->location.c_str());
        delete start->notice;
        start->notice = nullptr;
        SetForegroundWindow(dialog);
        return TRUE;
    }
    return endsWithOk(dialog, message, wParam);
}

}  // namespace

void showAuthority(DSWData& data) {
    if (DSWData* alive = runModal(data, IDD_AUTHORITY, authorityProc)) alive->authorityDialog = nullptr;
}

void showVersion(DSWData& data) {
    if (data.versionDialog && IsWindow(data.versionDialog)) return;
    if (DSWData* alive = runModal(data, IDD_VERSION, versionProc)) alive->versionDialog = nullptr;
}

void showPrintedNotice(DSWData& data, PrintedNotice* notice) {
    if (!notice) return;
    NoticeStart start{&data, notice};
    HWND main = data.main;
    INT_PTR result = DialogBoxParamA(dswInstance(), MAKEINTRESOURCEA(IDD_PRINTED_NOTICE), main, noticeProc,
                                     reinterpret_cast<LPARAM>(&start));
    // A template that could not be made never took the copy.
    if (start.notice) delete start.notice;
    (void)result;
    DSWData* alive = IsWindow(main) ? dswDataOf(main) : nullptr;
    if (!alive) return;
    // This notice has ended: drop every handle that is no window any more.
    auto& open = alive->notices;
    open.erase(std::remove_if(open.begin(), open.end(), [](HWND h) { return !IsWindow(h); }), open.end());
}

}  // namespace lampbase
