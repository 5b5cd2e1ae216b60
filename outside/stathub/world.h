// The simulated printers of a machine: every printer with its conditions, queues, spool files,
// panel record, delays and faults, and the registrations and requests of every process. The world
// is kept in the machine's registry (a header and one value per printer) and changed in one
// transaction at a time, so all processes see one state; time-driven effects are carried by
// remaining times that any process runs down when it touches the world.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace stathub {

struct Document {
    DWORD jobId = 0;
    std::string name, owner;
    DWORD pages = 1;
    DWORD printed = 0;
    bool deleting = false;
    std::string group;     // the group printer that handed the document on, if any
    bool reprint = false;  // printed again from the printer's private spool

    bool operator==(const Document&) const = default;
};

struct SpoolFile {
    DWORD fileId = 0;
    std::string name, owner;
    LONG pages = -1;
    DWORD flags = 0;
    uint64_t printedTime = 0;  // FILETIME as one number

    bool operator==(const SpoolFile&) const = default;
};

struct CopyEntry {
    std::array<BYTE, 64> bytes{};
    uint64_t remainMs = 0;    // until the request ends; 0 once ended
    bool unfollowed = false;  // the requester has closed its progress window

    bool operator==(const CopyEntry&) const = default;
};

struct Bin {
    WORD source = 0, kind = 0, paper = 0;
    BYTE level = 0;

    bool operator==(const Bin&) const = default;
};

struct Option {
    WORD option = 0, value = 0;

    bool operator==(const Option&) const = default;
};

struct LogEntry {
    std::string member, name, owner;
    SYSTEMTIME end{};

    bool operator==(const LogEntry& o) const {
        return member == o.member && name == o.name && owner == o.owner &&
               std::memcmp(&end, &o.end, sizeof end) == 0;
    }
};

struct Delays {
    DWORD sendMs = 1000;     // a document from the spooler to the printer
    DWORD pageMs = 2000;     // one printed page
    DWORD deleteMs = 500;    // a document being deleted
    DWORD reprintMs = 3000;  // a reprint or spool file request
    DWORD answerMs = 200;    // an asynchronous read or write
    DWORD warmupSeconds = 10;

    bool operator==(const Delays&) const = default;
};

struct Faults {
    LONG openFails = 0;                     // OpenManagerExA answers this code
    std::map<std::string, LONG> readFails;  // reads of these items answer these codes
    std::string growItem;                   // this variable item grows after a size query...
    DWORD growTimes = 0;                    // ...this many more times
    bool directRefused = false;             // GetPrinterStatusDirectA answers -36
    LONG writeFails = 0;                    // asynchronous writes end with this result
    bool badGroupRecords = false;           // group lists claim more entries than they hold, and a
                                            // string list's last offset points past its record

    bool operator==(const Faults&) const = default;
};

// A printer on the network that the stand-in reads over IPP instead of simulating it
// (ipp_status.h fills the printer from what the printer said).
struct IppLink {
    std::string uri;
    DWORD printingJob = 0;  // the job the printer is working on ("PrintingJobInfo"), 0 none
    DWORD sendingJob = 0;   // the job the job commands act on ("SendingJobInfo"), 0 none
    DWORD jobStatus = 0;    // its "JobStatus" bits

    bool operator==(const IppLink&) const = default;
};

struct Printer {
    std::string name, model, port, computer, location;
    // "PrinterName" after a rename (which may be empty); without one, the name itself.
    bool renamed = false;
    std::string reportedName;
    DWORD portBits = 0, extStatus = 0, authority = 0, memory = 0, serverPlatform = 2, serverMajor = 4;
    std::array<DWORD, 6> conditions{};
    LONG jam = 0, form = -1, cover = 0;
    WORD noPaperSource = 0, noPaperSize = 0;
    DWORD nsmError = 0, feeder = 1, printingBits = 0;
    bool pssRunning = true;
    std::vector<Bin> bins;
    std::vector<Option> options;
    std::vector<LONG> emulations;
    std::vector<std::string> members;  // a group printer when not empty
    std::vector<Document> spooler, queue;
    bool sendPaused = false;
    uint64_t sendRemainMs = 0, pageRemainMs = 0, deleteRemainMs = 0;
    bool warming = false;
    uint64_t warmupRemainMs = 0;
    DWORD powerSaveEnd = 1;
    std::vector<SpoolFile> spoolFiles;
    std::vector<CopyEntry> copies;
    std::vector<LogEntry> log;
    std::array<BYTE, 160> panel{};
    LONG rwResult = 0;
    DWORD pageCount = 0, receivePort = 1;
    Delays delays;
    Faults faults;
    std::map<std::string, DWORD> grown;  // entries added by the growing fault

    IppLink ipp;

    // Where the printer is kept (the name of its value); 0 until it is first stored.
    DWORD slot = 0;

    bool isGroup() const { return !members.empty(); }
    bool isIpp() const { return !ipp.uri.empty(); }

    // Field by field, the slot included; what tells a changed printer from the one that was read.
    bool operator==(const Printer&) const = default;
};

// A window or an event told when items change.
struct Registration {
    DWORD id = 0;
    std::string printer;
    DWORD pid = 0;
    uint64_t connection = 0;  // the connection that made it, ended with it
    HWND window = nullptr;    // a message registration; else an event one (eventId)
    DWORD eventId = 0;
    bool fired = false;  // an event registration told while its process was away
    std::vector<std::pair<std::string, UINT>> items;
};

// An asynchronous read or write.
struct Request {
    DWORD id = 0;
    std::string printer, item;
    bool write = false;
    std::vector<BYTE> data;
    DWORD pid = 0;
    HWND window = nullptr;
    UINT message = 0;
    DWORD eventId = 0;
    uint64_t remainMs = 0;
    bool done = false;
    bool fired = false;
    LONG result = 0;
};

struct World {
    DWORD nextJob = 1, nextFile = 1, nextRegistration = 1, nextRequest = 1, nextSlot = 1;
    uint64_t clock = 0;  // the time up to which effects have run
    std::vector<Printer> printers;
    std::vector<Registration> registrations;
    std::vector<Request> requests;

    Printer* find(const std::string& name);
    const Printer* find(const std::string& name) const;
};

// The whole world as one value, as it was stored before each printer had a value of its own.
std::vector<BYTE> serialize(const World& world);
// A value that does not parse gives an empty world.
World deserialize(const std::vector<BYTE>& bytes);

// The stored form: a header (counters, clock, the printers' slots in order with the stamp of each
// one's value, registrations and requests) and one value per printer. A stamp is drawn anew each
// time a printer's value is written: a process that kept the bytes of a stamp the header still
// names need not read that value again. Stamp 0 is unknown (a header of the earlier format,
// which had none, reads with 0 for every printer).
struct StoredPrinter {
    DWORD slot = 0;
    uint64_t stamp = 0;
};
// stamps are world.printers' own, in order.
std::vector<BYTE> serializeHeader(const World& world, const std::vector<uint64_t>& stamps);
// A header that does not parse leaves world and slots as they were and answers false; so does a
// printer's value (nothing).
bool deserializeHeader(const std::vector<BYTE>& bytes, World& world, std::vector<StoredPrinter>& slots);
std::vector<BYTE> serializePrinter(const Printer& printer);
std::optional<Printer> deserializePrinter(const std::vector<BYTE>& bytes);

// Something to tell a process after the world was stored.
struct Delivery {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD pid = 0;
    DWORD eventId = 0;  // an event of process pid instead of a message
};

// Runs every effect due up to `now`; what ends is added to `out` (answers to requests).
void advance(World& world, uint64_t now, std::vector<Delivery>& out);
// The time from world.clock to the next effect, when any is pending.
std::optional<uint64_t> nextEffectIn(const World& world);

// The record of an item of a printer, or nothing for a name the hub does not serve.
std::optional<std::vector<BYTE>> buildItem(const World& world, const Printer& printer,
                                           const std::string& item);
// The derived "CurrentStatus" words.
std::array<DWORD, 6> statusWords(const Printer& printer);
// Printing cannot go on.
bool blocked(const Printer& printer);

// Writes: SetJob, DeleteJobId, OppPowerSaveMode, RPVariables, PSSRequest. Answers a hub code.
LONG applyWrite(World& world, Printer& printer, const std::string& item, const BYTE* data, DWORD size);

// The bad-group-records fault: a group list claims more entries than it holds, and a string
// list's last offset points past the end of its record. Other items are left as they are.
void damageGroupRecord(const std::string& item, std::vector<BYTE>& record);

// The entry size of a variable item's list (for the growing fault); 0 for a fixed item.
DWORD entrySizeOf(const std::string& item);

// A panel record as the printer leaves the factory.
std::array<BYTE, 160> factoryPanel(const std::vector<Option>& options, const std::vector<LONG>& emulations);

}  // namespace stathub
