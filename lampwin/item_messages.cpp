// What the window does when an item it follows changes (other than "CurrentStatus"), what the
// display step shows of the items it has read, and the states of the commands that follow them.
#include "authority_dialog.h"
#include "configuration_dialog.h"
#include "hub/records.h"
#include "job_control.h"
#include "window_steps.h"
#include "notifications.h"
#include "panes.h"
#include "reprint_dialog.h"
#include "status_window.h"
#include "table_items.h"
#include "warmup.h"

namespace lampwin {
namespace {

using hub::Item;

void rederiveDetail(PSWData& data) {
    TableStatusItems items = statusItemsOf(data);
    data.status.detail = deriveDetailValue(data.status.status, items);
}

bool unsupported(const PSWData& data) { return data.status.status == kStatusUnsupported; }

// The printer is reached over the network: so the extended status says, or else the port.
void refreshNetworkFlag(PSWData& data) {
    DWORD ext = hub::decodeDword(data.items->record(Item::PrinterExtStatus)).value_or(0);
    std::optional<hub::PortRecord> port = hub::decodePort(data.items->record(Item::Port));
    data.networkFlag =
        (ext & hub::kExtNetwork) != 0 || (port && (port->connectionBits & hub::kPortNetworkPicture) != 0);
}

void onDetailItem(PSWData& data, bool visualPane, bool messageFrame) {
    rederiveDetail(data);
    if (visualPane) repaintVisualPane(data);
    if (messageFrame) repaintMessageFrame(data);
}

void onPrinterModel(PSWData& data) {
    data.items->read(Item::PrinterModel);
    showStatusBarParts(data);
}

void onRunningPss(PSWData& data) {
    data.items->read(Item::RunningPSS);
    refreshReprintCommand(data);
}

// The reprint windows take these items while one of them is open; otherwise nobody needs them.
void onReprintItem(PSWData& data, Item item, UINT message, WPARAM wParam, LPARAM lParam) {
    bool passed = false;
    for (HWND window : {data.reprintDialog, data.reprintProgressWindow}) {
        if (!window || !IsWindow(window)) continue;
        SendMessageA(window, message, wParam, lParam);
        passed = true;
    }
    if (!passed) data.items->endRegistration(item);
}

void onPowerSaveEnd(PSWData& data) {
    if (unsupported(data)) return;
    if (data.items->read(Item::PowerSaveEnd) != 0) return;
    std::optional<DWORD> ended = hub::decodeDword(data.items->record(Item::PowerSaveEnd));
    if (!ended) return;
    if (*ended != 0) {
        // The printer is awake: nothing to warm up, and no more news of it is needed.
        setWarmupPossible(data, false);
        setCommandState(data, 117, CommandState::Off);
        data.items->endRegistration(Item::PowerSaveEnd);
    } else {
        setWarmupPossible(data, true);
        if (statusEntry(data.status.status).alarmClass != hub::kAlarmError)
            setCommandState(data, 117, CommandState::Enabled);
    }
    repaintVisualPane(data);
}

void onConfiguration(PSWData& data, Item item) {
    data.items->read(item);
    recomputePictureSelection(data);
    stopPaperAnimation(data);
    repaintVisualPane(data);
    if (data.status.status == kStatusNoCassette) repaintMessageFrame(data);
    refreshConfigurationDialog(data, hub::itemMessage(item));
}

void onPrinterMemory(PSWData& data) {
    data.items->read(Item::PrinterMemory);
    refreshConfigurationDialog(data, hub::itemMessage(Item::PrinterMemory));
}

void onPrintingStatus(PSWData& data) {
    if (unsupported(data)) return;
    data.items->read(Item::PrintingStatus);
    redrawDuplexPicture(data);
}

void onConnection(PSWData& data, Item item) {
    data.items->read(item);
    refreshNetworkFlag(data);
    showStatusBarParts(data);
    refreshReprintCommand(data);
    updateCablePicture(data);
    repaintVisualPane(data);
}

// A kept right to use the window: the job commands follow the rights; a lost one is the
// authority dialog's.
void onUserAuthority(PSWData& data, WPARAM wParam) {
    data.items->read(Item::UserAuthority);
    DWORD authority = hub::decodeDword(data.items->record(Item::UserAuthority)).value_or(0);
    if (authority & hub::kAuthUseWindow) setJobCommandStates(data);
    onUserAuthorityChanged(data, wParam);
}

}  // namespace

void showDisplayItems(PSWData& data) {
    refreshNetworkFlag(data);
    showStatusBarParts(data);
    showJobFields(data);
    recomputePictureSelection(data);
    setJobCommandStates(data);
}

LRESULT onItemMessage(PSWData& data, UINT number, WPARAM wParam, LPARAM lParam) {
    if (!data.items) return 0;
    if (number == hub::kWarmupAnswerMessage) {
        onWarmupAnswer(data);
        return 0;
    }
    std::optional<Item> item = hub::itemForMessage(number);
    if (!item) return 0;
    switch (*item) {
        case Item::ErrPaperJam:
        case Item::ErrNoPaper:
            onDetailItem(data, true, false);
            break;
        case Item::ErrFormRegistError:
        case Item::ErrNSMError:
        case Item::WarmupRemains:
            onDetailItem(data, false, true);
            break;
        case Item::ErrCoverOpen:
            onDetailItem(data, true, true);
            break;
        case Item::PrinterModel:
            onPrinterModel(data);
            break;
        case Item::SpoolerQueue:
        case Item::PrinterQueue:
            onQueueChanged(data, *item);
            break;
        case Item::JobStatus:
        case Item::SendingJobInfo:
        case Item::PrintingJobInfo:
            if (!unsupported(data)) onJobItemChanged(data, *item);
            break;
        case Item::RunningPSS:
            onRunningPss(data);
            break;
        case Item::PrivateSpoolInfo:
        case Item::CopyDocQueue:
            onReprintItem(data, *item, WM_USER + number, wParam, lParam);
            break;
        case Item::PowerSaveEnd:
            onPowerSaveEnd(data);
            break;
        case Item::PrinterBinConfig:
        case Item::PrinterOptConfig:
            onConfiguration(data, *item);
            break;
        case Item::PrinterMemory:
            onPrinterMemory(data);
            break;
        case Item::UserAuthority:
            onUserAuthority(data, wParam);
            break;
        case Item::PrinterName:
            onPrinterRenamed(data);
            break;
        case Item::ServerOS:
            data.items->read(Item::ServerOS);
            break;
        case Item::PrintingStatus:
            onPrintingStatus(data);
            break;
        case Item::Port:
        case Item::PrinterExtStatus:
            onConnection(data, *item);
            break;
        // "CurrentStatus" is the evaluation's own; "CurrentFeeder" is read by it when it needs it.
        case Item::CurrentStatus:
        case Item::CurrentFeeder:
            break;
    }
    return 0;
}

void refreshCommandStates(PSWData& data) {
    refreshReprintCommand(data);
    refreshConfigurationCommand(data);
}

}  // namespace lampwin
