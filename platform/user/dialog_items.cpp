// The order of a dialog's controls: GetNextDlgTabItem through WS_TABSTOP and GetNextDlgGroupItem
// through WS_GROUP. Walks of the window tree, kept with the window manager so that controls (a
// radio button checking its group) and the dialog manager both build on them.
#include <windows.h>

#include <base/barrier.h>

#include <vector>

namespace {

std::vector<HWND> controlsOf(HWND dlg) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

DWORD styleOf(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

// A control takes part when it is shown and enabled itself, whether or not the dialog is shown yet.
bool usable(HWND hwnd) { return (styleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

int indexOf(const std::vector<HWND>& v, HWND hwnd) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == hwnd) return int(i);
    return -1;
}

}  // namespace

extern "C" HWND WINAPI GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) try {
    if (!IsWindow(dlg) || (ctl && GetParent(ctl) != dlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> all = controlsOf(dlg);
    int n = int(all.size());
    if (n == 0) return nullptr;
    int start = ctl ? indexOf(all, ctl) : (previous ? 0 : n - 1);
    for (int k = 1; k <= n; ++k) {
        int i = previous ? (start - k + 2 * n) % n : (start + k) % n;
        HWND c = all[size_t(i)];
        if (c == ctl) break;
        if ((styleOf(c) & WS_TABSTOP) && usable(c)) return c;
    }
    return ctl;
} catch (...) {
    return inkw::barrier::caughtLastError("GetNextDlgTabItem", HWND(nullptr));
}

extern "C" HWND WINAPI GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) try {
    if (!IsWindow(dlg) || (ctl && GetParent(ctl) != dlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> all = controlsOf(dlg);
    int n = int(all.size());
    if (n == 0) return nullptr;
    int at = ctl ? indexOf(all, ctl) : (previous ? n - 1 : 0);
    // The group runs from a WS_GROUP control up to the next one.
    int first = at;
    while (first > 0 && !(styleOf(all[size_t(first)]) & WS_GROUP)) --first;
    int end = at + 1;
    while (end < n && !(styleOf(all[size_t(end)]) & WS_GROUP)) ++end;
    int size = end - first;
    for (int k = 1; k < size; ++k) {
        int offset = previous ? (at - first - k + 2 * size) % size : (at - first + k) % size;
        HWND c = all[size_t(first + offset)];
        if (usable(c)) return c;
    }
    return ctl ? ctl : all[size_t(at)];
} catch (...) {
    return inkw::barrier::caughtLastError("GetNextDlgGroupItem", HWND(nullptr));
}
