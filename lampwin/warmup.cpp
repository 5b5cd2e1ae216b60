// The warm-up request and its answer.
#include "warmup.h"

#include <new>

#include "hub/records.h"
#include "panes.h"
#include "psw_trace.h"
#include "warmup_error_dialog.h"

namespace lampwin {
namespace {

using hub::Item;

// Sends one wake request at a time and follows it to its answer. startWarmup stores the request
// handle in data.setRequest, and while it is there refreshWarmupCommand leaves the command alone.
// onWarmupAnswer ignores a message without a stored handle, otherwise reads the result and clears
// it.
constexpr UINT kWarmupCommand = 117;

bool stillInPowerSave(const PSWData& data) {
    std::optional<hub::CurrentStatusRecord> status =
        hub::decodeCurrentStatus(data.items->record(Item::CurrentStatus));
    // A record that is absent or cannot be decoded counts as not in power save, so a failed answer
    // then shows no dialog.
    return status && status->bit(2, 6);
}

std::string withItem(const char* format) {
    // wsprintfA is given no buffer size: the format with the item name put in must fit 160 bytes,
    // terminator included.
    char line[160] = {};
    wsprintfA(line, format, hub::kOppPowerSaveMode);
    return line;
}

}  // namespace

void startWarmup(PSWData& data) {
    if (commandState(data, kWarmupCommand) != CommandState::Enabled) return;
    data.setRequest.reset();
    std::unique_ptr<hub::HREQUEST> location(new (std::nothrow) hub::HREQUEST(0));
    if (!location) {
        traceFailure("CallSetReqPrinterStatusMsg", withItem("Allocation Error for \"lphSetReq\" {%s}"),
                     ERROR_NOT_ENOUGH_MEMORY);
        showWarmupError(data);
        return;
    }
    std::array<BYTE, 4> value = hub::encodeDword(hub::kLeavePowerSave);
    LONG sent = data.hub.setReqPrinterStatusMsg(data.manager, hub::kOppPowerSaveMode, value.data(),
                                                static_cast<DWORD>(value.size()), data.main,
                                                WM_USER + hub::kWarmupAnswerMessage, location.get());
    if (sent != 0) {
        traceFailure("CallSetReqPrinterStatusMsg", withItem("HUB/SetReqPrinterStatusMsg() {%s} is failed."),
                     static_cast<DWORD>(sent));
        showWarmupError(data);
        return;
    }
    // Stored only once the hub has accepted the request; after a failure setRequest stays empty,
    // so refreshes are not held back.
    data.setRequest = std::move(location);
    setCommandState(data, kWarmupCommand, CommandState::CheckedOff);
}

void onWarmupAnswer(PSWData& data) {
    if (!data.setRequest) return;
    LONG result = 0;
    LONG answered = data.hub.resSetPrinterStatus(data.manager, *data.setRequest, &result);
    if (answered != 0) {
        traceFailure("CallResSetPrinterStatus", withItem("HUB/ResSetPrinterStatus() {%s} is failed"),
                     static_cast<DWORD>(answered));
        // An answer that cannot be read counts as a failed warm-up, as result may still be 0.
        result = answered;
    }
    // Cleared before the dialog, so that a refresh while it is open can set the command again.
    data.setRequest.reset();
    // Copied now so that nothing is read from data once the dialog has returned.
    HWND main = data.main;
    // A printer that woke meanwhile needs no word about a warm-up that could not start.
    if (result != 0 && stillInPowerSave(data)) showWarmupError(data);
    if (IsWindow(main)) PostMessageA(main, hub::itemMessage(Item::PowerSaveEnd), 0, 0);
}

void refreshWarmupCommand(PSWData& data) {
    if (data.setRequest) return;
    bool possible = data.powerSave && statusEntry(data.status.status).alarmClass != hub::kAlarmError;
    if (possible)
        setCommandState(data, kWarmupCommand, CommandState::Enabled);
    else if (commandState(data, kWarmupCommand) == CommandState::Enabled)
        setCommandState(data, kWarmupCommand, CommandState::Off);
}

}  // namespace lampwin
