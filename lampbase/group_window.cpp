// Creating a group status window, connecting it to the hub and following the group; showing,
// hiding and ending it; and the notice that one of the user's documents has finished.
#include <new>

#include "group_window.h"
#include "hub/module_folder.h"

namespace lampbase {
namespace {

// Does the entry points' work on one window and its DSWData record. Creation fills the record,
// makes the hidden window, loads the hub and then connects. The later calls get the record back
// from the window handle and return 1 when the handle is null, dead or has no record. Closing only
// hides the window, so it goes on following the group until it is destroyed. A local pointer owns
// the record until the window exists; from then on the window does.
DSWData* checkedData(HWND main) { return main && IsWindow(main) ? dswDataOf(main) : nullptr; }

int connect(DSWData& data) {
    hub::HMANAGER manager = nullptr;
    LONG opened = data.hub.openManagerEx(data.printerName, hub::kModeStatusWindow, &manager);
    if (opened != 0 || !manager) return 20;
    data.manager = manager;
    DSWItemTable& items = *data.items;
    items.connect(&data.hub.entryPoints(), manager, data.main);
    items.registerGroup();

    readPrinterName(data);

    items.registerSingle(DswItem::CurrentStatus);
    items.read(DswItem::CurrentStatus);
    evaluateOwnStatus(data);

    for (DswItem item : {DswItem::GrpPrinterName, DswItem::GrpCurrentStatus, DswItem::GrpPrinterLocation,
                         DswItem::GrpPrinterModel, DswItem::SpoolerQueue, DswItem::GrpPrinterQueue})
        items.read(item);
    // An empty name list leaves the members as they are; the rows are built only once the hub has
    // named at least one printer.
    if (!hub::decodeStringList(items.record(DswItem::GrpPrinterName)).entries.empty()) rebuildMembers(data);
    items.read(DswItem::UserAuthority);

    countQueues(data, true, true);
    // Cleared after the first count and before the first judgement, so evaluateDocumentStatus
    // starts from zero whatever countQueues stored.
    data.previousNg = data.previousNs = data.previousOwnG = data.previousOwnS = 0;
    data.previousOwnDocuments = data.previousAnyDocuments = false;

    evaluateDocumentStatus(data);
    applyPopUpRule(data);
    return 0;
}

HWND firstOpenDocumentDialog(const DSWData& data) {
    for (HWND dialog : {data.printedDialog, data.sentDialog, data.configurationDialog})
        if (dialog && IsWindow(dialog)) return dialog;
    return nullptr;
}

}  // namespace

// Returns 1 for failures up to the window's creation, when the record is freed and *main stays
// null. The hub codes and 20 come later, with *main already set, so the caller then still has a
// window to destroy.
int initializeStatusWindow(LPSTR printerName, HWND parent, HWND* main) {
    if (main) *main = nullptr;
    if (!printerName || !parent) return 1;
    auto owned = std::unique_ptr<DSWData>(new (std::nothrow) DSWData());
    if (!owned) return 1;
    DSWData& data = *owned;
    data.items.reset(new (std::nothrow) DSWItemTable());
    data.modelTables.reset(new (std::nothrow) ModelTables(dswInstance()));
    if (!data.items || !data.modelTables) return 1;
    hub::makeModuleFolderCurrent(dswInstance());

    lstrcpynA(data.printerName, printerName, sizeof data.printerName);
    data.driverName = printerDriverName(data.printerName);
    if (!data.driverName.empty()) readHelpPath(data);

    DWORD size = sizeof data.userName;
    if (!GetUserNameA(data.userName, &size)) data.userName[0] = '\0';
    data.os.dwOSVersionInfoSize = sizeof data.os;
    GetVersionExA(&data.os);

    // Must come before createMainWindow, which takes position, size, column widths and menu checks
    // from the record.
    readSettings(data);
    // Gives a minimise that comes before any move a valid position to fall back on.
    data.previousPosition = data.position;

    if (!registerWindowClasses()) return 1;
    HWND window = createMainWindow(data);
    if (!window) return 1;
    // From here on the window owns the record and is handed out, also when a later step fails.
    owned.release();
    if (main) *main = window;
    ShowWindow(window, SW_HIDE);

    hub::HubLoadOutcome outcome =
        data.hub.load(hub::kGroupWindowExports, hub::ResolveMode::StopAtFirstMissing);
    int code = hub::groupWindowHubCode(outcome);
    if (code != 0) return code;
    return connect(data);
}

int displayStatusWindow(HWND main, int reason) {
    DSWData* data = checkedData(main);
    if (!data) return 1;
    if (!authorityAllows(*data)) {
        // Only a user's request gets the refusal message; a pop-up without authority ends
        // silently, also with 0.
        if (reason == 1) PostMessageA(main, dswMessage(DswItem::UserAuthority), 1, 0);
        return 0;
    }
    data->openedByUser = reason == 1;
    // A window already on screen is only brought forward: restored if minimised, otherwise its
    // open dialog first, then its notices, then itself. Reason 0 skips this block even when the
    // window is visible.
    if (reason == 1 && IsWindowVisible(main)) {
        if (IsIconic(main)) {
            layoutPanes(*data);
            SetForegroundWindow(main);
            ShowWindow(main, SW_RESTORE);
        } else if (HWND dialog = firstOpenDocumentDialog(*data)) {
            SetForegroundWindow(dialog);
        } else if (!data->notices.empty()) {
            for (HWND notice : data->notices) SetForegroundWindow(notice);
        } else {
            SetForegroundWindow(main);
        }
        return 0;
    }
    SetWindowPos(main, data->settings.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // popUpMinimized counts only for a pop-up, which then appears as an icon without taking the
    // focus.
    if (data->openedByUser || !data->popUpMinimized) {
        layoutPanes(*data);
        SetForegroundWindow(main);
        ShowWindow(main, SW_RESTORE);
    } else {
        ShowWindow(main, SW_SHOWMINNOACTIVE);
    }
    evaluateOwnStatus(*data);
    return 0;
}

// The record, the hub connection and the printed notices stay; teardown ends those.
int closeStatusWindow(HWND main, int) {
    DSWData* data = checkedData(main);
    if (!data) return 1;
    endDialog(data->sentDialog);
    endDialog(data->printedDialog);
    endDialog(data->configurationDialog);
    endDialog(data->versionDialog);
    endDialog(data->authorityDialog);
    ShowWindow(main, SW_HIDE);
    stopAnimation(*data);
    data->openedByUser = false;
    return 0;
}

int destroyStatusWindow(HWND main) {
    if (!checkedData(main)) return 1;
    // Sends WM_DESTROY before it returns, so teardown has already freed the record by then.
    // Windows lets only the thread that created the window do this.
    DestroyWindow(main);
    return 0;
}

int displayPrintedDialog(HWND main, const void* record) {
    DSWData* data = checkedData(main);
    if (!data) return 1;
    if (!record) return 0;
    if (!data->settings.endPrintedMsg) return 0;
    // The notice record is the first 556 bytes of a printing-log entry.
    using L = hub::layout::GroupLogEntry;
    // The view ends where endTime begins, so no field past the notice record can be read.
    hub::RecordView view(record, L::endTime.offset);
    std::string owner = view.text(L::owner);
    if (!ownedBy(owner, data->userName)) return 0;
    // Allocated because the message is handled after this call returns, when the caller's record
    // may be gone. The posted message carries ownership; if posting fails, it is deleted here.
    auto* notice = new (std::nothrow) PrintedNotice();
    if (!notice) return 1;
    notice->document = view.text(L::documentName);
    notice->printer = view.text(L::printerName);
    notice->location = locationOf(*data, notice->printer);
    if (!PostMessageA(main, WM_USER + kPrintedNoticeNumber, 0, reinterpret_cast<LPARAM>(notice))) {
        delete notice;
        return 1;
    }
    return 0;
}

}  // namespace lampbase
