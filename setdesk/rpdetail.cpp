// The detail dialogs of the group settings.
#include "rpdetail.h"

#include <afxwin.h>

#include "resource.h"
#include "rpdoc.h"

int RPRunDetailDialog(CRPDoc& doc, UINT dialogId) {
    (void)doc;
    (void)dialogId;
    // The detail dialogs are not built yet: the user is told so and nothing is applied.
    AfxMessageBox(IDS_DETAIL_NOT_BUILT, MB_OK | MB_ICONINFORMATION);
    return 0;
}
