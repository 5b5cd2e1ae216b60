// What the tool launcher knows of a printer: its name as the system printer folder gives it, its
// model key, whether the suite supports it, and the remote panel installed for its model.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <string>

namespace toolhand {

// The key of the suite's machine-wide printer models; one subkey per model key.
inline constexpr const char* kModelsKey = "SOFTWARE\\ZOK\\Inkwarden\\Printers";

// The system printer folder (the desktop's CSIDL_PRINTERS), bound anew; null when it cannot be.
IShellFolder* bindPrinterFolder();
// The name of an item of the system printer folder (its parsing name within the folder); empty
// when the folder cannot be bound or does not know the item. Give the folder when asking for many.
std::string printerNameOf(PCUITEMID_CHILD item, IShellFolder* printers = nullptr);

// A driver name without the maker's leading "ZOK "; the rest, printer-language suffix included,
// is kept.
std::string modelKeyOf(const std::string& driver);

// The driver of a printer as the spooler reports it (level 1); nothing when the printer cannot be
// opened or its driver read.
std::optional<std::string> driverOfPrinter(const std::string& printer);

// A printer counts as supported when the key of its model opens for reading.
bool isSupportedPrinter(const std::string& printer);

// The remote panel of a printer's model: the program's full path ("RP") and its level ("RPLevel",
// 0 when missing). Nothing when the printer, its driver, its model key or "RP" cannot be read.
struct RemotePanel {
    std::string program;
    DWORD level = 0;
};
std::optional<RemotePanel> remotePanelOf(const std::string& printer);

}  // namespace toolhand
