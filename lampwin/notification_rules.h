// When a status window shows itself, minimizes, closes itself again and plays its sounds: plain
// decisions over the user's pop-up words, the sound setting, the current alarm class and the
// counts of the two queues. The window carries the decisions out.
#pragma once
#include <windows.h>

namespace lampwin {

// Pop-up word bits.
inline constexpr DWORD kPopUpWhilePrinting = 1u << 0;
inline constexpr DWORD kPopUpMinimized = 1u << 1;
inline constexpr DWORD kPopUpAfterUserClosed = 1u << 2;
inline constexpr DWORD kPopUpNotOnErrors = 1u << 3;
inline constexpr DWORD kPopUpFrontOnErrors = 1u << 16;  // with kPopUpMinimized
// "SoundCondition" bits.
inline constexpr DWORD kSoundAll = 1u << 0;
inline constexpr DWORD kSoundErrorsOnly = 1u << 1;
// The words when their key or value is missing.
inline constexpr DWORD kDefaultPopUpCondition = 1;
inline constexpr DWORD kDefaultPopUpConditionEx = 8;

struct NotificationInput {
    DWORD popUp = kDefaultPopUpCondition;      // "PopUpCondition": the user's own documents
    DWORD popUpEx = kDefaultPopUpConditionEx;  // "PopUpConditionEx": other users' documents
    DWORD soundCondition = kSoundAll;
    WORD alarmClass = 2;  // of the current status: 0 error
    DWORD printerCount = 0, printerOwn = 0, spoolerCount = 0, spoolerOwn = 0;

    bool error() const { return alarmClass == 0; }
    bool ownDocuments() const { return printerOwn != 0 || spoolerOwn != 0; }
    bool ownInPrinterQueue() const { return printerOwn != 0; }
    bool anyQueued() const { return printerCount != 0 || spoolerCount != 0; }
    // The word that speaks for the documents at hand: the user's own when any of them is queued.
    DWORD condition() const { return ownDocuments() ? popUp : popUpEx; }
    // The same judged by the printer queue alone.
    DWORD printerCondition() const { return ownInPrinterQueue() ? popUp : popUpEx; }
};

// What a visible window does after a change.
enum class VisibleAction { None, Minimize, Restore };
VisibleAction visibleAction(const NotificationInput& in);

struct PopUpDecision {
    bool show = false;
    bool minimized = false;
};
// Whether a hidden window shows itself, and minimized or not; closedByUser is the mark left when
// the user closed a window that had popped up.
PopUpDecision popUpDecision(const NotificationInput& in, int closedByUser);

// Whether a visible window that the user did not open closes itself.
bool closesItself(const NotificationInput& in);

// Whether the closed-by-user mark is cleared when the status leaves the error class.
bool markClearedAfterError(const NotificationInput& in);
// Whether it is cleared when the printer queue (or the user's part of it) has just become empty.
bool markClearedWhenEmptied(const NotificationInput& in);

// The sounds.
bool statusSoundPlays(const NotificationInput& in);
// Start and resume: the printer queue holds something worth announcing. The start sound also
// needs the print-start flag clear (it sets it when it plays).
bool startSoundPlays(const NotificationInput& in, bool printStartFlag);
bool resumeSoundPlays(const NotificationInput& in);
// Done and stop: the user's part of the printer queue or the whole of it has just become empty.
bool doneSoundPlays(const NotificationInput& in, bool ownJustEmptied, bool queueJustEmptied);
// The print-start flag as the notification settings leave it: set when sounds are on for all
// events and a printing is already under way, so that it does not sound as a new start.
bool printStartFlagAfterSettings(const NotificationInput& in);

}  // namespace lampwin
