// printer-sim: the simulated printers of the current machine (INKWARDEN_ROOT) from the command
// line: add and remove printers, set conditions, print documents, keep spool files, change delays
// and values, inject faults, show items and follow their changes. Text arguments are UTF-8 and
// are stored in the system code page.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <hub/group_records.h>
#include <hub/records.h>
#include <inkw/cli.h>
#include <inkw/codepage.h>

#include "sim.h"
#include "store.h"

using namespace stathub;
using inkw::cli::Arguments;
using inkw::cli::Failure;
using inkw::cli::Name;
using inkw::cli::quoted;
using inkw::cli::Takes;
using inkw::cli::UsageError;

namespace {

// Paper sources, source kinds and paper sizes by the names the status window gives them.
constexpr Name kSources[] = {{"hopper1", 1}, {"hopper2", 2}, {"hopper3", 3}, {"tray", 2001}};
constexpr Name kKinds[] = {{"standard", 1}, {"hopper250", 2}, {"hopper500", 3}};
constexpr Name kPapers[] = {
    {"A3", 8},     {"A4", 9},        {"A4-landscape", 77},    {"A5", 11},      {"B4", 12}, {"B5", 13},
    {"letter", 1}, {"postcard", 43}, {"double-postcard", 69}, {"envelope", 91}};
constexpr Name kJamPlaces[] = {{"body", 1}, {"feed", 2}, {"duplex", 4}};
constexpr Name kCovers[] = {{"printer", 1}, {"duplex", 2}};
constexpr std::pair<long long, long long> kWord{0, 0xFFFF};
constexpr std::pair<long long, long long> kDword{0, 0xFFFFFFFFll};
constexpr std::pair<long long, long long> kLong{-2147483648ll, 2147483647ll};
constexpr long long kMaxPages = 32767;

std::string u8(const std::string& s) { return inkw::cp932::toUtf8(s); }

std::string usage() {
    std::string out =
        "usage: printer-sim COMMAND ARGUMENTS (on the machine named by INKWARDEN_ROOT)\n"
        "\n"
        "Commands:\n"
        "  add NAME [--model TEXT] [--port PORT] [--computer NAME] [--location TEXT]\n"
        "           [--tray SOURCE:KIND:PAPER[:LEVEL]]... [--option NUMBER[=VALUE]]... [--memory KB]\n"
        "           [--authority BITS] [--ext-status BITS] [--emulation NUMBER]... [--member PRINTER]...\n"
        "           [--ipp URI]\n"
        "        a printer (with --member: a group printer of those members; with --ipp: a real printer\n"
        "        read over IPP at ipp://HOST:PORT/PATH, whose state, trays, supplies and jobs come from it)\n"
        "  remove NAME\n"
        "  list\n"
        "  set NAME CONDITION [--source SOURCE] [--paper PAPER] [--where PLACES] [--covers COVERS]\n"
        "           [--form N] [--error N] [--seconds N]\n"
        "  clear NAME CONDITION\n"
        "  print NAME DOCUMENT [--owner USER] [--pages N]        N from 1 to 32767\n"
        "  delete NAME JOB             delete a document of either queue, as cancelling it does\n"
        "  rename NAME NEW-NAME        the hub reports the printer as NEW-NAME from now on\n"
        "  spool-file NAME DOCUMENT [--owner USER] [--pages N|unknown] [--not-reprintable]\n"
        "  value NAME SETTING N\n"
        "        SETTING: authority, memory, ext-status, port-bits, receive-port, page-count, pss (0 or 1),\n"
        "        feeder, printing-bits, server-platform (1 the 95 family, 2 NT), server-major "
        "(\"ServerOS\")\n"
        "  delay NAME send|page|delete|reprint|answer MS      delay NAME warmup SECONDS\n"
        "  fault NAME open CODE | read ITEM CODE | grow ITEM TIMES | direct | bad-group-records | write CODE "
        "| none\n"
        "        faults change what STATHUB.DLL answers; show and follow read past them\n"
        "  show NAME ITEM [--hex]\n"
        "  follow NAME [ITEM]...       print each change as it happens (all items by default)\n"
        "  install [--hub FILE] [--host FILE]   place STATHUB.DLL and LAMPHOST.EXE in the system folder\n"
        "\n"
        "Paper sources (SOURCE): hopper1 (1), hopper2 (2), hopper3 (3), tray (2001), or a number.\n"
        "Source kinds (KIND): standard (1), hopper250 (2), hopper500 (3), or a number.\n"
        "Paper sizes (PAPER): A3 (8), A4 (9), A4-landscape (77), A5 (11), B4 (12), B5 (13), letter (1),\n"
        "  postcard (43), double-postcard (69), envelope (91), or a number (a DMPAPER code).\n"
        "Jam places (--where): body, feed, duplex, joined with commas, or unknown.\n"
        "Covers (--covers): printer, duplex, joined with commas, or unknown.\n"
        "\n"
        "Items (show, follow, fault read/grow):\n";
    std::string line = " ";
    for (const char* n : sim::itemNames()) {
        if (line.size() + std::strlen(n) + 2 > 100) {
            out += line + "\n";
            line = " ";
        }
        line += std::string(" ") + n;
    }
    out += line + "\n\nConditions:\n";
    char row[200];
    for (const sim::ConditionInfo& c : sim::conditions()) {
        std::snprintf(row, sizeof row, "  %-20s W%u bit %-2u %s\n", c.name, c.word, c.bit, c.meaning);
        out += row;
    }
    out += "\nExit status: 0 on success, 1 on a failure, 2 on a usage error.\n";
    return out;
}

// A failure of the simulator in words; an unknown printer stands alone.
std::string noPrinter(const std::string& name) {
    return "no printer named " + quoted(u8(name)) + " (printer-sim list shows them)";
}

void check(LONG rc, const std::string& what, const std::string& printer) {
    if (rc == kOk) return;
    if (rc == kErrUnknownPrinter) throw Failure{noPrinter(printer)};
    throw Failure{"cannot " + u8(what) + ": " + sim::describeCode(rc)};
}

long long num(const std::string& text, std::pair<long long, long long> range, const char* what) {
    return inkw::cli::number(text, range.first, range.second, what);
}

// "body,feed" and the like to bits; "unknown" is -1, as a printer answers when it cannot tell.
LONG bits(const std::string& text, std::span<const Name> names, const char* what) {
    if (text == "unknown") return -1;
    LONG v = 0;
    std::size_t at = 0;
    while (true) {
        std::size_t end = text.find(',', at);
        std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        try {
            v |= LONG(inkw::cli::nameOrNumber(part, names, what));
        } catch (const UsageError& e) {
            throw UsageError{e.message.substr(0, e.message.size() - 1) + ", or unknown)"};
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return v;
}

void requireItem(const std::string& item) {
    for (const char* n : sim::itemNames())
        if (item == n) return;
    throw UsageError{"unknown item " + quoted(item) + " (one of: " + inkw::cli::joinNames(sim::itemNames()) +
                     ")"};
}

const sim::ConditionInfo& requireCondition(const std::string& name) {
    if (const sim::ConditionInfo* c = sim::findCondition(name)) return *c;
    std::string names;
    for (const sim::ConditionInfo& c : sim::conditions())
        names += (names.empty() ? "" : ", ") + std::string(c.name);
    throw UsageError{"unknown condition " + quoted(name) + " (one of: " + names + ")"};
}

Arguments parse(std::span<char* const> args, std::initializer_list<inkw::cli::Option> options) {
    return inkw::cli::parse(args, options, {inkw::cli::Style::Gnu, inkw::cli::Text::SystemCodePage});
}

// " (A4)" for a number with a name.
std::string nameOf(std::span<const Name> names, long long value) {
    for (const Name& n : names)
        if (n.value == value) return " (" + std::string(n.name) + ")";
    return "";
}

std::string hex(const std::vector<BYTE>& b) {
    std::string out;
    char line[96];
    for (std::size_t i = 0; i < b.size(); i += 16) {
        int n = std::snprintf(line, sizeof line, "  %04zx ", i);
        for (std::size_t k = i; k < i + 16 && k < b.size(); ++k)
            n += std::snprintf(line + n, sizeof line - n, " %02x", b[k]);
        out += line;
        out += '\n';
    }
    return out;
}

// The fields of a record, one per line.
std::string fields(const std::string& item, const std::vector<BYTE>& b) {
    hub::RecordView v(b.data(), b.size());
    std::string out;
    char buf[600];
    auto line = [&](const char* fmt, auto... args) {
        std::snprintf(buf, sizeof buf, fmt, args...);
        out += "  ";
        out += buf;
        out += '\n';
    };
    if (item == "CurrentStatus" || item == "PrinterStatus") {
        for (DWORD w = 0; w < b.size() / 4; ++w)
            line("W%lu = 0x%08lx", (unsigned long)w, (unsigned long)v.u32(4 * w));
        for (const sim::ConditionInfo& c : sim::conditions())
            if (c.word * 4 < b.size() && (v.u32(4 * c.word) >> c.bit) & 1) line("%s", c.name);
    } else if (item == "Port") {
        auto p = hub::decodePort(v);
        if (p)
            line("bits 0x%lx, port \"%s\", computer \"%s\"", (unsigned long)p->connectionBits,
                 u8(p->portName).c_str(), u8(p->computerName).c_str());
    } else if (item == "PrinterModel" || item == "PrinterName") {
        line("\"%s\"", u8(v.text({0, DWORD(b.size())})).c_str());
    } else if (item == "SpoolerQueue" || item == "PrinterQueue") {
        for (const auto& d : hub::decodeDocumentQueue(v).entries)
            line("job %lu \"%s\" by \"%s\"", (unsigned long)d.jobId, u8(d.documentName).c_str(),
                 u8(d.owner).c_str());
    } else if (item == "SendingJobInfo" || item == "PrintingJobInfo") {
        auto d = hub::decodePrintingJobInfo(v);
        auto s = hub::decodeSendingJobInfo(v);
        if (s)
            line("job %lu \"%s\" by \"%s\"", (unsigned long)s->jobId, u8(s->documentName).c_str(),
                 u8(s->owner).c_str());
        if (d) line("pages printed %lu", (unsigned long)d->pagesPrinted);
    } else if (item == "PrivateSpoolInfo") {
        for (const auto& f : hub::decodePrivateSpoolInfo(v).entries)
            line("file %lu \"%s\" by \"%s\", %ld pages, flags 0x%lx", (unsigned long)f.fileId,
                 u8(f.documentName).c_str(), u8(f.owner).c_str(), long(f.pageCount), (unsigned long)f.flags);
    } else if (item == "CopyDocQueue") {
        for (const auto& r : hub::decodeCopyDocQueue(v).entries)
            line("file %lu stamp %lu from \"%s\" request 0x%lx", (unsigned long)r.fileId,
                 (unsigned long)r.stamp, u8(r.computerName).c_str(), (unsigned long)r.request);
    } else if (item == "PrinterBinConfig") {
        for (const auto& e : hub::decodePrinterBinConfig(v).entries)
            line("source %u%s kind %u%s paper %u%s level %u", e.source, nameOf(kSources, e.source).c_str(),
                 e.kind, nameOf(kKinds, e.kind).c_str(), e.paperSize, nameOf(kPapers, e.paperSize).c_str(),
                 e.level);
    } else if (item == "PrinterOptConfig") {
        for (const auto& e : hub::decodePrinterOptConfig(v).entries)
            line("option %u value %u", e.option, e.value);
    } else if (item == "ErrNoPaper") {
        line("source %u%s paper %u%s", v.u16(0), nameOf(kSources, v.u16(0)).c_str(), v.u16(2),
             nameOf(kPapers, v.u16(2)).c_str());
    } else if (item == "ErrPaperJam" || item == "ErrCoverOpen" || item == "ErrFormRegistError") {
        line("%ld%s", long(v.i32(0)), v.i32(0) == -1 ? " (unknown)" : "");
    } else if (item == hub::kGrpPrinterName || item == hub::kGrpPrinterLocation ||
               item == hub::kGrpPrinterModel) {
        for (const auto& s : hub::decodeStringList(v).entries) line("\"%s\"", u8(s).c_str());
    } else if (item == hub::kGrpCurrentStatus) {
        for (const auto& s : hub::decodeGroupCurrentStatus(v).entries)
            line("W1 0x%08lx W2 0x%08lx W3 0x%08lx W5 0x%08lx", (unsigned long)s.words[1],
                 (unsigned long)s.words[2], (unsigned long)s.words[3], (unsigned long)s.words[5]);
    } else if (item == hub::kGrpPrinterQueue) {
        for (const auto& d : hub::decodeGroupPrinterQueue(v).entries)
            line("at \"%s\": \"%s\" by \"%s\"", u8(d.printerName).c_str(), u8(d.documentName).c_str(),
                 u8(d.owner).c_str());
    } else if (item == hub::kGrpSpoolerLog) {
        for (const auto& d : hub::decodeGroupSpoolerLog(v).entries)
            line("at \"%s\": \"%s\" by \"%s\" ended %02u:%02u:%02u", u8(d.printerName).c_str(),
                 u8(d.documentName).c_str(), u8(d.owner).c_str(), d.endTime.wHour, d.endTime.wMinute,
                 d.endTime.wSecond);
    } else if (item == hub::kGrpSupportPaperSize || item == "EmulationInfo") {
        for (DWORD i = 0; i < hub::entriesThatFit(v, 4); ++i) line("%ld", long(v.i32(4 + 4 * i)));
    } else if (b.size() == 4) {
        line("%lu (0x%lx)", (unsigned long)v.u32(0), (unsigned long)v.u32(0));
    } else if (item == "ServerOS") {
        line("platform %lu version %lu", (unsigned long)v.u32(0), (unsigned long)v.u32(4));
    }
    return out;
}

int cmdAdd(std::span<char* const> args) {
    Arguments a = parse(args, {{"model", Takes::Value},
                               {"port", Takes::Value},
                               {"computer", Takes::Value},
                               {"location", Takes::Value},
                               {"tray", Takes::Value},
                               {"option", Takes::Value},
                               {"memory", Takes::Value},
                               {"authority", Takes::Value},
                               {"ext-status", Takes::Value},
                               {"emulation", Takes::Value},
                               {"member", Takes::Value},
                               {"ipp", Takes::Value}});
    a.atMostWords(1);
    sim::PrinterSpec s;
    s.name = a.word(0, "NAME");
    if (s.name.size() >= 260) throw UsageError{"a printer name has at most 259 bytes"};
    s.model = a.get("model", s.model);
    s.port = a.get("port", s.port);
    s.computer = a.get("computer");
    s.location = a.get("location");
    if (a.has("memory")) s.memory = DWORD(num(a.get("memory"), kDword, "--memory"));
    if (a.has("authority")) s.authority = DWORD(num(a.get("authority"), kDword, "--authority"));
    if (a.has("ext-status")) s.extStatus = DWORD(num(a.get("ext-status"), kDword, "--ext-status"));
    if (a.has("tray")) {
        s.bins.clear();
        for (const std::string& t : a.all("tray")) {
            std::vector<std::string> parts;
            std::size_t at = 0;
            while (true) {
                std::size_t end = t.find(':', at);
                parts.push_back(t.substr(at, end == std::string::npos ? std::string::npos : end - at));
                if (end == std::string::npos) break;
                at = end + 1;
            }
            if (parts.size() < 3 || parts.size() > 4)
                throw UsageError{"--tray is SOURCE:KIND:PAPER[:LEVEL], not " + quoted(u8(t))};
            s.bins.push_back({WORD(inkw::cli::nameOrNumber(parts[0], kSources, "paper source", kWord)),
                              WORD(inkw::cli::nameOrNumber(parts[1], kKinds, "source kind", kWord)),
                              WORD(inkw::cli::nameOrNumber(parts[2], kPapers, "paper size", kWord)),
                              BYTE(parts.size() == 4 ? num(parts[3], {0, 255}, "the paper level") : 100)});
        }
    }
    for (const std::string& o : a.all("option")) {
        std::size_t eq = o.find('=');
        s.options.push_back(
            {WORD(num(o.substr(0, eq), kWord, "--option")),
             WORD(eq == std::string::npos ? 1 : num(o.substr(eq + 1), kWord, "the option's value"))});
    }
    if (a.has("emulation")) {
        s.emulations.clear();
        for (const std::string& e : a.all("emulation"))
            s.emulations.push_back(LONG(num(e, kLong, "--emulation")));
    }
    s.members = a.all("member");
    if (a.has("ipp")) {
        s.ipp = a.get("ipp");
        if (!sim::isIppAddress(s.ipp))
            throw UsageError{"--ipp takes ipp://HOST:PORT/PATH or ipps://..., not " + quoted(u8(s.ipp))};
        if (!s.members.empty()) throw UsageError{"a group printer (--member) cannot be read over IPP"};
        if (!a.has("port")) s.port = s.ipp.substr(0, 127);  // the port name the window shows
        for (const char* o : {"tray", "option", "memory"})
            if (a.has(o))
                throw UsageError{std::string("--") + o +
                                 " is what the printer itself tells over IPP; leave it out"};
    }
    for (const std::string& n : sim::printerNames())
        if (n == s.name) throw Failure{"a printer named " + quoted(u8(s.name)) + " exists already"};
    for (const std::string& m : s.members)
        if (!sim::readItem(m, "PrinterName")) throw Failure{noPrinter(m)};
    check(sim::addPrinter(s), "add the printer " + quoted(s.name), s.name);
    return 0;
}

int cmdSet(std::span<char* const> args, bool set) {
    Arguments a = set ? parse(args, {{"source", Takes::Value},
                                     {"paper", Takes::Value},
                                     {"where", Takes::Value},
                                     {"covers", Takes::Value},
                                     {"form", Takes::Value},
                                     {"error", Takes::Value},
                                     {"seconds", Takes::Value}})
                      : parse(args, {});
    a.atMostWords(2);
    const std::string& printer = a.word(0, "NAME");
    const sim::ConditionInfo& c = requireCondition(a.word(1, "CONDITION"));
    const std::string condition = c.name;
    if (!set) {
        check(sim::clearCondition(printer, condition), "clear " + condition, printer);
        return 0;
    }
    // Each detail belongs to the conditions that carry it.
    auto detailOf = [&](const char* option, std::initializer_list<const char*> owners) {
        if (!a.has(option)) return false;
        for (const char* o : owners)
            if (condition == o) return true;
        std::string list;
        for (const char* o : owners) list += (list.empty() ? "" : ", ") + std::string(o);
        throw UsageError{"--" + std::string(option) + " goes with " + list + ", not " + condition};
    };
    sim::ConditionDetail d;
    if (detailOf("source", {"no-paper", "other-paper-size", "wrong-size-page"}))
        d.source = WORD(inkw::cli::nameOrNumber(a.get("source"), kSources, "paper source", kWord));
    if (detailOf("paper", {"no-paper", "other-paper-size", "wrong-size-page"}))
        d.paper = WORD(inkw::cli::nameOrNumber(a.get("paper"), kPapers, "paper size", kWord));
    if (detailOf("where", {"paper-jam"})) d.jam = bits(a.get("where"), kJamPlaces, "jam place");
    if (detailOf("covers", {"cover-open"})) d.covers = bits(a.get("covers"), kCovers, "cover");
    if (detailOf("form", {"memory-form"})) d.form = LONG(num(a.get("form"), kLong, "--form"));
    if (detailOf("error", {"net-internal-error"}))
        d.networkError = DWORD(num(a.get("error"), kDword, "--error"));
    if (detailOf("seconds", {"warming-up"}))
        d.warmupSeconds = DWORD(num(a.get("seconds"), {1, 86400}, "--seconds"));
    check(sim::setCondition(printer, condition, d), "set " + condition, printer);
    return 0;
}

int cmdPrint(std::span<char* const> args, bool spoolFile) {
    Arguments a =
        spoolFile
            ? parse(args,
                    {{"owner", Takes::Value}, {"pages", Takes::Value}, {"not-reprintable", Takes::Nothing}})
            : parse(args, {{"owner", Takes::Value}, {"pages", Takes::Value}});
    a.atMostWords(2);
    const std::string& printer = a.word(0, "NAME");
    const std::string& document = a.word(1, "DOCUMENT");
    std::string pages = a.get("pages", "1");
    if (!spoolFile) {
        check(sim::printDocument(printer, document, a.get("owner", "user"),
                                 DWORD(num(pages, {1, kMaxPages}, "--pages"))),
              "print " + quoted(document), printer);
        return 0;
    }
    LONG count = pages == "unknown" ? -1 : LONG(num(pages, {1, kMaxPages}, "--pages"));
    check(sim::addSpoolFile(printer, document, a.get("owner", "user"), count, !a.has("not-reprintable")),
          "add the spool file " + quoted(document), printer);
    return 0;
}

int cmdValue(std::span<char* const> args) {
    struct Entry {
        sim::Setting setting;
        std::pair<long long, long long> range;
    };
    static const std::map<std::string, Entry> names = {
        {"authority", {sim::Setting::Authority, kDword}},
        {"memory", {sim::Setting::Memory, kDword}},
        {"ext-status", {sim::Setting::ExtStatus, kDword}},
        {"port-bits", {sim::Setting::PortBits, kDword}},
        {"receive-port", {sim::Setting::ReceivePort, kDword}},
        {"page-count", {sim::Setting::PageCount, kDword}},
        {"pss", {sim::Setting::PssRunning, {0, 1}}},
        {"feeder", {sim::Setting::Feeder, kDword}},
        {"printing-bits", {sim::Setting::PrintingBits, kDword}},
        {"server-platform", {sim::Setting::ServerPlatform, {1, 2}}},
        {"server-major", {sim::Setting::ServerMajor, {0, 255}}}};
    Arguments a = parse(args, {});
    a.atMostWords(3);
    const std::string& printer = a.word(0, "NAME");
    const std::string& setting = a.word(1, "SETTING");
    auto it = names.find(setting);
    if (it == names.end()) {
        std::string list;
        for (const auto& [n, e] : names) list += (list.empty() ? "" : ", ") + n;
        throw UsageError{"unknown setting " + quoted(setting) + " (one of: " + list + ")"};
    }
    DWORD v = DWORD(num(a.word(2, "N"), it->second.range, setting.c_str()));
    check(sim::setNumber(printer, it->second.setting, v), "set " + setting, printer);
    return 0;
}

int cmdDelay(std::span<char* const> args) {
    Arguments a = parse(args, {});
    a.atMostWords(3);
    const std::string& printer = a.word(0, "NAME");
    const std::string& kind = a.word(1, "KIND");
    static const char* const kKinds[] = {"send", "page", "delete", "reprint", "answer", "warmup"};
    bool known = false;
    for (const char* k : kKinds) known = known || kind == k;
    if (!known)
        throw UsageError{"unknown delay " + quoted(kind) + " (one of: " + inkw::cli::joinNames(kKinds) + ")"};
    DWORD v = kind == "warmup" ? DWORD(num(a.word(2, "SECONDS"), {0, 86400}, "SECONDS"))
                               : DWORD(num(a.word(2, "MS"), {0, 86400000}, "MS"));
    check(sim::modify(printer,
                      [&](Printer& p) -> LONG {
                          if (kind == "send")
                              p.delays.sendMs = v;
                          else if (kind == "page")
                              p.delays.pageMs = v;
                          else if (kind == "delete")
                              p.delays.deleteMs = v;
                          else if (kind == "reprint")
                              p.delays.reprintMs = v;
                          else if (kind == "answer")
                              p.delays.answerMs = v;
                          else
                              p.delays.warmupSeconds = v;
                          return kOk;
                      }),
          "set the delay " + kind, printer);
    return 0;
}

int cmdFault(std::span<char* const> args) {
    Arguments a = parse(args, {});
    const std::string& printer = a.word(0, "NAME");
    const std::string& kind = a.word(1, "KIND");
    Faults wanted;
    bool clear = false;
    if (kind == "open") {
        a.atMostWords(3);
        wanted.openFails = LONG(num(a.word(2, "CODE"), kLong, "CODE"));
    } else if (kind == "read") {
        a.atMostWords(4);
        requireItem(a.word(2, "ITEM"));
        wanted.readFails[a.word(2, "ITEM")] = LONG(num(a.word(3, "CODE"), kLong, "CODE"));
    } else if (kind == "grow") {
        a.atMostWords(4);
        requireItem(a.word(2, "ITEM"));
        if (entrySizeOf(a.word(2, "ITEM")) == 0)
            throw UsageError{quoted(a.word(2, "ITEM")) + " is not a list item, so it cannot grow"};
        wanted.growItem = a.word(2, "ITEM");
        wanted.growTimes = DWORD(num(a.word(3, "TIMES"), {0, 1000}, "TIMES"));
    } else if (kind == "direct") {
        a.atMostWords(2);
        wanted.directRefused = true;
    } else if (kind == "bad-group-records") {
        a.atMostWords(2);
        wanted.badGroupRecords = true;
    } else if (kind == "write") {
        a.atMostWords(3);
        wanted.writeFails = LONG(num(a.word(2, "CODE"), kLong, "CODE"));
    } else if (kind == "none") {
        a.atMostWords(2);
        clear = true;
    } else {
        throw UsageError{"unknown fault " + quoted(kind) +
                         " (one of: open, read, grow, direct, bad-group-records, write, none)"};
    }
    check(sim::modify(printer,
                      [&](Printer& p) -> LONG {
                          if (clear)
                              p.faults = Faults{};
                          else if (kind == "open")
                              p.faults.openFails = wanted.openFails;
                          else if (kind == "read")
                              p.faults.readFails.insert_or_assign(wanted.readFails.begin()->first,
                                                                  wanted.readFails.begin()->second);
                          else if (kind == "grow") {
                              p.faults.growItem = wanted.growItem;
                              p.faults.growTimes = wanted.growTimes;
                          } else if (kind == "direct")
                              p.faults.directRefused = true;
                          else if (kind == "bad-group-records")
                              p.faults.badGroupRecords = true;
                          else
                              p.faults.writeFails = wanted.writeFails;
                          return kOk;
                      }),
          "set the fault " + kind, printer);
    return 0;
}

int cmdShow(std::span<char* const> args) {
    Arguments a = parse(args, {{"hex", Takes::Nothing}});
    a.atMostWords(2);
    const std::string& printer = a.word(0, "NAME");
    const std::string& item = a.word(1, "ITEM");
    requireItem(item);
    // show reads the simulated printer itself; injected faults act on STATHUB.DLL's answers only.
    Faults faults;
    check(sim::modify(printer,
                      [&](Printer& p) -> LONG {
                          faults = p.faults;
                          return kOk;
                      }),
          "read " + item, printer);
    sim::lookAtIppPrinter(printer);  // a printer read over IPP is asked now
    auto r = sim::readItem(printer, item);
    if (!r) throw Failure{"printer " + quoted(u8(printer)) + " serves no item " + item};
    std::string shown = fields(item, *r);
    std::printf("%s (%zu bytes)\n%s", item.c_str(), r->size(), shown.c_str());
    if (a.has("hex") || shown.empty()) std::printf("%s", hex(*r).c_str());
    if (faults.openFails)
        std::printf(
            "note: STATHUB.DLL refuses to open this printer (injected code %ld); shown past the fault\n",
            long(faults.openFails));
    if (auto f = faults.readFails.find(item); f != faults.readFails.end())
        std::printf(
            "note: STATHUB.DLL answers reads of %s with the injected code %ld; shown past the fault\n",
            item.c_str(), long(f->second));
    if (faults.growItem == item && faults.growTimes)
        std::printf("note: STATHUB.DLL lets %s grow %lu more times after a size query; shown as it is now\n",
                    item.c_str(), static_cast<unsigned long>(faults.growTimes));
    return 0;
}

// Follows items through a registration of a window of this process, as a status window would.
std::vector<std::string> g_followed;
std::string g_followedPrinter;

LRESULT CALLBACK followProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m >= WM_USER && m < WM_USER + g_followed.size()) {
        const std::string& item = g_followed[m - WM_USER];
        auto r = sim::readItem(g_followedPrinter, item);
        SYSTEMTIME t;
        GetLocalTime(&t);
        std::printf("%02u:%02u:%02u.%03u %s changed\n%s", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds,
                    item.c_str(), r ? fields(item, *r).c_str() : "");
        std::fflush(stdout);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

int cmdFollow(std::span<char* const> args) {
    Arguments a = parse(args, {});
    g_followedPrinter = a.word(0, "NAME");
    for (std::size_t i = 1; i < a.words().size(); ++i) {
        requireItem(a.words()[i]);
        g_followed.push_back(a.words()[i]);
    }
    if (g_followed.empty())
        for (const char* n : sim::itemNames()) g_followed.push_back(n);
    WNDCLASSA wc{};
    wc.lpfnWndProc = followProc;
    wc.lpszClassName = "PrinterSimFollow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "printer-sim follow", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!window)
        throw Failure{"cannot make the window that follows: " + inkw::cli::systemMessage(GetLastError())};
    LONG rc = transact([&](World& w) -> LONG {
        Printer* p = w.find(g_followedPrinter);
        if (!p) return kErrUnknownPrinter;
        Registration g;
        g.id = w.nextRegistration++;
        g.printer = g_followedPrinter;
        g.pid = GetCurrentProcessId();
        g.window = window;
        for (std::size_t i = 0; i < g_followed.size(); ++i) {
            if (!buildItem(w, *p, g_followed[i])) return kErrUnknownItem;
            g.items.emplace_back(g_followed[i], UINT(WM_USER + i));
        }
        w.registrations.push_back(std::move(g));
        return kOk;
    });
    check(rc, "follow " + quoted(g_followedPrinter), g_followedPrinter);
    std::printf(
        "following %s (the records as the printer has them, past any injected fault); interrupt to end\n",
        u8(g_followedPrinter).c_str());
    std::fflush(stdout);
    tickerAcquire();
    sim::followIppPrinter(g_followedPrinter);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    sim::stopFollowingIpp(g_followedPrinter);
    tickerRelease();
    return 0;
}

int run(std::span<char* const> args) {
    if (args.empty()) throw UsageError{"missing COMMAND"};
    std::string command = args[0];
    std::span<char* const> rest = args.subspan(1);
    if (command == "help") {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    static const char* const kCommands[] = {"add",   "remove", "list",   "set",        "clear",
                                            "print", "delete", "rename", "spool-file", "value",
                                            "delay", "fault",  "show",   "follow",     "install"};
    bool known = false;
    for (const char* c : kCommands) known = known || command == c;
    if (!known)
        throw UsageError{"unknown command " + quoted(command) +
                         " (one of: " + inkw::cli::joinNames(kCommands) + ")"};
    // Nothing touches the machine before its folder is known to serve.
    auto machine = [] { inkw::cli::requireMachine(inkw::cli::MachineUse::Existing); };
    if (command == "add") return machine(), cmdAdd(rest);
    if (command == "remove") {
        Arguments a = parse(rest, {});
        a.atMostWords(1);
        const std::string& name = a.word(0, "NAME");
        machine();
        check(sim::removePrinter(name), "remove " + quoted(name), name);
        return 0;
    }
    if (command == "list") {
        parse(rest, {}).atMostWords(0);
        machine();
        for (const std::string& n : sim::printerNames()) std::printf("%s\n", u8(n).c_str());
        return 0;
    }
    if (command == "set" || command == "clear") return machine(), cmdSet(rest, command == "set");
    if (command == "print" || command == "spool-file")
        return machine(), cmdPrint(rest, command == "spool-file");
    if (command == "delete" || command == "rename") {
        Arguments a = parse(rest, {});
        a.atMostWords(2);
        const std::string& name = a.word(0, "NAME");
        if (command == "delete") {
            DWORD job = DWORD(num(a.word(1, "JOB"), kDword, "JOB"));
            machine();
            check(sim::deleteDocument(name, job), "delete job " + std::to_string(job), name);
        } else {
            const std::string& newName = a.word(1, "NEW-NAME");
            machine();
            check(sim::renamePrinter(name, newName), "rename to " + quoted(newName), name);
        }
        return 0;
    }
    if (command == "value") return machine(), cmdValue(rest);
    if (command == "delay") return machine(), cmdDelay(rest);
    if (command == "fault") return machine(), cmdFault(rest);
    if (command == "show") return machine(), cmdShow(rest);
    if (command == "follow") return machine(), cmdFollow(rest);
    Arguments a = parse(rest, {{"hub", Takes::Value}, {"host", Takes::Value}});
    a.atMostWords(0);
    machine();
    std::string error;
    if (!sim::installStandIns(a.get("hub"), a.get("host"), &error)) throw Failure{error};
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return inkw::cli::run({"printer-sim", usage()}, argc, argv,
                          [](std::span<char* const> args) { return run(args); });
}
