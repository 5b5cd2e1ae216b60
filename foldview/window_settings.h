// The per-user window settings of both modes (HKEY_CURRENT_USER "SOFTWARE\ZOK\Inkwarden\FOLDVIEW"),
// the selected tree item's name, and the help files of the machine.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "frame_state.h"

namespace foldview {

struct WindowSettings {
    std::vector<BYTE> localStream, networkStream;
    DWORD viewMode = FVM_DETAILS;
    DWORD folderFlags = FWF_AUTOARRANGE;
    bool toolbarShown = true, statusShown = true, maximized = false;
    int treePaneRight = 0;
    RECT window{0, 0, 500, 400};
    bool keyFound = false;
};

inline constexpr int kStreamBytes = 1024;

// Reads the settings of a mode; missing values keep their defaults.
WindowSettings readWindowSettings(bool administrator);
// What is written when the window closes (before the panes save their state).
void writeWindowPlacement(bool administrator, DWORD viewFlag, int treePaneRight, const RECT& normal);
// What is written after the panes saved their state.
void writeViewState(bool administrator, const std::vector<BYTE>& local, const std::vector<BYTE>& network,
                    const FOLDERSETTINGS& settings);

std::optional<std::string> readSelectedItemName();
void writeSelectedItemName(const std::string& name);

// The main help file of the mode ("Adminpath" or "Userpath"); nothing when it cannot be read.
std::optional<std::string> readMainHelpFile(bool administrator);
// The component help entries in the order the registry enumerates them.
std::vector<HelpEntry> readHelpEntries();

}  // namespace foldview
