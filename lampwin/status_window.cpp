// Creating a status window, connecting it to the hub and following the printer; showing, hiding
// and ending it.
#include "status_window.h"

#include <new>
#include <string>
#include <vector>

#include <winspool.h>

#include "hub/module_folder.h"
#include "hub/records.h"
#include "job_control.h"
#include "window_steps.h"
#include "notifications.h"
#include "panes.h"
#include "module_strings.h"
#include "procedures.h"
#include "psw_trace.h"
#include "reprint_error_dialog.h"
#include "warmup.h"
#include "reprint_progress.h"
#include "table_items.h"

namespace lampwin {
namespace {

using hub::Item;

std::string titleFor(const char* printerName) {
    return ModuleStrings(pswInstance()).load(1001) + printerName;
}

hub::CurrentStatusRecord currentStatusOf(const PSWData& data) {
    return hub::decodeCurrentStatus(data.items->record(Item::CurrentStatus))
        .value_or(hub::CurrentStatusRecord{});
}

void evaluate(PSWData& data) {
    TableStatusItems items = statusItemsOf(data);
    evaluateStatus(data.status, currentStatusOf(data), items);
    refreshCommandStates(data);
}

// The driver name of the printer, from the spooler; empty when the printer cannot be opened.
bool getPrinterDriverName(PSWData& data) {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(data.printerName, &printer, nullptr)) {
        traceFailure("GetPrinterDriverName", "OpenPrinter() is failed.", GetLastError());
        return false;
    }
    DWORD needed = 0;
    GetPrinterDriverA(printer, nullptr, 1, nullptr, 0, &needed);
    bool ok = false;
    if (needed >= sizeof(DRIVER_INFO_1A)) {
        std::vector<BYTE> buffer(needed);
        if (GetPrinterDriverA(printer, nullptr, 1, buffer.data(), needed, &needed)) {
            auto* info = reinterpret_cast<DRIVER_INFO_1A*>(buffer.data());
            if (info->pName) {
                lstrcpynA(data.driverName, info->pName, static_cast<int>(sizeof data.driverName));
                ok = true;
            }
        }
    }
    ClosePrinter(printer);
    return ok;
}

void retitleFromHub(PSWData& data) {
    if (data.items->read(Item::PrinterName) != 0) return;
    std::optional<std::string> name = hub::decodePrinterName(data.items->record(Item::PrinterName));
    if (name) SetWindowTextA(data.main, titleFor(name->c_str()).c_str());
}

int initializeHub(PSWData& data) {
    hub::HubLoadOutcome outcome =
        data.hub.load(hub::kStatusWindowExports, hub::ResolveMode::StopAtFirstMissing);
    int code = hub::statusWindowHubCode(outcome);
    if (code != 0) traceFailure("InitializeHUB", hub::statusWindowHubFailure(outcome), GetLastError());
    return code;
}

bool getHubInitValue(PSWData& data) {
    hub::HMANAGER manager = nullptr;
    LONG opened = data.hub.openManagerEx(data.printerName, hub::kModeStatusWindow, &manager);
    if (opened != 0 || !manager) {
        traceFailure("GetHUBInitValue", "HUB/OpenManagerEx() is failed.", static_cast<DWORD>(opened));
        return false;
    }
    data.manager = manager;
    data.items->connect(&data.hub.entryPoints(), manager, data.main);

    data.items->registerGroup(hub::RegistrationKind::Connected);
    retitleFromHub(data);
    data.items->read(Item::CurrentStatus);
    evaluate(data);
    // The first change of a job is compared with these.
    data.items->ensureRecord(Item::SendingJobInfo, 292);
    data.items->ensureRecord(Item::PrintingJobInfo, 296);
    readQueues(data);

    applyPopUpRule(data);
    if (statusEntry(data.status.status).alarmClass == hub::kAlarmError)
        playChangeSound(data, ChangeSound::Status);
    return true;
}

// The dialogs a user-asked display brings forward, in the order the first open one wins.
HWND firstOpenDialog(const PSWData& data) {
    const HWND dialogs[] = {data.printingListDialog,  data.sendingListDialog,  data.reprintDialog,
                            data.configurationDialog, data.notificationDialog, data.versionDialog,
                            data.authorityDialog,     data.reprintErrorDialog, data.warmupErrorDialog};
    for (HWND dialog : dialogs)
        if (dialog && IsWindow(dialog)) return dialog;
    return nullptr;
}

void endDialog(HWND& dialog) {
    if (dialog && IsWindow(dialog)) EndDialog(dialog, IDCANCEL);
    dialog = nullptr;
}

// Registers the displayed items and reads what the panes show.
void displayStep(PSWData& data) {
    hub::ItemTable& items = *data.items;
    items.registerGroup(hub::RegistrationKind::Displayed);
    items.read(Item::UserAuthority);
    PostMessageA(data.main, hub::itemMessage(Item::RunningPSS), 0, 0);
    for (Item item : {Item::Port, Item::PrinterExtStatus, Item::SendingJobInfo, Item::PrintingJobInfo,
                      Item::PrinterBinConfig, Item::PrinterOptConfig, Item::PrinterModel, Item::JobStatus,
                      Item::ServerOS, Item::PrintingStatus})
        items.read(item);
    showDisplayItems(data);
    refreshCommandStates(data);
    PostMessageA(data.main, hub::itemMessage(Item::PowerSaveEnd), 0, 0);
}

void bringForward(PSWData& data) {
    if (IsIconic(data.main)) {
        SetForegroundWindow(data.main);
        ShowWindow(data.main, SW_RESTORE);
    } else {
        HWND dialog = firstOpenDialog(data);
        SetForegroundWindow(dialog ? dialog : data.main);
    }
    if (data.reprintProgressWindow && IsWindow(data.reprintProgressWindow))
        SetForegroundWindow(data.reprintProgressWindow);
}

void stopAnimationTimers(PSWData& data) {
    for (UINT_PTR timer : {PSW_TIMER_ICON, PSW_TIMER_CABLE, PSW_TIMER_PAPER, PSW_TIMER_SLEEP})
        KillTimer(data.main, timer);
    data.iconPhase = 0;
    data.iconAnimating = false;
    stopPictureAnimations(data);
}

}  // namespace

// The evaluation's items, served from the window's table; it waits by sleeping and posts the
// window its own item messages.
TableStatusItems statusItemsOf(PSWData& data) {
    HWND window = data.main;
    return TableStatusItems(
        *data.items, [](DWORD ms) { Sleep(ms); },
        [window](Item item) { PostMessageA(window, hub::itemMessage(item), 0, 0); });
}

bool newerLook(const PSWData& data) {
    return data.os.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ||
           (data.os.dwPlatformId == VER_PLATFORM_WIN32_NT && data.os.dwMajorVersion > 3);
}

PSWData* pswDataOf(HWND window) {
    if (!window) return nullptr;
    return reinterpret_cast<PSWData*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

PSWData* pswDataOfPane(HWND window) {
    // Only the main window has the main class's procedure; other windows' user data is their own.
    for (HWND w = window; w; w = GetParent(w))
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC)) == MainWndProc) return pswDataOf(w);
    return nullptr;
}

void registerMiscWndClass(PSWData& data) {
    HINSTANCE instance = pswInstance();
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    data.mainClass = std::string("PSWWndClass ") + data.driverName;
    data.infoClass = std::string("InfoClass ") + data.printerName;
    data.bitmapClass = std::string("BMPClass ") + data.printerName;
    data.messageFrameClass = std::string("MsgFrameClass") + data.driverName;

    UnregisterClassA(data.mainClass.c_str(), instance);
    WNDCLASSEXA main{};
    main.cbSize = sizeof main;
    main.lpfnWndProc = MainWndProc;
    main.cbWndExtra = 4;
    main.hInstance = instance;
    main.hIcon = newerLook(data) ? LoadIconA(instance, MAKEINTRESOURCEA(kClassIcon)) : nullptr;
    main.hIconSm =
        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(kClassIcon), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    main.hCursor = arrow;
    main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main.lpszMenuName = MAKEINTRESOURCEA(kMainMenu);
    main.lpszClassName = data.mainClass.c_str();
    if (!RegisterClassExA(&main)) {
        WNDCLASSA plain{};
        plain.lpfnWndProc = main.lpfnWndProc;
        plain.cbWndExtra = main.cbWndExtra;
        plain.hInstance = instance;
        plain.hIcon = main.hIcon;
        plain.hCursor = arrow;
        plain.hbrBackground = main.hbrBackground;
        plain.lpszMenuName = main.lpszMenuName;
        plain.lpszClassName = main.lpszClassName;
        if (!RegisterClassA(&plain))
            traceFailure("RegisterMiscWndClass", "Main RegisterClass() is failed.", GetLastError());
    }

    struct Pane {
        const std::string& name;
        WNDPROC procedure;
        HBRUSH background;
        const char* failure;
    };
    if (!data.visualPaneBrush) data.visualPaneBrush = CreateSolidBrush(RGB(0, 128, 128));
    const Pane panes[] = {
        {data.infoClass, InfoWndProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
         "InfoArea RegisterClass() is failed."},
        {data.bitmapClass, BMPWndProc, data.visualPaneBrush, "BMPArea RegisterClass() is failed."},
        {data.messageFrameClass, MsgFrameWndProc, nullptr, "MsgFrame RegisterClass() is failed."},
    };
    for (const Pane& pane : panes) {
        UnregisterClassA(pane.name.c_str(), instance);
        WNDCLASSA wc{};
        wc.lpfnWndProc = pane.procedure;
        wc.hInstance = instance;
        wc.hCursor = arrow;
        wc.hbrBackground = pane.background;
        wc.lpszClassName = pane.name.c_str();
        if (!RegisterClassA(&wc)) traceFailure("RegisterMiscWndClass", pane.failure, GetLastError());
    }
}

int initializeStatusWindow(LPCSTR printerName, HWND parent, HWND* mainOut, HWND* jobAreaOut,
                           HACCEL* acceleratorsOut) {
    if (mainOut) *mainOut = nullptr;
    if (jobAreaOut) *jobAreaOut = nullptr;
    if (acceleratorsOut) *acceleratorsOut = nullptr;
    if (!parent) {
        traceFailure("InitializeStatusWindow", "\"hWndParent\" is NULL.", ERROR_INVALID_PARAMETER);
        return 1;
    }
    std::unique_ptr<PSWData> owned(new (std::nothrow) PSWData{});
    if (owned) owned->items.reset(new (std::nothrow) hub::ItemTable);
    if (!owned || !owned->items) {
        traceFailure("InitializeStatusWindow", "Allocation error for \"lpPSWData\".",
                     ERROR_NOT_ENOUGH_MEMORY);
        return 1;
    }
    if (!printerName) {
        traceFailure("InitializeStatusWindow", "\"lpPrinterName\" is NULL.", ERROR_INVALID_PARAMETER);
        return 1;
    }
    PSWData& data = *owned;
    data.items->setTrace(traceLine);
    lstrcpynA(data.printerName, printerName, static_cast<int>(sizeof data.printerName));
    DWORD userSize = sizeof data.userName;
    if (!GetUserNameA(data.userName, &userSize)) data.userName[0] = '\0';
    data.os.dwOSVersionInfoSize = sizeof data.os;
    GetVersionExA(&data.os);

    if (getPrinterDriverName(data)) readSoundAndHelpPaths(data);

    registerMiscWndClass(data);
    readWindowSettings(data);
    RECT frame = mainWindowPlacement(data);

    HWND main = CreateWindowExA(0, data.mainClass.c_str(), titleFor(data.printerName).c_str(),
                                WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, frame.left, frame.top,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                pswInstance(), &data);
    if (!main) {
        traceFailure("InitializeStatusWindow", "Main CreateWindowEx() is failed.", GetLastError());
        return 1;
    }
    // From here the window owns the record and frees it when it is destroyed.
    owned.release();
    data.ownedByWindow = true;
    data.main = main;
    if (pswDataOf(main) != &data) SetWindowLongPtrA(main, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&data));
    layOutPanes(data);
    data.accelerators = LoadAcceleratorsA(pswInstance(), MAKEINTRESOURCEA(kAccelerators));
    if (mainOut) *mainOut = main;
    if (jobAreaOut) *jobAreaOut = data.jobArea;
    if (acceleratorsOut) *acceleratorsOut = data.accelerators;

    // Sound and help names are relative to nothing but the library's own folder.
    hub::makeModuleFolderCurrent(pswInstance());

    int hubCode = initializeHub(data);
    if (hubCode != 0) {
        traceFailure("InitializeStatusWindow", "PSW/InitializeHUB() is failed.", static_cast<DWORD>(hubCode));
        return hubCode;
    }
    ShowWindow(main, SW_HIDE);
    if (!getHubInitValue(data)) {
        traceFailure("InitializeStatusWindow", "PSW/GetHUBInitValue() is failed.", GetLastError());
        return 16;
    }
    return 0;
}

int displayStatusWindow(HWND window, int reason) {
    PSWData* found = pswDataOf(window);
    if (!found) {
        traceFailure("DisplayStatusWindow", "\"hWnd\" is NULL.", ERROR_INVALID_WINDOW_HANDLE);
        return 1;
    }
    PSWData& data = *found;
    data.items->read(Item::UserAuthority);
    DWORD authority = hub::decodeDword(data.items->record(Item::UserAuthority)).value_or(0);
    if ((authority & hub::kAuthUseWindow) == 0) {
        if (reason == 1) PostMessageA(window, PSW_MSG_USERAUTHORITY, 1, 0);
        return 0;
    }
    data.openedByUser = reason != 0;
    if (reason == 1 && IsWindowVisible(window)) {
        bringForward(data);
        return 0;
    }
    displayStep(data);
    SetWindowPos(window, data.alwaysOnTop ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (data.openedByUser || !data.popUpMinimized) {
        ShowWindow(window, SW_RESTORE);
        SetForegroundWindow(window);
    } else {
        ShowWindow(window, SW_SHOWMINIMIZED);
    }
    restartAnimations(data);
    return 0;
}

int closeStatusWindow(HWND window, int value) {
    PSWData* found = pswDataOf(window);
    if (!found) {
        traceFailure("CloseStatusWindow", "\"hWnd\" is NULL.", ERROR_INVALID_WINDOW_HANDLE);
        return 1;
    }
    PSWData& data = *found;
    if (!data.openedByUser) data.closedByUserMark = value;
    savePosition(data);
    for (HWND* dialog : {&data.printingListDialog, &data.sendingListDialog, &data.reprintDialog,
                         &data.configurationDialog, &data.notificationDialog, &data.versionDialog})
        endDialog(*dialog);
    if (data.reprintProgressWindow) endReprintProgress(data);
    endDialog(data.authorityDialog);
    endDialog(data.warmupErrorDialog);
    ShowWindow(window, SW_HIDE);
    data.items->endGroup(hub::RegistrationKind::Displayed);
    stopAnimationTimers(data);
    leaveHelpMode(data);
    data.openedByUser = false;
    return 0;
}

int destroyStatusWindow(HWND window) {
    PSWData* found = pswDataOf(window);
    if (!found) {
        traceFailure("DestroyStatusWindow", "\"hWnd\" is NULL.", ERROR_INVALID_WINDOW_HANDLE);
        return 1;
    }
    PSWData& data = *found;
    endDialog(data.authorityDialog);
    data.items->endAllRegistrations();
    if (data.manager) {
        LONG closed = data.hub.closeManager(data.manager);
        if (closed != 0)
            traceFailure("DestroyStatusWindow", "HUB/CloseManger() is failed.", static_cast<DWORD>(closed));
        data.manager = nullptr;
    }
    savePosition(data);
    saveSettings(data);
    DestroyWindow(window);
    return 0;
}

void releaseStatusWindow(HWND window, PSWData* data) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    // A window that failed during its creation leaves the record to its creator.
    if (!data || !data->ownedByWindow) return;
    // The records go before the library whose entry points the table calls.
    data->items.reset();
    data->hub.unload();
    if (data->statusBarFont) DeleteObject(data->statusBarFont);
    // The visual pane's class is this window's own; its brush goes with it.
    if (!data->bitmapClass.empty()) UnregisterClassA(data->bitmapClass.c_str(), pswInstance());
    if (data->visualPaneBrush) DeleteObject(data->visualPaneBrush);
    delete data;
    PostQuitMessage(0);
}

void onCurrentStatusChanged(PSWData& data) {
    StatusChangeInput in;
    in.oldStatus = data.status.status;
    in.oldDetail = data.status.detail;
    data.previousStatusRecord = currentStatusOf(data);
    data.items->read(Item::CurrentStatus);
    in.record = currentStatusOf(data);
    evaluate(data);
    followStatusForPictures(data, in.record, in.oldStatus);
    refreshWarmupCommand(data);
    in.newStatus = data.status.status;
    in.newDetail = data.status.detail;
    in.printerQueueCount = data.printerQueueCount;
    in.spoolerQueueCount = data.spoolerQueueCount;
    in.queueCountChanged = data.queueCountChanged;
    StatusChangeEffects effects = planStatusChange(in, data.changeMemory);

    if (IsWindowVisible(data.main) || IsIconic(data.main))
        refreshAfterStatusChange(data, effects.statusOrDetailChanged);
    checkReprintFailure(data, data.previousStatusRecord, in.record);
    if (effects.applyPopupRule) {
        applyPopUpRule(data);
        applyClosedByUserRule(data);
    }
    if (effects.sound != ChangeSound::None) playChangeSound(data, effects.sound);
    if (effects.setDeletedFlag) data.deletedFlag = true;
}

}  // namespace lampwin
