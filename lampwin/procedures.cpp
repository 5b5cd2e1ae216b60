// The procedures of the panes, overlays, dialogs and timers. Their windows come with the panes,
// the lists, the dialogs and the pictures; until a procedure has its own handling, a window
// behaves as the default window, a dialog handles no message and a timer tick changes nothing.
#include "procedures.h"

#include "guard.h"

namespace {

LRESULT defaultWindow(const char* step, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded(step, LRESULT(0), [&] { return DefWindowProcA(window, message, wParam, lParam); });
}

}  // namespace

// Not built yet: the information pane, visual pane and message frame paint with the panes.
INKW_EXPORT LRESULT CALLBACK InfoWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return defaultWindow("InfoWndProc", hWnd, uMsg, wParam, lParam);
}
INKW_EXPORT LRESULT CALLBACK BMPWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return defaultWindow("BMPWndProc", hWnd, uMsg, wParam, lParam);
}
INKW_EXPORT LRESULT CALLBACK MsgFrameWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return defaultWindow("MsgFrameWndProc", hWnd, uMsg, wParam, lParam);
}

// Not built yet: each dialog answers FALSE (not handled) until its own procedure is written.
#define PSW_DIALOG_NOT_BUILT(name)                                                                      \
    INKW_EXPORT INT_PTR CALLBACK name(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
PSW_DIALOG_NOT_BUILT(JobAreaDlgProc)
PSW_DIALOG_NOT_BUILT(PrinterQueueProc)
PSW_DIALOG_NOT_BUILT(SpoolerQueueProc)
PSW_DIALOG_NOT_BUILT(OptionMessageDlgProc)
PSW_DIALOG_NOT_BUILT(ReprintDlgProc)
PSW_DIALOG_NOT_BUILT(ReprintStatusDlgProc)
PSW_DIALOG_NOT_BUILT(ErrPSSDlgProc)
PSW_DIALOG_NOT_BUILT(ConfigDlgProc)
PSW_DIALOG_NOT_BUILT(AuthorityDlgProc)
PSW_DIALOG_NOT_BUILT(ErrWarmupDlgProc)
PSW_DIALOG_NOT_BUILT(AboutDlgProc)

// Not built yet: the animations come with the pictures; no timer is started before then.
#define PSW_TIMER_NOT_BUILT(name) \
    INKW_EXPORT VOID CALLBACK name(HWND, UINT, UINT_PTR, DWORD) {}
PSW_TIMER_NOT_BUILT(IconTimerProc)
PSW_TIMER_NOT_BUILT(CableTimerProc)
PSW_TIMER_NOT_BUILT(PaperTimerProc)
PSW_TIMER_NOT_BUILT(SleepTimerProc)
