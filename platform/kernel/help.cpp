// WinHelpA and MessageBeep. This system has no help viewer and no speaker of its own: what was
// asked goes to the machine's outside-effects log, where tests and tools look.
#include <windows.h>
#include <base/barrier.h>

#include <inkw/effects.h>

#include <string>

#include "clock_link.h"

namespace {

// The (control, context) pairs of HELP_CONTEXTMENU and HELP_WM_HELP, up to the 0 that ends
// them; a table longer than any dialog needs is cut off.
std::string pairs(const DWORD* table) {
    std::string out;
    for (int i = 0; table && i < 512 && table[0] != 0; ++i, table += 2) {
        if (!out.empty()) out += ',';
        out += std::to_string(table[0]) + ":" + std::to_string(table[1]);
    }
    return out;
}

}  // namespace

extern "C" BOOL WINAPI WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    return inkw::barrier::lastError("WinHelpA", BOOL(FALSE), [&]() -> BOOL {
        inkw::effects::Effect e;
        e.function = "WinHelpA";
        e.timeMs = inkw::kernel::clockNowMs();
        e.window = reinterpret_cast<uintptr_t>(hWndMain);
        e.flags = uCommand;
        e.target = lpszHelp ? lpszHelp : "";
        switch (uCommand) {
            case HELP_CONTEXT:
            case HELP_CONTEXTPOPUP:
            case HELP_SETCONTENTS:
            case HELP_CONTENTS:
            case HELP_FINDER:
            case HELP_FORCEFILE:
            case HELP_HELPONHELP:
            case HELP_SETPOPUP_POS:
            case HELP_QUIT:
                e.data = dwData;
                break;
            case HELP_CONTEXTMENU:
            case HELP_WM_HELP:
                e.extra.emplace_back("ids", pairs(reinterpret_cast<const DWORD*>(dwData)));
                break;
            case HELP_KEY:
            case HELP_PARTIALKEY:
            case HELP_COMMAND:
                e.extra.emplace_back("key", dwData ? reinterpret_cast<const char*>(dwData) : "");
                break;
            case HELP_MULTIKEY:
            case HELP_SETWINPOS:
            case HELP_TCARD:
                // Window placement, multi-key tables and training cards are not built: nothing asks.
                SetLastError(ERROR_NOT_SUPPORTED);
                return FALSE;
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
        }
        e.outcome = "recorded";
        if (!inkw::effects::record(e)) {
            SetLastError(ERROR_WRITE_FAULT);
            return FALSE;
        }
        return TRUE;
    });
}

extern "C" BOOL WINAPI MessageBeep(UINT uType) try {
    inkw::effects::Effect e;
    e.function = "MessageBeep";
    e.timeMs = inkw::kernel::clockNowMs();
    e.flags = uType;
    e.outcome = "recorded";
    if (!inkw::effects::record(e)) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("MessageBeep", BOOL(FALSE));
}
