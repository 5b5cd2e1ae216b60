// The detail dialogs of the group settings.
#include "rpdetail.h"

#include <afxwin.h>

#include "rpdetaildlg.h"
#include "rpdoc.h"
#include "rpview.h"

int RPRunDetailDialog(CRPDoc& doc, UINT dialogId) {
    // The dialog belongs to the remote panel's frame.
    CWnd* owner = nullptr;
    for (CView* view : doc.Views())
        if (dynamic_cast<CRPView*>(view)) owner = view->GetParentFrame();
    return RPShowDetailDialog(dialogId, doc, owner) == IDOK ? 1 : 0;
}
