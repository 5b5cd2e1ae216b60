// The procedures of the dialogs and timers whose windows come later: the reprint, configuration,
// authority, warm-up and version dialogs. Until a procedure has its own handling, a
// dialog handles no message.
#include "procedures.h"

// Not built yet: each dialog answers FALSE (not handled) until its own procedure is written.
#define PSW_DIALOG_NOT_BUILT(name) \
    INKW_EXPORT INT_PTR CALLBACK name(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
PSW_DIALOG_NOT_BUILT(ReprintDlgProc)
PSW_DIALOG_NOT_BUILT(ReprintStatusDlgProc)
PSW_DIALOG_NOT_BUILT(ErrPSSDlgProc)
PSW_DIALOG_NOT_BUILT(ConfigDlgProc)
PSW_DIALOG_NOT_BUILT(AuthorityDlgProc)
PSW_DIALOG_NOT_BUILT(ErrWarmupDlgProc)
PSW_DIALOG_NOT_BUILT(AboutDlgProc)
