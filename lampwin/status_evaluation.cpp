// The walk of the status table and the detail items behind some statuses.
#include "status_evaluation.h"

#include <iterator>

namespace lampwin {
namespace {

using hub::Item;

// The items that some status reads for its detail; any other status ends their registrations.
constexpr Item kDetailItems[] = {Item::ErrPaperJam,        Item::ErrNoPaper,    Item::ErrNSMError,
                                 Item::ErrFormRegistError, Item::WarmupRemains, Item::ErrCoverOpen};

void endDetailRegistrations(StatusItems& items) {
    for (Item item : kDetailItems)
        if (items.isRegistered(item)) items.endRegistration(item);
}

// Registers the item unless it already is; true when this call made the registration.
bool follow(StatusItems& items, Item item) {
    if (items.isRegistered(item)) return false;
    items.registerItem(item);
    return true;
}

// The record's 32-bit value, read as the item's current record (zeroed until a read succeeded).
LONG recordValue(const StatusItems& items, Item item) {
    return static_cast<LONG>(hub::decodeDword(items.record(item)).value_or(0));
}

// Location bits as the hub reports them; -1 (unknown) or no bits give 0.
LONG bitsOrZero(LONG value, LONG mask) {
    if (value == -1) return 0;
    return value & mask;
}

LONG readDetail(DWORD status, StatusItems& items) {
    switch (status) {
        case kStatusNetworkError:
            follow(items, Item::ErrNSMError);
            items.read(Item::ErrNSMError);
            return recordValue(items, Item::ErrNSMError);
        case kStatusPaperJam:
            follow(items, Item::ErrPaperJam);
            items.read(Item::ErrPaperJam);
            return bitsOrZero(recordValue(items, Item::ErrPaperJam),
                              hub::kJamBody | hub::kJamFeed | hub::kJamDuplex);
        case kStatusCoverOpen: {
            // A fresh registration needs a moment before the hub has the covers; the posted message
            // then lets the pictures follow the value read here.
            bool fresh = follow(items, Item::ErrCoverOpen);
            if (fresh) items.wait(100);
            items.read(Item::ErrCoverOpen);
            if (fresh) items.postItemMessage(Item::ErrCoverOpen);
            return bitsOrZero(recordValue(items, Item::ErrCoverOpen), hub::kCoverPrinter | hub::kCoverDuplex);
        }
        case kStatusNoPaper:
        case kStatusWrongPaper:
        case kStatusPaperSizeError: {
            follow(items, Item::ErrNoPaper);
            items.read(Item::ErrNoPaper);
            auto paper = hub::decodeErrNoPaper(items.record(Item::ErrNoPaper));
            return paper ? paperSourcePosition(paper->source) : 0;
        }
        case kStatusFormData:
            follow(items, Item::ErrFormRegistError);
            items.read(Item::ErrFormRegistError);
            return recordValue(items, Item::ErrFormRegistError);
        case kStatusWarmingUp:
            follow(items, Item::WarmupRemains);
            items.read(Item::WarmupRemains);
            return recordValue(items, Item::WarmupRemains);
        default:
            return 0;
    }
}

}  // namespace

DWORD statusOf(const hub::CurrentStatusRecord& record) {
    return hub::walkStatusTable(PSWStatusTable, std::size(PSWStatusTable), record);
}

void evaluateStatus(StatusState& state, const hub::CurrentStatusRecord& record, StatusItems& items) {
    state.previousStatus = state.status;
    state.status = statusOf(record);
    state.detail = deriveDetailValue(state.status, items);
}

LONG deriveDetailValue(DWORD status, StatusItems& items) {
    switch (status) {
        case kStatusNetworkError:
        case kStatusPaperJam:
        case kStatusCoverOpen:
        case kStatusNoPaper:
        case kStatusWrongPaper:
        case kStatusPaperSizeError:
        case kStatusFormData:
        case kStatusWarmingUp:
            return readDetail(status, items);
        case kStatusPowerSave:
            // Its own message handler reads "PowerSaveEnd" and ends that registration.
            follow(items, Item::PowerSaveEnd);
            items.postItemMessage(Item::PowerSaveEnd);
            endDetailRegistrations(items);
            return 0;
        default:
            endDetailRegistrations(items);
            return 0;
    }
}

LONG paperSourcePosition(WORD source) {
    switch (source) {
        case hub::kSourceHopper1:
            return 1;
        case hub::kSourceHopper2:
            return 2;
        case hub::kSourceHopper3:
            return 3;
        case hub::kSourceTray:
            return 4;
        default:
            return 0;
    }
}

bool takesSeparateToner(const StatusItems& items) {
    return hub::hasSeparateToner(hub::decodePrinterOptConfig(items.record(hub::Item::PrinterOptConfig)));
}

WORD longTextString(DWORD status, bool separateToner) {
    if (separateToner && status == kStatusTonerLowStopped) return 5027;
    if (separateToner && status == kStatusTonerLow) return 5041;
    return statusEntry(status).longText;
}

HelpTopic statusHelp(DWORD status, LONG detail, bool separateToner) {
    HelpTopic own{HelpWindow::Sub1, statusEntry(status).helpContext};
    switch (status) {
        case kStatusPaperJam:
            if (detail == static_cast<LONG>(hub::kJamBody)) return {HelpWindow::Sub2, 25501};
            if (detail == static_cast<LONG>(hub::kJamDuplex)) return {HelpWindow::Sub2, 25502};
            if (detail == static_cast<LONG>(hub::kJamFeed)) return {HelpWindow::Sub2, 25503};
            return own;
        case kStatusCoverOpen:
            if (detail == static_cast<LONG>(hub::kCoverPrinter)) return {HelpWindow::Sub2, 25601};
            if (detail == static_cast<LONG>(hub::kCoverDuplex)) return {HelpWindow::Sub2, 25602};
            return own;
        case kStatusTonerLowStopped:
            return separateToner ? HelpTopic{HelpWindow::Sub1, 25428} : own;
        case kStatusTonerLow:
            return separateToner ? HelpTopic{HelpWindow::Sub1, 25442} : own;
        default:
            return own;
    }
}

}  // namespace lampwin
