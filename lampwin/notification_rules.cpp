// The pop-up, close and sound rules.
#include "notification_rules.h"

namespace lampwin {
namespace {

bool has(DWORD word, DWORD bits) { return (word & bits) == bits; }
bool hasAny(DWORD word, DWORD bits) { return (word & bits) != 0; }

constexpr DWORD kPrintingBits = kPopUpWhilePrinting | kPopUpMinimized;
constexpr DWORD kFrontBits = kPopUpMinimized | kPopUpFrontOnErrors;

// Errors bring the window back even after the user closed it.
bool backOnErrors(DWORD word) { return has(word, kFrontBits) || hasAny(word, kPopUpAfterUserClosed); }

// The printer queue speaks for showing the window while documents print.
bool printingCalls(const NotificationInput& in) {
    if (in.ownInPrinterQueue()) return hasAny(in.popUp, kPrintingBits);
    return in.printerCount != 0 && hasAny(in.popUpEx, kPrintingBits);
}

// Printing is announced for the user's own documents, and for others' when they ask for it.
bool printingAnnounced(const NotificationInput& in) {
    return in.ownInPrinterQueue() || (in.printerCount != 0 && hasAny(in.popUpEx, kPrintingBits));
}

}  // namespace

VisibleAction visibleAction(const NotificationInput& in) {
    DWORD word = in.printerCondition();
    if (!in.error()) return has(word, kFrontBits) ? VisibleAction::Minimize : VisibleAction::None;
    return backOnErrors(word) ? VisibleAction::Restore : VisibleAction::None;
}

PopUpDecision popUpDecision(const NotificationInput& in, int closedByUser) {
    PopUpDecision d;
    if (in.error() && closedByUser == 1) {
        if ((in.ownDocuments() && backOnErrors(in.popUp)) ||
            (!in.ownInPrinterQueue() && backOnErrors(in.popUpEx)))
            d.show = true;
        return d;
    }
    auto show = [&d](bool minimized) {
        d.show = true;
        d.minimized = minimized;
    };
    if (in.error()) {
        auto minimized = [](DWORD word) {
            return hasAny(word, kPopUpMinimized) && !hasAny(word, kPopUpFrontOnErrors);
        };
        if (in.ownDocuments() && !hasAny(in.popUp, kPopUpNotOnErrors))
            show(minimized(in.popUp));
        else if (!in.ownInPrinterQueue() && !hasAny(in.popUpEx, kPopUpNotOnErrors))
            show(minimized(in.popUpEx));
        return d;
    }
    if (closedByUser == 1) return d;
    if (in.ownInPrinterQueue()) {
        if (hasAny(in.popUp, kPrintingBits)) show(hasAny(in.popUp, kPopUpMinimized));
    } else if (in.printerCount != 0 && hasAny(in.popUpEx, kPrintingBits)) {
        show(hasAny(in.popUpEx, kPopUpMinimized));
    }
    return d;
}

bool closesItself(const NotificationInput& in) {
    if (in.error()) return hasAny(in.condition(), kPopUpNotOnErrors);
    return !printingCalls(in);
}

bool markClearedAfterError(const NotificationInput& in) {
    bool ownQuiet = !in.ownDocuments() || !hasAny(in.popUp, kPrintingBits);
    bool onlyOwn = in.printerOwn == in.printerCount && in.spoolerOwn == in.spoolerCount;
    bool othersQuiet = onlyOwn || !hasAny(in.popUpEx, kPrintingBits);
    return ownQuiet && othersQuiet;
}

bool markClearedWhenEmptied(const NotificationInput& in) {
    return in.printerCount == 0 || !hasAny(in.popUpEx, kPrintingBits);
}

bool statusSoundPlays(const NotificationInput& in) {
    DWORD s = in.soundCondition, x = in.popUpEx;
    if (in.ownDocuments() && (hasAny(s, kSoundAll) || (hasAny(s, kSoundErrorsOnly) && in.error())))
        return true;
    if (hasAny(s, kSoundAll) &&
        (hasAny(x, kPrintingBits) || (hasAny(x, kPopUpAfterUserClosed) && in.error())))
        return true;
    return hasAny(s, kSoundErrorsOnly) && in.error() && hasAny(x, kPrintingBits | kPopUpAfterUserClosed);
}

bool startSoundPlays(const NotificationInput& in, bool printStartFlag) {
    return hasAny(in.soundCondition, kSoundAll) && !printStartFlag && printingAnnounced(in);
}

bool resumeSoundPlays(const NotificationInput& in) {
    return hasAny(in.soundCondition, kSoundAll) && printingAnnounced(in);
}

bool doneSoundPlays(const NotificationInput& in, bool ownJustEmptied, bool queueJustEmptied) {
    if (!hasAny(in.soundCondition, kSoundAll)) return false;
    bool othersCount = hasAny(in.popUpEx, kPrintingBits);
    return (ownJustEmptied && (in.printerCount == 0 || !othersCount)) || (queueJustEmptied && othersCount);
}

bool printStartFlagAfterSettings(const NotificationInput& in) { return printingAnnounced(in); }

}  // namespace lampwin
