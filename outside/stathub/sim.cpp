// The simulator's operations, each one transaction on the machine's printers.
#include "sim.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include <hub/items.h>
#include <hub/records.h>
#include <inkw/machine.h>

#include "ipp_client.h"
#include "ipp_status.h"
#include "ipp_watch.h"
#include "store.h"

namespace stathub::sim {
namespace {

constexpr ConditionInfo kConditions[] = {
    {"all-members-error", 1, 0, "every member printer of the group is in error"},
    {"no-members", 1, 1, "the group has no member printer"},
    {"failure", 1, 7, "printer failure"},
    {"power-off", 1, 8, "power off or cable not connected"},
    {"not-supported", 1, 9, "connected printer not supported"},
    {"no-info", 1, 10, "printer information cannot be obtained"},
    {"getting-info", 1, 11, "printer information being obtained"},
    {"other-driver", 1, 12, "information cannot be obtained, another driver or port may be printing"},
    {"net-offline", 1, 16, "network printer in offline work"},
    {"net-internal-error", 1, 17, "network internal error (--error N)"},
    {"net-no-info", 1, 18, "network printer information cannot be obtained"},
    {"net-unknown", 1, 19, "network printer state unknown"},
    {"unnamed-state", 1, 13, "a state no status table names"},
    {"net-no-sharing", 1, 20, "network printer information not available, sharing switched off"},
    {"waste-toner-full", 1, 21, "waste toner full"},
    {"no-feeder", 1, 22, "tray or envelope feeder not set"},
    {"no-staples", 1, 23, "no staples"},
    {"option-unit", 1, 24, "option unit not set correctly"},
    {"punch-waste-full", 1, 25, "punch waste full"},
    {"ready", 2, 0, "ready (also shown on its own when nothing else is set)"},
    {"toner-low", 2, 1, "toner low, printing goes on"},
    {"hex-dump", 2, 2, "hexadecimal dump printing"},
    {"printing", 2, 3, "printing (also shown on its own while a document prints)"},
    {"warming-up", 2, 4, "warming up (--seconds N)"},
    {"power-save", 2, 6, "power save"},
    {"drum-end", 2, 7, "drum at end of life, printing goes on"},
    {"test-print", 2, 8, "test printing"},
    {"other-port", 2, 9, "printing from the printer's other port"},
    {"offline", 2, 12, "offline, print-enable switch not pressed"},
    {"no-cartridge", 2, 13, "no EP cartridge"},
    {"cover-open", 2, 15, "cover open (--covers printer,duplex or unknown)"},
    {"paper-jam", 2, 16, "paper jam (--where body,feed,duplex or unknown)"},
    {"toner-out", 2, 17, "toner low, printing stopped"},
    {"wrong-size-page", 2, 18, "page could not be printed at the right paper size (--source S --paper P)"},
    {"maintenance", 2, 19, "periodic maintenance due"},
    {"memory-resolution", 2, 20, "memory short, page printed at lower resolution"},
    {"memory-discarded", 2, 21, "memory short, page data discarded"},
    {"memory-form", 2, 22, "memory short, form data (--form N)"},
    {"no-paper", 2, 23, "no paper (--source S --paper P)"},
    {"stacker-full", 2, 24, "stacker full"},
    {"sorter-paper", 2, 25, "paper left in the sorter"},
    {"other-paper-size", 2, 26, "paper of another size than requested (--source S --paper P)"},
    {"drum-out", 2, 29, "drum at end of life, printing stopped"},
    {"no-cassette", 2, 30, "no paper cassette"},
    {"wrong-cartridge", 2, 31, "wrong EP cartridge"},
    {"paused", 3, 0, "printer paused"},
    {"preparing", 3, 1, "print document being prepared"},
    {"document-paused", 5, 1, "document printing paused"},
    {"deleting", 5, 2, "print documents being deleted"},
    {"spool-save-failed", 5, 8, "saving the spool file for reprint or collation failed"},
};

constexpr const char* kItemNames[] = {
    "Port",
    "PrinterExtStatus",
    "ErrPaperJam",
    "ErrFormRegistError",
    "ErrNoPaper",
    "ErrNSMError",
    "PrinterModel",
    "SpoolerQueue",
    "JobStatus",
    "SendingJobInfo",
    "PrintingJobInfo",
    "PrinterQueue",
    "RunningPSS",
    "PrivateSpoolInfo",
    "CopyDocQueue",
    "WarmupRemains",
    "ErrCoverOpen",
    "PowerSaveEnd",
    "CurrentFeeder",
    "PrinterBinConfig",
    "PrinterOptConfig",
    "PrinterMemory",
    "UserAuthority",
    "PrinterName",
    "CurrentStatus",
    "ServerOS",
    "PrintingStatus",
    "PrinterStatus",
    "RPVariables",
    "RWResult",
    "EmulationInfo",
    "PrinterFontInfo",
    "ReceivePort",
    "PageCount",
    "GrpPrinterName",
    "GrpCurrentStatus",
    "GrpPrinterLocation",
    "GrpPrinterModel",
    "GrpPrinterQueue",
    "GrpSpoolerLog",
    "GrpSupportPaperSize",
};

LONG onPrinter(const std::string& name, const std::function<LONG(World&, Printer&)>& f) {
    return transact([&](World& w) -> LONG {
        Printer* p = w.find(name);
        return p ? f(w, *p) : kErrUnknownPrinter;
    });
}

}  // namespace

std::span<const ConditionInfo> conditions() { return kConditions; }
std::span<const char* const> itemNames() { return kItemNames; }

std::string describeCode(LONG rc) {
    switch (rc) {
        case kOk:
            return "success";
        case kErrBadHandle:
            return "the connection is not open";
        case kErrBadArgument:
            return "the simulator refused the arguments";
        case kErrUnknownPrinter:
            return "no such printer";
        case kErrUnknownItem:
            return "no such item";
        case kErrBufferTooSmall:
            return "the record does not fit";
        case kErrNotWritable:
            return "the item cannot be written";
        case kErrBadRecord:
            return "the record is malformed";
        case kErrNoRequest:
            return "no such request";
        case kErrPending:
            return "the request has not ended yet";
        case kErrMachine:
            return "the machine's printers cannot be read or written";
        case kErrNoDocument:
            return "no such document";
        case kErrNotSupported:
            return "the printer does not support this";
        case kErrPrinterRefused:
            return "the printer refused";
        case kErrNoAnswer:
            return "the printer did not answer";
        case kErrInjected:
            return "an injected fault (code -20)";
        default:
            return "code " + std::to_string(rc);
    }
}

const ConditionInfo* findCondition(const std::string& name) {
    for (const ConditionInfo& c : kConditions)
        if (name == c.name) return &c;
    return nullptr;
}

bool isIppAddress(const std::string& uri) { return ipp::parseUri(uri).valid(); }

LONG addPrinter(const PrinterSpec& s) {
    if (s.name.empty() || s.name.size() >= 260) return kErrBadArgument;
    if (!s.ipp.empty() && (!isIppAddress(s.ipp) || !s.members.empty())) return kErrBadArgument;
    return transact([&](World& w) -> LONG {
        if (w.find(s.name)) return kErrBadArgument;
        Printer p;
        p.name = s.name;
        p.model = s.model;
        p.port = s.port;
        p.computer = s.computer;
        p.location = s.location;
        p.portBits = s.portBits;
        p.extStatus = s.extStatus;
        p.authority = s.authority;
        p.memory = s.memory;
        p.bins = s.bins;
        p.options = s.options;
        p.emulations = s.emulations;
        p.members = s.members;
        p.panel = factoryPanel(s.options, s.emulations);
        if (!s.ipp.empty()) {
            // Reached over the network, two-way, but without the panel settings and their rights.
            p.ipp.uri = s.ipp;
            p.extStatus = (s.extStatus & ~hub::kExtPanelReadable) | hub::kExtTwoWay | hub::kExtNetwork;
            p.authority = s.authority & ~(hub::kAuthReadPanel | hub::kAuthWritePanel);
            p.portBits |= hub::kPortNetworkPicture;
            p.bins.clear();
            p.options.clear();
            p.pssRunning = false;
            markUnobserved(p);
        }
        w.printers.push_back(std::move(p));
        return kOk;
    });
}

LONG removePrinter(const std::string& name) {
    return transact([&](World& w) -> LONG {
        auto it = std::find_if(w.printers.begin(), w.printers.end(),
                               [&](const Printer& p) { return p.name == name; });
        if (it == w.printers.end()) return kErrUnknownPrinter;
        w.printers.erase(it);
        return kOk;
    });
}

std::vector<std::string> printerNames() {
    std::vector<std::string> names;
    transact([&](World& w) {
        for (const Printer& p : w.printers) names.push_back(p.name);
        return kOk;
    });
    return names;
}

LONG setCondition(const std::string& printer, const std::string& condition, const ConditionDetail& d) {
    const ConditionInfo* c = findCondition(condition);
    if (!c) return kErrBadArgument;
    return onPrinter(printer, [&](World&, Printer& p) -> LONG {
        p.conditions[c->word] |= 1u << c->bit;
        std::string n = c->name;
        // Paper out, a page of another size and a page not printed at its size all name their
        // source and paper size in "ErrNoPaper".
        if (n == "no-paper" || n == "other-paper-size" || n == "wrong-size-page") {
            if (d.source) p.noPaperSource = *d.source;
            if (d.paper) p.noPaperSize = *d.paper;
        } else if (n == "paper-jam" && d.jam) {
            p.jam = *d.jam;
        } else if (n == "cover-open" && d.covers) {
            p.cover = *d.covers;
        } else if (n == "memory-form" && d.form) {
            p.form = *d.form;
        } else if (n == "net-internal-error" && d.networkError) {
            p.nsmError = *d.networkError;
        } else if (n == "power-save") {
            p.powerSaveEnd = 0;
        } else if (n == "warming-up") {
            // The warm-up itself carries the bit while it runs.
            p.conditions[2] &= ~(1u << 4);
            p.warming = true;
            p.warmupRemainMs = std::max<DWORD>(1, d.warmupSeconds.value_or(p.delays.warmupSeconds)) * 1000ull;
        }
        return kOk;
    });
}

LONG clearCondition(const std::string& printer, const std::string& condition) {
    const ConditionInfo* c = findCondition(condition);
    if (!c) return kErrBadArgument;
    return onPrinter(printer, [&](World&, Printer& p) -> LONG {
        p.conditions[c->word] &= ~(1u << c->bit);
        std::string n = c->name;
        if (n == "no-paper" || n == "other-paper-size" || n == "wrong-size-page") {
            // The source and size stay while another of the three still names them.
            const bool stillNamed =
                (p.conditions[2] >> 23 & 1) || (p.conditions[2] >> 26 & 1) || (p.conditions[2] >> 18 & 1);
            if (!stillNamed) p.noPaperSource = p.noPaperSize = 0;
        } else if (n == "paper-jam")
            p.jam = 0;
        else if (n == "cover-open")
            p.cover = 0;
        else if (n == "memory-form")
            p.form = -1;
        else if (n == "net-internal-error")
            p.nsmError = 0;
        else if (n == "power-save")
            p.powerSaveEnd = 1;
        else if (n == "warming-up")
            p.warming = false;
        return kOk;
    });
}

LONG printDocument(const std::string& printer, const std::string& name, const std::string& owner, DWORD pages,
                   DWORD* jobId) {
    return onPrinter(printer, [&](World& w, Printer& p) -> LONG {
        Document d;
        d.jobId = w.nextJob++;
        d.name = name;
        d.owner = owner;
        d.pages = std::max<DWORD>(1, pages);
        if (p.spooler.empty()) {
            p.sendRemainMs = std::max<DWORD>(1, p.delays.sendMs);
            p.sendPaused = false;
        }
        p.spooler.push_back(d);
        if (jobId) *jobId = d.jobId;
        return kOk;
    });
}

LONG deleteDocument(const std::string& printer, DWORD jobId) {
    return onPrinter(printer, [&](World& w, Printer& p) -> LONG {
        std::array<BYTE, 4> value = hub::encodeDword(jobId);
        return applyWrite(w, p, hub::kDeleteJobId, value.data(), DWORD(value.size()));
    });
}

LONG renamePrinter(const std::string& printer, const std::string& newName) {
    return onPrinter(printer, [&](World&, Printer& p) -> LONG {
        p.renamed = true;
        p.reportedName = newName;
        return kOk;
    });
}

LONG addSpoolFile(const std::string& printer, const std::string& name, const std::string& owner, LONG pages,
                  bool reprintable, DWORD* fileId) {
    return onPrinter(printer, [&](World& w, Printer& p) -> LONG {
        SpoolFile f;
        f.fileId = w.nextFile++;
        f.name = name;
        f.owner = owner;
        f.pages = pages;
        f.flags = reprintable ? hub::kSpoolReprintable : 0;
        FILETIME ft{};
        GetSystemTimeAsFileTime(&ft);
        f.printedTime = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
        p.spoolFiles.push_back(f);
        if (fileId) *fileId = f.fileId;
        return kOk;
    });
}

LONG setDelays(const std::string& printer, const Delays& delays) {
    return onPrinter(printer, [&](World&, Printer& p) -> LONG {
        p.delays = delays;
        return kOk;
    });
}

LONG setFaults(const std::string& printer, const Faults& faults) {
    return onPrinter(printer, [&](World&, Printer& p) -> LONG {
        p.faults = faults;
        return kOk;
    });
}

LONG setNumber(const std::string& printer, Setting s, DWORD v) {
    return onPrinter(printer, [&](World&, Printer& p) -> LONG {
        switch (s) {
            case Setting::Authority:
                p.authority = v;
                break;
            case Setting::Memory:
                p.memory = v;
                break;
            case Setting::ExtStatus:
                p.extStatus = v;
                break;
            case Setting::PortBits:
                p.portBits = v;
                break;
            case Setting::ReceivePort:
                p.receivePort = v;
                break;
            case Setting::PageCount:
                p.pageCount = v;
                break;
            case Setting::PssRunning:
                p.pssRunning = v != 0;
                break;
            case Setting::Feeder:
                p.feeder = v;
                break;
            case Setting::PrintingBits:
                p.printingBits = v;
                break;
            case Setting::ServerPlatform:
                p.serverPlatform = v;
                break;
            case Setting::ServerMajor:
                p.serverMajor = v;
                break;
        }
        return kOk;
    });
}

LONG modify(const std::string& printer, const std::function<LONG(Printer&)>& change) {
    return onPrinter(printer, [&](World&, Printer& p) { return change(p); });
}

std::optional<std::vector<BYTE>> readItem(const std::string& printer, const std::string& item) {
    std::optional<std::vector<BYTE>> r;
    onPrinter(printer, [&](World& w, Printer& p) -> LONG {
        r = buildItem(w, p, item);
        return kOk;
    });
    return r;
}

std::size_t registrations(const std::string& printer) {
    std::size_t n = 0;
    // Counted as the next change would keep them: of live processes and windows.
    look([&](const World& w) {
        for (const Registration& g : w.registrations)
            n += g.printer == printer && processAlive(g.pid) && (!g.window || IsWindow(g.window));
        return kOk;
    });
    return n;
}

LONG tick() {
    return transact([](World&) { return kOk; });
}

namespace {
std::string ippAddressOf(const std::string& printer) {
    std::string uri;
    onPrinter(printer, [&](World&, Printer& p) -> LONG {
        uri = p.ipp.uri;
        return kOk;
    });
    return uri;
}
}  // namespace

bool lookAtIppPrinter(const std::string& printer) {
    std::string uri;
    if (onPrinter(printer, [&](World&, Printer& p) -> LONG {
            uri = p.ipp.uri;
            return kOk;
        }) != kOk)
        return false;
    if (!uri.empty()) ipp::lookOnce(printer, uri);
    return true;
}

void followIppPrinter(const std::string& printer) {
    if (std::string uri = ippAddressOf(printer); !uri.empty()) ipp::watchAcquire(printer, uri);
}
void stopFollowingIpp(const std::string& printer) {
    if (!ippAddressOf(printer).empty()) ipp::watchRelease(printer);
}

bool installStandIns(const std::string& hubFile, const std::string& hostFile, std::string* error) {
    char dir[MAX_PATH] = {};
    if (!GetSystemDirectoryA(dir, sizeof dir)) {
        if (error) *error = "the machine has no system folder";
        return false;
    }
    namespace fs = std::filesystem;
    fs::path system = inkw::machine::hostPathFromDos(dir);
    std::error_code ec;
    fs::create_directories(system, ec);
    for (auto [from, to] : {std::pair{hubFile, "STATHUB.DLL"}, std::pair{hostFile, "LAMPHOST.EXE"}}) {
        if (from.empty()) continue;
        fs::copy_file(from, system / to, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            if (error) *error = "cannot copy " + from + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace stathub::sim
