// Who may pause, resume and cancel the document being sent, and whose documents are the user's.
#pragma once
#include <windows.h>

namespace lampwin {

// A command's state on its toolbar button and menu item: enabled, pressed (button down, menu
// grayed), off (button disabled, menu grayed), or checked and off (button down but disabled, menu
// grayed: a request of the command awaits its answer).
enum class CommandState { Enabled, Pressed, Off, CheckedOff };

struct JobCommandStates {
    CommandState pause = CommandState::Off;
    CommandState resume = CommandState::Off;
    CommandState cancel = CommandState::Off;
};

// The three job commands from the sending document's job (0: none), whether it is the user's own,
// the "JobStatus" bits, the "UserAuthority" bits and the print server's platform ("ServerOS").
JobCommandStates jobCommandStates(DWORD sendingJob, bool sendingIsOwn, DWORD jobStatus, DWORD authority,
                                  DWORD serverPlatform);

// A document's owner is the user when the names are equal with ASCII letters compared without
// regard to case; double-byte characters (whose trail bytes may look like letters) and everything
// else must match exactly. An empty user name owns nothing.
bool isUsersDocument(const char* owner, const char* userName);

}  // namespace lampwin
