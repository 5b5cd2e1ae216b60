// Which installed printers can take part in a group printer: the survey of the spooler's printers
// with their flags, the port rules of each system, the grouping category of a driver.
#pragma once
#include <windows.h>
#include <winspool.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace grouper {

// Printer flags.
enum : DWORD {
    PF_SWITCHABLE = 0x01,  // the model switches automatically ("PDDLevel" bit 0)
    PF_GROUP = 0x02,       // the printer is itself a group printer (print processor "ZOKPDD")
    PF_BIDI = 0x04,        // PRINTER_ATTRIBUTE_ENABLE_BIDI
    PF_LOCAL = 0x08,       // PRINTER_ATTRIBUTE_LOCAL
    PF_PORTOK = 0x10,      // the port is a valid switching target
};

// Port classes.
enum : DWORD {
    PORT_LPT = 0x10000,      // "LPT" digit ":"
    PORT_LPTN = 0x20000,     // "LPTN" digit ":"
    PORT_MONITOR = 0x40000,  // a port of the maker's port monitor
    PORT_LPTUSB = 0x80000,   // "LPTUSB" digit
};

// The systems whose rules differ.
enum class SystemKind { Windows9x, WindowsNT4, WindowsNT3, Other };
SystemKind runningSystem();

// Bytes a name field holds, with its terminator.
constexpr size_t kNameBytes = 260;

struct PrinterRecord {
    std::string name;
    DWORD flags = 0;
    std::string driver;
    LONG groupingCategory = 0;
    std::string location;
};

// The model key of a driver: "SOFTWARE\ZOK\Inkwarden\Printers\" + the driver name without "ZOK ";
// empty when the driver is not one of the maker's.
std::string modelKeyOf(const std::string& driver);

// -1 when the driver is not the maker's or its model key does not open; else "GroupingCategory"
// as a signed number, 0 when the key has none.
LONG categoryOfDriver(const std::string& driver);

// The ports the maker's port monitor of the system lists (its values and subkeys, names exact),
// read once so that a whole survey costs one read of the list.
struct MonitorPorts {
    std::unordered_set<std::string> names;
};
MonitorPorts readMonitorPorts(SystemKind system);

// The class of a port name on this machine (0 when it has none). Without `listed` the monitor's
// list is read for this one port.
DWORD portClass(const std::string& port, SystemKind system, const MonitorPorts* listed = nullptr);
// Whether the port rules of the system accept the port.
bool portAccepted(const std::string& port, SystemKind system, const MonitorPorts* listed = nullptr);

// The flags of one printer; 0 when it is not switchable.
DWORD printerFlags(const PRINTER_INFO_2A& printer, SystemKind system, const MonitorPorts* listed = nullptr);

// A printer that can become a group member, with its one-based running number.
struct Candidate {
    size_t index;  // into the survey
    int number;
};

class Survey {
public:
    // Rebuilds the survey from the spooler: S_OK, or the enumeration's error (the survey is then
    // empty).
    HRESULT build();
    size_t count() const { return records_.size(); }
    // The record at the index; nullptr past the end (an index of a name that was not found).
    const PrinterRecord* record(size_t index) const {
        return index < records_.size() ? &records_[index] : nullptr;
    }
    const std::vector<PrinterRecord>& records() const { return records_; }
    // First record whose name equals the text without regard to case; count() when none does.
    // One look-up in an index of the names, whatever the number of printers.
    size_t indexOf(const std::string& name) const;
    // The record of that name (case-insensitive); nullptr when there is none.
    const PrinterRecord* find(const std::string& name) const { return record(indexOf(name)); }
    std::vector<Candidate> candidates() const;

    // A fresh survey for objects that share it: S_OK, the enumeration's error, or E_OUTOFMEMORY;
    // nothing is thrown. On failure `out` is left empty.
    static HRESULT rebuild(std::shared_ptr<const Survey>& out);

private:
    std::vector<PrinterRecord> records_;
    // Folded name -> the records of that name, in survey order.
    std::unordered_map<std::u16string, std::vector<size_t>> byName_;
};

bool canBeMember(DWORD flags);

// Whether a printer of exactly that name (case counts) exists. A failed enumeration reports none.
bool nameClashes(const std::string& name);

// The printers as the spooler enumerates them for the survey; empty, with the spooler's error,
// when the enumeration fails. The buffer owns the strings the entries point to.
struct PrinterList {
    std::vector<BYTE> buffer;
    const PRINTER_INFO_2A* entries = nullptr;
    DWORD count = 0;
    DWORD error = ERROR_SUCCESS;
};
PrinterList enumeratePrinters(SystemKind system);

}  // namespace grouper
