// The pop-up and close rules carried out on the window, the closed-by-user mark, and the sounds.
#include "notifications.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstring>

#include "module_strings.h"
#include "resource.h"
#include "status_texts.h"
#include "status_window.h"
#include "table_items.h"

namespace lampwin {
namespace {

constexpr const char* kPopUpKey = "Software\\ZOK\\Inkwarden\\PSW";

bool readDword(HKEY key, const char* name, DWORD& value) {
    DWORD type = 0, stored = 0, size = sizeof stored;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_DWORD || size != sizeof stored) return false;
    value = stored;
    return true;
}

WORD alarmClassOfStatus(DWORD status) { return statusEntry(status).alarmClass; }

// A sound file of the library's string table, from the model's sound folder.
void playSoundString(PSWData& data, UINT string) {
    std::string name = ModuleStrings(pswInstance()).load(string);
    if (name.empty()) return;
    if (data.soundFolder.empty()) readSoundAndHelpPaths(data);
    if (data.soundFolder.empty()) return;
    std::string path = data.soundFolder + "\\" + name;
    sndPlaySoundA(path.c_str(), SND_ASYNC | SND_NODEFAULT);
}

void bringToFront(PSWData& data) {
    if (IsIconic(data.main)) ShowWindow(data.main, SW_RESTORE);
    SetForegroundWindow(data.main);
}

}  // namespace

void readPopUpConditions(PSWData& data) {
    data.popUpCondition = kDefaultPopUpCondition;
    data.popUpConditionEx = kDefaultPopUpConditionEx;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kPopUpKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
    readDword(key, "PopUpCondition", data.popUpCondition);
    readDword(key, "PopUpConditionEx", data.popUpConditionEx);
    RegCloseKey(key);
}

NotificationInput notificationInput(const PSWData& data) {
    NotificationInput in;
    in.popUp = data.popUpCondition;
    in.popUpEx = data.popUpConditionEx;
    in.soundCondition = data.soundCondition;
    in.alarmClass = alarmClassOfStatus(data.status.status);
    in.printerCount = data.printerQueueCount;
    in.printerOwn = data.printerQueueOwn;
    in.spoolerCount = data.spoolerQueueCount;
    in.spoolerOwn = data.spoolerQueueOwn;
    return in;
}

namespace {

// A pop-up for an error also tells the person through the desktop's notifications: the window's
// title over the status text the information pane shows.
void notifyError(PSWData& data) {
    NOTIFYICONDATAA n{};
    n.cbSize = sizeof n;
    n.hWnd = data.main;
    n.uID = 1;
    n.uFlags = NIF_INFO;
    TableStatusItems items(*data.items, nullptr, nullptr);
    std::string text = composeLongText(data.status, items, ModuleStrings(pswInstance()));
    std::strncpy(n.szInfo, text.c_str(), sizeof n.szInfo - 1);
    GetWindowTextA(data.main, n.szInfoTitle, sizeof n.szInfoTitle);
    n.dwInfoFlags = NIIF_ERROR;
    if (!Shell_NotifyIconA(NIM_MODIFY, &n)) Shell_NotifyIconA(NIM_ADD, &n);
}

}  // namespace

void applyPopUpRule(PSWData& data) {
    // A window the user opened is the user's to close.
    if (data.openedByUser || !data.main) return;
    // The words may have been changed since; every decision reads them again.
    readPopUpConditions(data);
    NotificationInput in = notificationInput(data);
    if (IsWindowVisible(data.main)) {
        switch (visibleAction(in)) {
            case VisibleAction::Minimize:
                if (!IsIconic(data.main)) ShowWindow(data.main, SW_SHOWMINNOACTIVE);
                break;
            case VisibleAction::Restore:
                bringToFront(data);
                break;
            case VisibleAction::None:
                break;
        }
        if (closesItself(in)) closeStatusWindow(data.main, 0);
        return;
    }
    if (!in.anyQueued() && !in.error()) return;
    PopUpDecision decision = popUpDecision(in, data.closedByUserMark);
    data.popUpMinimized = decision.minimized;
    if (decision.show) displayStatusWindow(data.main, 0);
    if (decision.show && in.error()) notifyError(data);
}

void applyClosedByUserRule(PSWData& data) {
    bool leftError = alarmClassOfStatus(data.status.previousStatus) == hub::kAlarmError &&
                     alarmClassOfStatus(data.status.status) != hub::kAlarmError;
    if (!leftError) return;
    readPopUpConditions(data);
    if (markClearedAfterError(notificationInput(data))) data.closedByUserMark = 0;
}

void playChangeSound(PSWData& data, ChangeSound sound) {
    readPopUpConditions(data);
    NotificationInput in = notificationInput(data);
    switch (sound) {
        case ChangeSound::None:
            return;
        case ChangeSound::Status:
            if (statusSoundPlays(in)) playSoundString(data, statusEntry(data.status.status).sound);
            return;
        case ChangeSound::PrintStart:
            if (!startSoundPlays(in, data.printStartFlag)) return;
            playSoundString(data, IDS_SOUND_START);
            data.printStartFlag = true;
            return;
        case ChangeSound::PrintResume:
            if (resumeSoundPlays(in)) playSoundString(data, IDS_SOUND_RESUME);
            return;
        case ChangeSound::Done:
        case ChangeSound::Stop: {
            bool ownEmptied = data.printerQueueOwnBefore != 0 && data.printerQueueOwn == 0;
            bool queueEmptied = data.printerQueueCountBefore != 0 && data.printerQueueCount == 0;
            if (!doneSoundPlays(in, ownEmptied, queueEmptied)) return;
            playSoundString(data, sound == ChangeSound::Done ? IDS_SOUND_DONE : IDS_SOUND_STOP);
            data.printStartFlag = false;
            return;
        }
    }
}

}  // namespace lampwin
