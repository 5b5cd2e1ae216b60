// The toolbar, the states of the commands on toolbar and menu, and what each command does.
#include <commctrl.h>

#include "job_control.h"
#include "configuration_dialog.h"
#include "window_steps.h"
#include "notifications.h"
#include "panes.h"
#include "reprint_dialog.h"
#include "version_dialog.h"
#include "warmup.h"

namespace lampwin {
namespace {

// Builds the toolbar and keeps each command's state in step across three places: the button, the
// menu item and the image table in data. createToolbar sets up the buttons and then the table;
// after that setCommandState is the one way to change a state, and commandState reads it back from
// the table rather than from the control. onCommand carries out a chosen command without checking
// its state, relying on the disabled button and grayed menu item to hold it back.
constexpr UINT kToolbarBitmap = 16302;
constexpr int kToolbarImages = 8;
// A button's tooltip is the string of its command plus this.
constexpr UINT kTooltipStringOffset = 1110;
constexpr DWORD kFirstButtonHelpContext = 20100;

constexpr UINT kFirstImageCommand = 111;  // images 0 to 6 are commands 111 to 117
constexpr UINT kHelpModeCommand = 118;    // image 7
constexpr UINT kHelpContentsCommand = 141;
constexpr UINT kVersionCommand = 142;
constexpr UINT kPrintingListCommand = 609;
constexpr UINT kSendingListCommand = 615;

// The command stays 0, which is why imageOf refuses to match 0.
constexpr TBBUTTON separator() {
    TBBUTTON b{};
    b.fsStyle = TBSTYLE_SEP;
    return b;
}

constexpr TBBUTTON button(int image, UINT command, BYTE style, BYTE state) {
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = static_cast<int>(command);
    b.fsState = state;
    b.fsStyle = style;
    return b;
}

// Pause and resume are one group of check buttons: at most one of them is down.
constexpr TBBUTTON kButtons[] = {
    separator(),
    button(0, 111, TBSTYLE_CHECKGROUP, 0),
    button(1, 112, TBSTYLE_CHECKGROUP, 0),
    button(2, 113, TBSTYLE_BUTTON, 0),
    button(3, 114, TBSTYLE_BUTTON, 0),
    separator(),
    button(4, 115, TBSTYLE_BUTTON, TBSTATE_ENABLED),
    button(5, 116, TBSTYLE_BUTTON, TBSTATE_ENABLED),
    separator(),
    button(6, 117, TBSTYLE_BUTTON, 0),
    separator(),
    button(7, kHelpModeCommand, TBSTYLE_CHECK, TBSTATE_ENABLED),
};

// Returns null for commands without a picture, such as 141 and 142, and for every command until
// rememberImages has filled the table.
PSWData::ToolbarImage* imageOf(PSWData& data, UINT command) {
    for (PSWData::ToolbarImage& image : data.toolbarImages)
        if (image.command == command && command != 0) return &image;
    return nullptr;
}

const PSWData::ToolbarImage* imageOf(const PSWData& data, UINT command) {
    for (const PSWData::ToolbarImage& image : data.toolbarImages)
        if (image.command == command && command != 0) return &image;
    return nullptr;
}

void rememberImages(PSWData& data) {
    for (int n = 0; n < kToolbarImages; ++n) {
        PSWData::ToolbarImage& image = data.toolbarImages[n];
        // The help mode command takes the last image: n from 0 to 6 gives 111 to 117, and n = 7
        // gives 118.
        image.command = n < kToolbarImages - 1 ? kFirstImageCommand + static_cast<UINT>(n) : kHelpModeCommand;
        image.helpContext = kFirstButtonHelpContext + static_cast<DWORD>(n);
        image.state = static_cast<int>(CommandState::Off);
    }
    // Takes the starting states from kButtons, so the table agrees with the new toolbar: 115, 116
    // and 118 begin enabled, the rest off.
    for (const TBBUTTON& b : kButtons)
        if (PSWData::ToolbarImage* image = imageOf(data, static_cast<UINT>(b.idCommand)))
            if (b.fsState & TBSTATE_ENABLED) image->state = static_cast<int>(CommandState::Enabled);
}

// Each button's tooltip names its command from the library's string table.
void giveTooltips(HWND toolbar) {
    // The tooltip control exists because the toolbar was created with TBSTYLE_TOOLTIPS.
    HWND tips = reinterpret_cast<HWND>(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0));
    if (!tips) return;
    for (const TBBUTTON& b : kButtons) {
        if (b.fsStyle & TBSTYLE_SEP) continue;
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = toolbar;
        // The toolbar registers each tool under its command, so this pair of window and id finds
        // the existing tool. The text is a string id: command 111 uses string 1221.
        tool.uId = static_cast<UINT_PTR>(b.idCommand);
        tool.hinst = pswInstance();
        tool.lpszText = MAKEINTRESOURCEA(static_cast<UINT>(b.idCommand) + kTooltipStringOffset);
        SendMessageA(tips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// CheckedOff keeps the button down but unusable, while Pressed is down and still answers a click.
BYTE buttonStateBits(CommandState state) {
    switch (state) {
        case CommandState::Enabled:
            return TBSTATE_ENABLED;
        case CommandState::Pressed:
            return TBSTATE_ENABLED | TBSTATE_CHECKED;
        case CommandState::Off:
            return 0;
        case CommandState::CheckedOff:
            return TBSTATE_CHECKED;
    }
    return 0;
}

bool jobAreaVisible(const PSWData& data) { return data.jobArea && IsWindowVisible(data.jobArea); }

void toggleHelpMode(PSWData& data) {
    if (helpModeOn(data))
        leaveHelpMode(data);
    else
        enterHelpMode(data);
}

}  // namespace

HWND createToolbar(PSWData& data) {
    // Registers the toolbar class, without which the creation below fails.
    InitCommonControls();
    HWND toolbar =
        CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | TBSTYLE_TOOLTIPS | CCS_NODIVIDER, 0, 0,
                        kClientWidth, kToolbarHeight, data.main,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kToolbarId)), pswInstance(), nullptr);
    if (!toolbar) return nullptr;
    data.toolbar = toolbar;
    // The control has to know the structure size before any button is added.
    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Without its picture strip the toolbar still works, with empty faces.
    TBADDBITMAP strip{pswInstance(), kToolbarBitmap};
    SendMessageA(toolbar, TB_ADDBITMAP, kToolbarImages, reinterpret_cast<LPARAM>(&strip));
    SendMessageA(toolbar, TB_ADDBUTTONSA, sizeof kButtons / sizeof kButtons[0],
                 reinterpret_cast<LPARAM>(kButtons));
    giveTooltips(toolbar);
    // The menu starts as its resource has it (pause, resume and cancel are decided with the
    // documents when the window is shown); from here each state is set on both.
    rememberImages(data);
    return toolbar;
}

// Works without a toolbar or menu, updating whichever of the three places exists.
void setCommandState(PSWData& data, UINT command, CommandState state) {
    if (data.toolbar) {
        LRESULT old = SendMessageA(data.toolbar, TB_GETSTATE, command, 0);
        // TB_GETSTATE gives -1 for a command that has no button; those skip the toolbar and go on
        // to the menu.
        if (old >= 0) {
            // Only the enabled, checked and pressed bits are replaced; others, such as hidden,
            // survive the change.
            BYTE kept = static_cast<BYTE>(old) &
                        static_cast<BYTE>(~(TBSTATE_ENABLED | TBSTATE_CHECKED | TBSTATE_PRESSED));
            SendMessageA(data.toolbar, TB_SETSTATE, command, MAKELONG(kept | buttonStateBits(state), 0));
        }
    }
    // A pressed command's dialog is open: choosing it again from the menu is not offered.
    if (HMENU menu = data.main ? GetMenu(data.main) : nullptr)
        EnableMenuItem(menu, command,
                       MF_BYCOMMAND | (state == CommandState::Enabled ? MF_ENABLED : MF_GRAYED));
    if (PSWData::ToolbarImage* image = imageOf(data, command)) image->state = static_cast<int>(state);
}

// A command without an entry in the image table reads as Off, even if setCommandState enabled its
// menu item.
CommandState commandState(const PSWData& data, UINT command) {
    const PSWData::ToolbarImage* image = imageOf(data, command);
    return image ? static_cast<CommandState>(image->state) : CommandState::Off;
}

// An unsupported printer wins over an open dialog: the command is then Off, not Pressed. Call this
// again whenever the status or data.configurationDialog changes, as both are only looked at here.
void refreshConfigurationCommand(PSWData& data) {
    CommandState state = CommandState::Enabled;
    if (data.status.status == kStatusUnsupported)
        state = CommandState::Off;
    else if (data.configurationDialog)
        state = CommandState::Pressed;
    setCommandState(data, 115, state);
}

// Unknown commands are ignored without a message.
void onCommand(PSWData& data, UINT command) {
    switch (command) {
        case 111:
            pauseSendingDocument(data);
            return;
        case 112:
            resumeSendingDocument(data);
            return;
        case 113:
            cancelSendingDocument(data);
            return;
        case 114:
            openReprintDialog(data);
            return;
        case 115:
            openConfigurationDialog(data);
            return;
        case 116:
            openNotificationDialog(data);
            return;
        case 117:
            startWarmup(data);
            return;
        case kHelpModeCommand:
            toggleHelpMode(data);
            return;
        case kHelpContentsCommand:
            openHelp(data, data.main, HELP_FINDER, 0);
            return;
        case kVersionCommand:
            openVersionDialog(data);
            return;
        // The lists belong to the job area: its accelerators do nothing while it is not shown.
        case kPrintingListCommand:
            if (jobAreaVisible(data)) openPrintingList(data);
            return;
        case kSendingListCommand:
            if (jobAreaVisible(data)) openSendingList(data);
            return;
        default:
            return;
    }
}

}  // namespace lampwin
