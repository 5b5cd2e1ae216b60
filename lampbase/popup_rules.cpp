// The pop-up, minimize and automatic close rules of the group window.
#include "popup_rules.h"

namespace lampbase {
namespace {

bool has(DWORD word, DWORD bits) { return (word & bits) == bits; }
bool frontOnErrors(DWORD word) { return has(word, kPopMinimized | kPopFrontOnErrors); }
bool printingShown(DWORD word) { return (word & (kPopWhilePrinting | kPopMinimized)) != 0; }

}  // namespace

bool rereadPopUpWords(bool ownJustSet, bool anyJustSet, WORD alarmClass) {
    return ownJustSet || anyJustSet || alarmClass == 0;
}

VisibleReaction visibleReaction(const PopUpFacts& f) {
    if (f.alarmClass != 0) {
        DWORD condition = f.ownG > 0 ? f.p : f.x;
        return frontOnErrors(condition) ? VisibleReaction::Minimize : VisibleReaction::None;
    }
    DWORD condition = f.ownG + f.ownS > 0 ? f.p : f.x;
    return frontOnErrors(condition) || (condition & kPopBackOnErrors) ? VisibleReaction::Restore
                                                                      : VisibleReaction::None;
}

bool closesItself(const PopUpFacts& f) {
    if (f.alarmClass == 0) {
        DWORD condition = f.ownG + f.ownS > 0 ? f.p : f.x;
        return (condition & kPopNotOnErrors) != 0;
    }
    bool keptForOwn = f.ownG > 0 && printingShown(f.p);
    bool keptForOthers = f.ownG == 0 && f.ng > 0 && printingShown(f.x);
    return !keptForOwn && !keptForOthers;
}

bool hiddenConsiders(const PopUpFacts& f) { return f.ng > 0 || f.ns > 0 || f.alarmClass == 0; }

PopUpDecision popUpDecision(const PopUpFacts& f) {
    PopUpDecision d;
    if (f.alarmClass == 0) {
        if (f.ownG + f.ownS > 0 && !(f.p & kPopNotOnErrors)) {
            d.show = true;
            d.minimized = (f.p & kPopMinimized) && !(f.p & kPopFrontOnErrors);
        }
        if (f.ownG == 0) {
            if (f.ng > 0) {
                if ((f.x & kPopWhilePrinting) || frontOnErrors(f.x)) {
                    d.show = true;
                    d.minimized = false;
                } else if (f.x & kPopMinimized) {
                    d.show = true;
                    d.minimized = true;
                }
            }
            if (f.x & kPopBackOnErrors) {
                d.show = true;
                d.minimized = false;
            }
        }
        return d;
    }
    if (f.ownG > 0 && printingShown(f.p)) {
        d.show = true;
        d.minimized = (f.p & kPopMinimized) != 0;
    }
    if (f.ownG == 0 && f.ng > 0 && printingShown(f.x)) {
        d.show = true;
        d.minimized = (f.x & kPopMinimized) != 0;
    }
    return d;
}

}  // namespace lampbase
