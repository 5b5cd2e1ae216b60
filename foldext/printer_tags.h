// The tags of a local printer's icon, read from the spooler and the profile: its model, whether it
// is the default printer, how it is connected and (on Windows 95/98) whether it works offline.
#pragma once
#include <string>

namespace foldext {

struct PrinterTags {
    std::string model;        // the model name, or "<GENERIC>"
    std::string defaultMark;  // "<STATE_DEFAULT4>" or "<STATE_NULL>"
    std::string connection;   // "<NULL_FILE>", "<NULL_NETWORK>", "<NULL_SHARE>" or "<NULL>"
    std::string state;        // "<STATE_NULL>" or "<STATE_UNKNOWN>"
};

// The tags of the printer with that spooler name.
PrinterTags printerTagsOf(const std::string& printerName);

// The model name a driver name stands for: without the maker's prefix "ZOK " and cut at the
// printer-language suffix " ZPDL2".
std::string modelOfDriver(const std::string& driverName);

}  // namespace foldext
