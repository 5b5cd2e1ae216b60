// The three password dialogs of administrator mode. Their texts are read from the edits with a
// room of 260 bytes; the byte limit of a password counts bytes of the system code page.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace foldview {

// Dialog 217: the password asked at start. The accepted text, or nothing when cancelled.
std::optional<std::string> runPasswordEntryDialog();
// Dialog 219: the first password, typed twice (it cannot be cancelled). The text, possibly empty.
std::string runInitialPasswordDialog();
// Dialog 218: the change from the Tools menu, owned by the main window. The new text when the
// change was accepted, nothing when cancelled.
std::optional<std::string> runPasswordChangeDialog(HWND owner);

}  // namespace foldview
