// The notification settings dialog (500): the shown panes, the sounds, the animations and whether
// the window stays on top.
#include "guard.h"
#include "modal_dialog.h"
#include "window_steps.h"
#include "notifications.h"
#include "panes.h"
#include "procedures.h"
#include "resource.h"

namespace lampwin {
namespace {

constexpr UINT kNotificationCommand = 116;

struct PaneCheck {
    int id;
    DWORD bit;
};
constexpr PaneCheck kPaneChecks[] = {
    {IDC_OPTION_TOOLBAR, kShowToolbar},
    {IDC_OPTION_VISUAL, kShowVisualPane},
    {IDC_OPTION_JOBS, kShowJobArea},
    {IDC_OPTION_STATUSBAR, kShowStatusBar},
};
struct SoundRadio {
    int id;
    DWORD condition;
};
constexpr SoundRadio kSoundRadios[] = {
    {IDC_OPTION_SOUND_ALL, 1},
    {IDC_OPTION_SOUND_ERRORS, 2},
    {IDC_OPTION_SOUND_NONE, 4},
};

const DWORD kHelpIds[] = {
    IDC_OPTION_PANES_GROUP,
    20300,
    IDC_OPTION_TOOLBAR,
    20301,
    IDC_OPTION_VISUAL,
    20302,
    IDC_OPTION_JOBS,
    20303,
    IDC_OPTION_STATUSBAR,
    20304,
    IDC_OPTION_ANIMATION,
    20305,
    IDC_OPTION_TOPMOST,
    20306,
    IDC_OPTION_SOUND_GROUP,
    20307,
    IDC_OPTION_SOUND_ALL,
    20308,
    IDC_OPTION_SOUND_ERRORS,
    20309,
    IDC_OPTION_SOUND_NONE,
    20310,
    IDOK,
    20311,
    IDCANCEL,
    20312,
    0,
    0,
};

void check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void onInitDialog(HWND dialog, PSWData& data) {
    data.notificationDialog = dialog;
    setCommandState(data, kNotificationCommand, CommandState::Pressed);
    for (const PaneCheck& c : kPaneChecks) check(dialog, c.id, (data.displayBits & c.bit) != 0);
    // The radio of the lowest bit set.
    for (const SoundRadio& r : kSoundRadios)
        if (data.soundCondition & r.condition) {
            check(dialog, r.id, true);
            break;
        }
    check(dialog, IDC_OPTION_ANIMATION, data.animation);
    check(dialog, IDC_OPTION_TOPMOST, data.alwaysOnTop);
    // Without the sound files there is nothing to choose about them.
    if (data.soundFolder.empty()) readSoundAndHelpPaths(data);
    if (data.soundFolder.empty())
        for (const SoundRadio& r : kSoundRadios) EnableWindow(GetDlgItem(dialog, r.id), FALSE);
}

void onOk(HWND dialog, PSWData& data) {
    // 1. The panes.
    DWORD bits = 0;
    for (const PaneCheck& c : kPaneChecks)
        if (checked(dialog, c.id)) bits |= c.bit;
    if (bits != data.displayBits) {
        data.displayBits = bits;
        layOutPanes(data);
        ShowWindow(data.main, SW_SHOWNA);
    }
    // 2. The sounds. A printing already under way must not sound as a new start.
    DWORD sound = 0;
    for (const SoundRadio& r : kSoundRadios)
        if (checked(dialog, r.id)) sound = r.condition;
    data.soundCondition = sound;
    if (sound == 1) {
        readPopUpConditions(data);
        data.printStartFlag = printStartFlagAfterSettings(notificationInput(data));
    } else {
        data.printStartFlag = false;
    }
    // 3. The animations.
    bool animation = checked(dialog, IDC_OPTION_ANIMATION);
    if (animation != data.animation) {
        data.animation = animation;
        restartAnimations(data);
        repaintInfoPane(data);
        repaintVisualPane(data);
    }
    // 4. On top of all windows, or not, at once.
    data.alwaysOnTop = checked(dialog, IDC_OPTION_TOPMOST);
    SetWindowPos(data.main, data.alwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // 5. Kept for the next start.
    saveSettings(data);
    // 6.
    EndDialog(dialog, IDOK);
}

INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = dialogData(dialog, message, lParam);
    if (!data) return FALSE;
    if (message == WM_INITDIALOG) {
        onInitDialog(dialog, *data);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        onOk(dialog, *data);
        return TRUE;
    }
    return answerDialogMessage(dialog, *data, message, wParam, lParam,
                               {&PSWData::notificationDialog, kHelpIds});
}

}  // namespace

void openNotificationDialog(PSWData& data) {
    if (data.notificationDialog) return;
    // A window gone meanwhile took its record with it: nothing is left to offer the command on.
    if (!runModalDialog(data, IDD_NOTIFICATION, OptionMessageDlgProc, &PSWData::notificationDialog)) return;
    // However it was closed, the command is offered again.
    setCommandState(data, kNotificationCommand, CommandState::Enabled);
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK OptionMessageDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("OptionMessageDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
