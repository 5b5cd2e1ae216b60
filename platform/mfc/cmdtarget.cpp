// The end of every command route: a target with no handlers.
#include <afx/cmdtarget.h>

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    (void)nID;
    (void)nCode;
    (void)pExtra;
    return FALSE;
}
