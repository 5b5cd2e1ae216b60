// Which status-window library serves a printer: the model's own library, named under the model's
// key of the installation, or the group library for a group printer.
#pragma once
#include <string>

namespace lamphost {

enum class PluginKind { Model, Group };

struct PluginChoice {
    PluginKind kind = PluginKind::Model;
    std::string library;  // path as the registry gives it
};

// Where the installer names the group status window library.
inline constexpr const char* kHostKey = "SOFTWARE\\ZOK\\Inkwarden\\LAMPHOST";
inline constexpr const char* kGroupLibraryValue = "GroupLibrary";
// The print processor that makes a printer a group printer.
inline constexpr const char* kGroupPrintProcessor = "ZOKPDD";

// The model key of a driver name: the name without a leading "ZOK ".
std::string modelKey(const std::string& driver);

// False, with a reason, when the printer cannot be read or no library is named for it.
bool choosePlugin(const std::string& printer, PluginChoice& out, std::string& reason);

}  // namespace lamphost
