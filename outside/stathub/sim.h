// The printer simulator as a C++ interface for tests and the printer-sim command: add and remove
// simulated printers, set their conditions, print documents, keep spool files, change delays and
// inject faults. Every call is one change of the machine's printers, seen by every process, and
// tells the windows registered for the items it changes.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <windows.h>

#include "codes.h"
#include "world.h"

namespace stathub::sim {

struct PrinterSpec {
    std::string name;
    std::string model = "Quillmark 450";
    std::string port = "LPT1:";
    std::string computer;
    std::string location;
    DWORD portBits = 0;
    DWORD extStatus = 0x3;   // two-way communication, panel settings readable
    DWORD authority = 0x1F;  // every right
    DWORD memory = 4096;
    std::vector<Bin> bins = {{1, 1, 9, 100}, {2001, 2001, 9, 254}};
    std::vector<Option> options;
    std::vector<LONG> emulations = {0, 1, 2};
    std::vector<std::string> members;  // a group printer when not empty
    // A real printer read over IPP at this address ("ipp://HOST:PORT/PATH") instead of a simulated
    // one: its status, trays, supplies and jobs come from the printer, panel settings, reprint and
    // warm-up are not supported, and it is reached over the network.
    std::string ipp;
};

// True when the text is an address the stand-in can read a printer at (ipp:// or ipps://).
bool isIppAddress(const std::string& uri);

LONG addPrinter(const PrinterSpec& spec);
LONG removePrinter(const std::string& name);
std::vector<std::string> printerNames();

// The conditions of "CurrentStatus", by name.
struct ConditionInfo {
    const char* name;
    unsigned word;
    unsigned bit;
    const char* meaning;
};
std::span<const ConditionInfo> conditions();
const ConditionInfo* findCondition(const std::string& name);

// What some conditions come with; what is not given keeps its value.
struct ConditionDetail {
    std::optional<WORD> source,
        paper;  // no-paper, other-paper-size, wrong-size-page: the source and paper size
    std::optional<LONG> jam, covers,
        form;  // paper-jam location bits, cover-open bits (-1 unknown), memory-form number
    std::optional<DWORD> networkError;   // net-internal-error
    std::optional<DWORD> warmupSeconds;  // warming-up
};
LONG setCondition(const std::string& printer, const std::string& condition,
                  const ConditionDetail& detail = {});
LONG clearCondition(const std::string& printer, const std::string& condition);

LONG printDocument(const std::string& printer, const std::string& name, const std::string& owner, DWORD pages,
                   DWORD* jobId = nullptr);
// Deletes a document of either queue, as "DeleteJobId" does: it goes after the delete delay.
LONG deleteDocument(const std::string& printer, DWORD jobId);
// The name the hub reports for the printer from now on ("PrinterName", which may be empty), as
// after a rename in the spooler; the printer keeps answering to its own name.
LONG renamePrinter(const std::string& printer, const std::string& newName);
LONG addSpoolFile(const std::string& printer, const std::string& name, const std::string& owner, LONG pages,
                  bool reprintable, DWORD* fileId = nullptr);

LONG setDelays(const std::string& printer, const Delays& delays);
LONG setFaults(const std::string& printer, const Faults& faults);

enum class Setting {
    Authority,
    Memory,
    ExtStatus,
    PortBits,
    ReceivePort,
    PageCount,
    PssRunning,
    Feeder,
    PrintingBits,
    ServerPlatform,
    ServerMajor,  // "ServerOS": the serving computer's platform (1 95 family, 2 NT) and major version
};
LONG setNumber(const std::string& printer, Setting setting, DWORD value);
// Anything else: changes the printer in one step.
LONG modify(const std::string& printer, const std::function<LONG(Printer&)>& change);

// The current record of an item, without faults; nothing for an unknown printer or item.
std::optional<std::vector<BYTE>> readItem(const std::string& printer, const std::string& item);
// Every item name a printer serves.
std::span<const char* const> itemNames();

// The number of live registrations for a printer's items, of every process.
std::size_t registrations(const std::string& printer);

// A code of the hub in words ("no such printer", "an injected fault (code -20)").
std::string describeCode(LONG rc);

// Runs every effect due by now and tells the registered windows.
LONG tick();

// For a printer read over IPP: looks at it once now (bounded by the timeout) and keeps what it
// answered; nothing for a simulated printer. False for an unknown printer.
bool lookAtIppPrinter(const std::string& printer);
// Follows a printer read over IPP from this process until stopFollowingIpp (printer-sim follow).
void followIppPrinter(const std::string& printer);
void stopFollowingIpp(const std::string& printer);

// Places the library as "STATHUB.DLL" and the host as "LAMPHOST.EXE" in the machine's system
// folder (either may be empty). False with a reason when a file cannot be copied.
bool installStandIns(const std::string& hubFile, const std::string& hostFile, std::string* error = nullptr);

}  // namespace stathub::sim
