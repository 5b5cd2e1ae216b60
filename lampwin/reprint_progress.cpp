// The reprint progress window (550).
#include "reprint_progress.h"

#include "guard.h"
#include "window_steps.h"
#include "module_strings.h"
#include "procedures.h"
#include "reprint_dialog.h"
#include "resource.h"

namespace lampwin {
namespace {

using hub::Item;

// Follows one sent reprint request in a modeless window and reports when following stops.
// keepReprintRequest stores the request in PSWData, showReprintProgress opens the window, and each
// CopyDocQueue message makes follow read the queue again and look for the matching entry.
// Finishing, cancelling and closing all meet in endReprintProgress, which calls tellNotFollowed:
// that sends the kept request with kPssProgressClosed as its request word and drops the copy, so a
// second call sends nothing. The request must be kept before the window is shown, since without it
// no entry matches.
void tellNotFollowed(PSWData& data) {
    if (!data.reprintRequest) return;
    hub::PssRequestRecord request = *data.reprintRequest;
    request.request = hub::kPssProgressClosed;
    sendReprintRequest(data, request);
    data.reprintRequest.reset();
}

// The queue's entry of the kept request: the same stamp from the same computer.
std::optional<hub::PssRequestRecord> entryOfRequest(const PSWData& data) {
    if (!data.reprintRequest) return std::nullopt;
    for (const hub::PssRequestRecord& entry :
         hub::decodeCopyDocQueue(data.items->record(Item::CopyDocQueue)).entries)
        if (entry.stamp == data.reprintRequest->stamp &&
            lstrcmpiA(entry.computerName.c_str(), data.reprintRequest->computerName.c_str()) == 0)
            return entry;
    return std::nullopt;
}

void follow(HWND window, PSWData& data) {
    if (data.items->read(Item::CopyDocQueue) != 0) return;
    std::optional<hub::PssRequestRecord> entry = entryOfRequest(data);
    // A request that is not in the queue is not taken as finished; the window stays open and
    // waits.
    if (!entry) return;
    // Finished is tested before failed, so an entry with both bits ends the window. The return is
    // needed because endReprintProgress destroys the window.
    if (entry->request & hub::kCopyFinished) {
        endReprintProgress(data);
        return;
    }
    // A failure changes only the text: the window stays open and the request stays kept.
    if (entry->request & hub::kCopyFailed)
        SetDlgItemTextA(window, IDC_PROGRESS_TEXT,
                        ModuleStrings(pswInstance()).load(IDS_NOT_PREPARED).c_str());
}

INT_PTR dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = message == WM_INITDIALOG ? reinterpret_cast<PSWData*>(lParam) : pswDataOfPane(window);
    if (!data) return FALSE;
    if (message == hub::itemMessage(Item::CopyDocQueue)) {
        follow(window, *data);
        return TRUE;
    }
    switch (message) {
        case WM_INITDIALOG:
            data->reprintProgressWindow = window;
            // Ended by endReprintProgress, not by WM_DESTROY, so the window should be closed
            // through that function.
            data->items->registerItem(Item::CopyDocQueue);
            // The queue is read once the window exists: a request already finished ends it.
            PostMessageA(window, hub::itemMessage(Item::CopyDocQueue), 0, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) endReprintProgress(*data);
            return TRUE;
        case WM_CLOSE:
            endReprintProgress(*data);
            return TRUE;
        case WM_DESTROY:
            // After endReprintProgress the handle is already null; this covers a window destroyed
            // another way, such as along with its owner.
            if (data->reprintProgressWindow == window) data->reprintProgressWindow = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

void keepReprintRequest(PSWData& data, const hub::PssRequestRecord& request) {
    // Must run before the new request is stored: it sends whatever is kept and then resets it.
    tellNotFollowed(data);
    data.reprintRequest = request;
}

void showReprintProgress(PSWData& data) {
    if (HWND window = data.reprintProgressWindow; window && IsWindow(window)) {
        // The text is set back first because an earlier failure may have replaced it; follow may
        // then change it again or end the window at once.
        SetDlgItemTextA(window, IDC_PROGRESS_TEXT, ModuleStrings(pswInstance()).load(IDS_PREPARING).c_str());
        SetForegroundWindow(window);
        follow(window, data);
        return;
    }
    HWND window = CreateDialogParamA(pswInstance(), MAKEINTRESOURCEA(IDD_REPRINT_PROGRESS), data.main,
                                     ReprintStatusDlgProc, reinterpret_cast<LPARAM>(&data));
    if (window) ShowWindow(window, SW_SHOW);
}

void endReprintProgress(PSWData& data) {
    HWND window = data.reprintProgressWindow;
    // Cleared before DestroyWindow, which sends WM_DESTROY before it returns, so nothing reached
    // from there finds a window that is going away.
    data.reprintProgressWindow = nullptr;
    if (data.items) data.items->endRegistration(Item::CopyDocQueue);
    tellNotFollowed(data);
    if (window && IsWindow(window)) DestroyWindow(window);
    refreshReprintCommand(data);
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK ReprintStatusDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("ReprintStatusDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
