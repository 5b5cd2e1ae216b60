// Dialog items: texts and numbers, check states, messages by id, and dialog units.
#include <cstdio>
#include <base/barrier.h>
#include <cstring>

#include "dialog.h"

using namespace inkw::dialog;

static HWND itemOf(HWND dlg, int id) {
    HWND item = GetDlgItem(dlg, id);
    if (!item && GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return item;
}

extern "C" UINT WINAPI GetDlgItemTextA(HWND dlg, int id, LPSTR out, int max) {
    return inkw::barrier::lastError("GetDlgItemTextA", UINT(0), [&]() -> UINT {
        if (out && max > 0) out[0] = 0;
        HWND item = itemOf(dlg, id);
        if (!item) return 0;
        return UINT(GetWindowTextA(item, out, max));
    });
}

extern "C" BOOL WINAPI SetDlgItemTextA(HWND dlg, int id, LPCSTR text) {
    return inkw::barrier::lastError("SetDlgItemTextA", BOOL(FALSE), [&]() -> BOOL {
        HWND item = itemOf(dlg, id);
        if (!item) return FALSE;
        return SetWindowTextA(item, text);
    });
}

extern "C" UINT WINAPI GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
    return inkw::barrier::lastError("GetDlgItemInt", UINT(0), [&]() -> UINT {
        if (translated) *translated = FALSE;
        char text[64];
        if (!GetDlgItemTextA(dlg, id, text, sizeof text) && !GetDlgItem(dlg, id)) return 0;
        // Leading blanks are skipped; digits are read up to the first other character.
        const char* p = text;
        while (*p == ' ' || *p == '\t') ++p;
        // A plus sign is read either way; a minus sign only when a signed number is asked for.
        bool negative = false;
        if (*p == '+' || (isSigned && *p == '-')) {
            negative = *p == '-';
            ++p;
        }
        if (*p < '0' || *p > '9') return 0;
        unsigned long long value = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            value = value * 10 + unsigned(*p - '0');
            if (value > 0xFFFFFFFFull) return 0;
        }
        if (isSigned) {
            if (!negative && value > 0x7FFFFFFFull) return 0;
            if (negative && value > 0x80000000ull) return 0;
            if (translated) *translated = TRUE;
            return negative ? UINT(-static_cast<long long>(value)) : UINT(value);
        }
        if (translated) *translated = TRUE;
        return UINT(value);
    });
}

extern "C" BOOL WINAPI SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
    return inkw::barrier::lastError("SetDlgItemInt", BOOL(FALSE), [&]() -> BOOL {
        char text[16];
        if (isSigned)
            std::snprintf(text, sizeof text, "%d", int(value));
        else
            std::snprintf(text, sizeof text, "%u", value);
        return SetDlgItemTextA(dlg, id, text);
    });
}

extern "C" BOOL WINAPI CheckDlgButton(HWND dlg, int id, UINT check) try {
    HWND item = itemOf(dlg, id);
    if (!item) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("CheckDlgButton", BOOL(FALSE));
}

extern "C" UINT WINAPI IsDlgButtonChecked(HWND dlg, int id) try {
    HWND item = itemOf(dlg, id);
    if (!item) return 0;
    return UINT(SendMessageA(item, BM_GETCHECK, 0, 0));
} catch (...) {
    return inkw::barrier::caughtLastError("IsDlgButtonChecked", UINT(0));
}

extern "C" BOOL WINAPI CheckRadioButton(HWND dlg, int first, int last, int check) {
    return inkw::barrier::lastError("CheckRadioButton", BOOL(FALSE), [&]() -> BOOL {
        if (!IsWindow(dlg)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Every button of the range in the dialog, by id, whatever its place.
        bool found = false;
        for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            int id = GetDlgCtrlID(c);
            if (id < first || id > last) continue;
            found = true;
            SendMessageA(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        if (!found) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
        return found ? TRUE : FALSE;
    });
}

extern "C" LRESULT WINAPI SendDlgItemMessageA(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return inkw::barrier::lastError("SendDlgItemMessageA", LRESULT(0), [&]() -> LRESULT {
        HWND item = itemOf(dlg, id);
        if (!item) return 0;
        return SendMessageA(item, msg, wParam, lParam);
    });
}

extern "C" BOOL WINAPI MapDialogRect(HWND dlg, LPRECT rect) try {
    DialogInfo* info = infoOf(dlg);
    if (!info || !rect) {
        SetLastError(info ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    rect->left = mulDiv(rect->left, info->baseX, 4);
    rect->right = mulDiv(rect->right, info->baseX, 4);
    rect->top = mulDiv(rect->top, info->baseY, 8);
    rect->bottom = mulDiv(rect->bottom, info->baseY, 8);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("MapDialogRect", BOOL(FALSE));
}

extern "C" LONG WINAPI GetDialogBaseUnits(void) try {
    int x = kSystemBaseX, y = kSystemBaseY;
    baseUnitsOf(nullptr, &x, &y);
    return MAKELONG(x, y);
} catch (...) {
    return inkw::barrier::caughtLastError("GetDialogBaseUnits", LONG(0));
}
