// When a group window pops up by itself, minimizes, comes to the front or closes itself: the
// rules over the shown status's alarm class, the user's and everyone's documents, and the two
// pop-up words of the user ("PopUpCondition" P for the user's documents, "PopUpConditionEx" X
// for everyone else's).
#pragma once
#include <windows.h>

namespace lampbase {

// Pop-up word bits.
inline constexpr DWORD kPopWhilePrinting = 1u << 0;
inline constexpr DWORD kPopMinimized = 1u << 1;
inline constexpr DWORD kPopBackOnErrors = 1u << 2;
inline constexpr DWORD kPopNotOnErrors = 1u << 3;
inline constexpr DWORD kPopFrontOnErrors = 1u << 16;  // with kPopMinimized

inline constexpr DWORD kDefaultPopUpCondition = 1;
inline constexpr DWORD kDefaultPopUpConditionEx = 8;

struct PopUpFacts {
    WORD alarmClass = 2;  // of the shown status
    DWORD ownG = 0;       // the user's documents at the members
    DWORD ownS = 0;       // the user's documents in the group printer's own queue
    DWORD ng = 0;         // documents at the members
    DWORD ns = 0;         // documents in the group printer's own queue
    DWORD p = kDefaultPopUpCondition;
    DWORD x = kDefaultPopUpConditionEx;
};

// The pop-up words are read again when the own-documents or any-documents flag has just become
// set, or the shown status is an error.
bool rereadPopUpWords(bool ownJustSet, bool anyJustSet, WORD alarmClass);

enum class VisibleReaction { None, Minimize, Restore };
// A visible window: minimized on a non-error, brought back on an error, as the words say.
VisibleReaction visibleReaction(const PopUpFacts& f);
// A visible window not opened by the user closes itself.
bool closesItself(const PopUpFacts& f);
// A hidden window considers popping up.
bool hiddenConsiders(const PopUpFacts& f);

struct PopUpDecision {
    bool show = false;
    bool minimized = false;  // the pop-up-minimized flag
};
PopUpDecision popUpDecision(const PopUpFacts& f);

}  // namespace lampbase
