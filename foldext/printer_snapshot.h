// The spooler's printers read in one enumeration, for a pass that asks about many printers at one
// moment (the local view painting every printer's icon). While a snapshot lives on a thread, the
// icon tags read on that thread take the printers' records and the default printer from it; a
// printer it does not list is read from the spooler on its own.
#pragma once
#include <windows.h>

#include <string>
#include <unordered_map>

namespace foldext {

// What the icon tags need of a printer's level-2 record.
struct PrinterSummary {
    std::string driver;
    std::string port;
    bool hasServer = false;
    DWORD attributes = 0;
};

class PrinterSnapshot {
public:
    // Enumerates the local printers and the connections, reads the default printer and becomes
    // this thread's current snapshot until it goes, unless another snapshot is in use.
    PrinterSnapshot();
    ~PrinterSnapshot();
    PrinterSnapshot(const PrinterSnapshot&) = delete;
    PrinterSnapshot& operator=(const PrinterSnapshot&) = delete;

    // The snapshot living on this thread, or null.
    static const PrinterSnapshot* current();

    // The record of the printer of that name (without regard to case); null when the enumeration
    // did not list it.
    const PrinterSummary* find(const std::string& name) const;
    // The default printer's name from the profile, as it was when the snapshot was made.
    const std::string& defaultPrinter() const { return default_; }

    // The default printer's name as the profile holds it now ("windows", "device", up to the first
    // comma).
    static std::string readDefaultPrinter();

private:
    static std::string keyOf(std::string name);

    std::unordered_map<std::string, PrinterSummary> printers_;
    std::string default_;
    bool inUse_ = false;
};

}  // namespace foldext
