// What the tests of the running remote panel use to look at it and to let time pass.
#include "panel_walk.h"

#include <inkw/automation.h>

#include <afxwin.h>

#include "rpview.h"
#include "sim.h"

namespace setdesk_test {

CRPView* viewOf(HWND frame) {
    auto* main = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(frame));
    return main ? dynamic_cast<CRPView*>(main->GetActiveView()) : nullptr;
}

void elapse(uint64_t ms) {
    inkw::automation::advance(ms);
    stathub::sim::tick();
    inkw::automation::pumpUntilIdle();
}

HTREEITEM nextOf(HWND tree, HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

std::string textOf(HWND tree, HTREEITEM item) {
    char buffer[256] = {};
    TVITEMA get{};
    get.mask = TVIF_TEXT | TVIF_HANDLE;
    get.hItem = item;
    get.pszText = buffer;
    get.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get));
    return buffer;
}

}  // namespace setdesk_test
