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
#include <inkw/codepage.h>

#include "sim.h"
#include "store.h"

using namespace stathub;

namespace {

struct UsageError {
    std::string message;
};

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: printer-sim COMMAND ARGUMENTS (on the machine named by INKWARDEN_ROOT)\n"
                 "\n"
                 "  add NAME [--model TEXT] [--port PORT] [--computer NAME] [--location TEXT]\n"
                 "           [--tray SOURCE:KIND:PAPER[:LEVEL]]... [--option NUMBER[=VALUE]]... [--memory KB]\n"
                 "           [--authority BITS] [--ext-status BITS] [--emulation NUMBER]... [--member PRINTER]...\n"
                 "        a printer (with --member: a group printer of those members)\n"
                 "  remove NAME\n"
                 "  list\n"
                 "  set NAME CONDITION [--source N] [--paper N] [--where body,feed,duplex]\n"
                 "           [--covers printer,duplex] [--form N] [--error N] [--seconds N]\n"
                 "  clear NAME CONDITION\n"
                 "  print NAME DOCUMENT [--owner USER] [--pages N]\n"
                 "  spool-file NAME DOCUMENT [--owner USER] [--pages N] [--not-reprintable]\n"
                 "  value NAME authority|memory|ext-status|port-bits|receive-port|page-count|pss|feeder|printing-bits N\n"
                 "  delay NAME send|page|delete|reprint|answer MS      delay NAME warmup SECONDS\n"
                 "  fault NAME open CODE | read ITEM CODE | grow ITEM TIMES | direct | write CODE | none\n"
                 "  show NAME ITEM [--hex]\n"
                 "  follow NAME [ITEM]...       print each change as it happens (all items by default)\n"
                 "  install [--hub FILE] [--host FILE]   place STATHUB.DLL and LAMPHOST.EXE in the system folder\n"
                 "\n"
                 "Conditions:\n");
    for (const sim::ConditionInfo& c : sim::conditions())
        std::fprintf(out, "  %-20s W%u bit %-2u %s\n", c.name, c.word, c.bit, c.meaning);
    std::fprintf(out, "\nExit status: 0 on success, 1 on failure or a usage error (with a message).\n");
}

// Positional arguments, then --options; every option may repeat.
struct Args {
    std::vector<std::string> words;
    std::map<std::string, std::vector<std::string>> options;
    bool has(const std::string& o) const { return options.count(o) != 0; }
    std::string get(const std::string& o, const std::string& fallback = {}) const {
        auto it = options.find(o);
        return it == options.end() ? fallback : it->second.back();
    }
    std::vector<std::string> all(const std::string& o) const {
        auto it = options.find(o);
        return it == options.end() ? std::vector<std::string>{} : it->second;
    }
    const std::string& word(std::size_t i, const char* what) const {
        if (i >= words.size()) throw UsageError{std::string("missing ") + what};
        return words[i];
    }
};

const char* const kFlags[] = {"hex", "not-reprintable", "help"};

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            std::string o = arg.substr(2);
            bool flag = false;
            for (const char* f : kFlags) flag = flag || o == f;
            if (flag) {
                a.options[o].push_back("1");
            } else {
                if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
                a.options[o].push_back(inkw::cp932::fromUtf8(argv[++i]));
            }
            continue;
        }
        a.words.push_back(inkw::cp932::fromUtf8(arg));
    }
    return a;
}

long number(const std::string& text, const char* what) {
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end || v < -2147483648LL || v > 0xFFFFFFFFLL) throw UsageError{std::string("not a number: ") + what};
    return long(v);
}

// "body,feed" and the like to bits.
LONG bits(const std::string& text, const std::map<std::string, LONG>& names, const char* what) {
    LONG v = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        auto it = names.find(part);
        if (it == names.end()) throw UsageError{std::string("unknown ") + what + " " + part};
        v |= it->second;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return v;
}

int check(LONG rc, const std::string& what) {
    if (rc == kOk) return 0;
    std::fprintf(stderr, "printer-sim: %s failed (code %ld)\n", inkw::cp932::toUtf8(what).c_str(), long(rc));
    return 1;
}

std::string hex(const std::vector<BYTE>& b) {
    std::string out;
    char line[96];
    for (std::size_t i = 0; i < b.size(); i += 16) {
        int n = std::snprintf(line, sizeof line, "  %04zx ", i);
        for (std::size_t k = i; k < i + 16 && k < b.size(); ++k) n += std::snprintf(line + n, sizeof line - n, " %02x", b[k]);
        out += line;
        out += '\n';
    }
    return out;
}

std::string u8(const std::string& s) { return inkw::cp932::toUtf8(s); }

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
        for (DWORD w = 0; w < b.size() / 4; ++w) line("W%lu = 0x%08lx", (unsigned long)w, (unsigned long)v.u32(4 * w));
        for (const sim::ConditionInfo& c : sim::conditions())
            if (c.word * 4 < b.size() && (v.u32(4 * c.word) >> c.bit) & 1) line("%s", c.name);
    } else if (item == "Port") {
        auto p = hub::decodePort(v);
        if (p) line("bits 0x%lx, port \"%s\", computer \"%s\"", (unsigned long)p->connectionBits, u8(p->portName).c_str(),
                    u8(p->computerName).c_str());
    } else if (item == "PrinterModel" || item == "PrinterName") {
        line("\"%s\"", u8(v.text({0, DWORD(b.size())})).c_str());
    } else if (item == "SpoolerQueue" || item == "PrinterQueue") {
        for (const auto& d : hub::decodeDocumentQueue(v).entries)
            line("job %lu \"%s\" by \"%s\"", (unsigned long)d.jobId, u8(d.documentName).c_str(), u8(d.owner).c_str());
    } else if (item == "SendingJobInfo" || item == "PrintingJobInfo") {
        auto d = hub::decodePrintingJobInfo(v);
        auto s = hub::decodeSendingJobInfo(v);
        if (s) line("job %lu \"%s\" by \"%s\"", (unsigned long)s->jobId, u8(s->documentName).c_str(), u8(s->owner).c_str());
        if (d) line("pages printed %lu", (unsigned long)d->pagesPrinted);
    } else if (item == "PrivateSpoolInfo") {
        for (const auto& f : hub::decodePrivateSpoolInfo(v).entries)
            line("file %lu \"%s\" by \"%s\", %ld pages, flags 0x%lx", (unsigned long)f.fileId, u8(f.documentName).c_str(),
                 u8(f.owner).c_str(), long(f.pageCount), (unsigned long)f.flags);
    } else if (item == "CopyDocQueue") {
        for (const auto& r : hub::decodeCopyDocQueue(v).entries)
            line("file %lu stamp %lu from \"%s\" request 0x%lx", (unsigned long)r.fileId, (unsigned long)r.stamp,
                 u8(r.computerName).c_str(), (unsigned long)r.request);
    } else if (item == "PrinterBinConfig") {
        for (const auto& e : hub::decodePrinterBinConfig(v).entries)
            line("source %u kind %u paper %u level %u", e.source, e.kind, e.paperSize, e.level);
    } else if (item == "PrinterOptConfig") {
        for (const auto& e : hub::decodePrinterOptConfig(v).entries) line("option %u value %u", e.option, e.value);
    } else if (item == "ErrNoPaper") {
        line("source %u paper %u", v.u16(0), v.u16(2));
    } else if (item == hub::kGrpPrinterName || item == hub::kGrpPrinterLocation || item == hub::kGrpPrinterModel) {
        for (const auto& s : hub::decodeStringList(v).entries) line("\"%s\"", u8(s).c_str());
    } else if (item == hub::kGrpCurrentStatus) {
        for (const auto& s : hub::decodeGroupCurrentStatus(v).entries)
            line("W1 0x%08lx W2 0x%08lx W3 0x%08lx W5 0x%08lx", (unsigned long)s.words[1], (unsigned long)s.words[2],
                 (unsigned long)s.words[3], (unsigned long)s.words[5]);
    } else if (item == hub::kGrpPrinterQueue) {
        for (const auto& d : hub::decodeGroupPrinterQueue(v).entries)
            line("at \"%s\": \"%s\" by \"%s\"", u8(d.printerName).c_str(), u8(d.documentName).c_str(), u8(d.owner).c_str());
    } else if (item == hub::kGrpSpoolerLog) {
        for (const auto& d : hub::decodeGroupSpoolerLog(v).entries)
            line("at \"%s\": \"%s\" by \"%s\" ended %02u:%02u:%02u", u8(d.printerName).c_str(), u8(d.documentName).c_str(),
                 u8(d.owner).c_str(), d.endTime.wHour, d.endTime.wMinute, d.endTime.wSecond);
    } else if (item == hub::kGrpSupportPaperSize || item == "EmulationInfo") {
        for (DWORD i = 0; i < hub::entriesThatFit(v, 4); ++i) line("%ld", long(v.i32(4 + 4 * i)));
    } else if (b.size() == 4) {
        line("%lu (0x%lx)", (unsigned long)v.u32(0), (unsigned long)v.u32(0));
    } else if (item == "ServerOS") {
        line("platform %lu version %lu", (unsigned long)v.u32(0), (unsigned long)v.u32(4));
    }
    return out;
}

int cmdAdd(const Args& a) {
    sim::PrinterSpec s;
    s.name = a.word(1, "NAME");
    s.model = a.get("model", s.model);
    s.port = a.get("port", s.port);
    s.computer = a.get("computer");
    s.location = a.get("location");
    if (a.has("memory")) s.memory = DWORD(number(a.get("memory"), "--memory"));
    if (a.has("authority")) s.authority = DWORD(number(a.get("authority"), "--authority"));
    if (a.has("ext-status")) s.extStatus = DWORD(number(a.get("ext-status"), "--ext-status"));
    if (a.has("tray")) {
        s.bins.clear();
        for (const std::string& t : a.all("tray")) {
            std::vector<long> parts;
            std::size_t at = 0;
            while (true) {
                std::size_t end = t.find(':', at);
                parts.push_back(number(t.substr(at, end == std::string::npos ? std::string::npos : end - at), "--tray"));
                if (end == std::string::npos) break;
                at = end + 1;
            }
            if (parts.size() < 3 || parts.size() > 4) throw UsageError{"--tray SOURCE:KIND:PAPER[:LEVEL]"};
            s.bins.push_back({WORD(parts[0]), WORD(parts[1]), WORD(parts[2]), BYTE(parts.size() == 4 ? parts[3] : 100)});
        }
    }
    for (const std::string& o : a.all("option")) {
        std::size_t eq = o.find('=');
        s.options.push_back({WORD(number(o.substr(0, eq), "--option")),
                             WORD(eq == std::string::npos ? 1 : number(o.substr(eq + 1), "--option"))});
    }
    if (a.has("emulation")) {
        s.emulations.clear();
        for (const std::string& e : a.all("emulation")) s.emulations.push_back(LONG(number(e, "--emulation")));
    }
    s.members = a.all("member");
    return check(sim::addPrinter(s), "adding " + s.name);
}

int cmdSet(const Args& a, bool set) {
    const std::string& printer = a.word(1, "NAME");
    const std::string& condition = a.word(2, "CONDITION");
    if (!sim::findCondition(condition)) throw UsageError{"unknown condition " + condition + " (see --help)"};
    if (!set) return check(sim::clearCondition(printer, condition), "clearing " + condition);
    sim::ConditionDetail d;
    if (a.has("source")) d.source = WORD(number(a.get("source"), "--source"));
    if (a.has("paper")) d.paper = WORD(number(a.get("paper"), "--paper"));
    if (a.has("where")) d.jam = bits(a.get("where"), {{"body", 1}, {"feed", 2}, {"duplex", 4}}, "jam location");
    if (a.has("covers")) d.covers = bits(a.get("covers"), {{"printer", 1}, {"duplex", 2}}, "cover");
    if (a.has("form")) d.form = LONG(number(a.get("form"), "--form"));
    if (a.has("error")) d.networkError = DWORD(number(a.get("error"), "--error"));
    if (a.has("seconds")) d.warmupSeconds = DWORD(number(a.get("seconds"), "--seconds"));
    return check(sim::setCondition(printer, condition, d), "setting " + condition);
}

int cmdValue(const Args& a) {
    static const std::map<std::string, sim::Setting> names = {
        {"authority", sim::Setting::Authority},     {"memory", sim::Setting::Memory},
        {"ext-status", sim::Setting::ExtStatus},    {"port-bits", sim::Setting::PortBits},
        {"receive-port", sim::Setting::ReceivePort}, {"page-count", sim::Setting::PageCount},
        {"pss", sim::Setting::PssRunning},          {"feeder", sim::Setting::Feeder},
        {"printing-bits", sim::Setting::PrintingBits}};
    auto it = names.find(a.word(2, "SETTING"));
    if (it == names.end()) throw UsageError{"unknown setting " + a.word(2, "SETTING")};
    return check(sim::setNumber(a.word(1, "NAME"), it->second, DWORD(number(a.word(3, "N"), "N"))), "setting a value");
}

int cmdDelay(const Args& a) {
    const std::string& printer = a.word(1, "NAME");
    std::string kind = a.word(2, "KIND");
    DWORD v = DWORD(number(a.word(3, "MS"), "MS"));
    return check(sim::modify(printer, [&](Printer& p) -> LONG {
        if (kind == "send") p.delays.sendMs = v;
        else if (kind == "page") p.delays.pageMs = v;
        else if (kind == "delete") p.delays.deleteMs = v;
        else if (kind == "reprint") p.delays.reprintMs = v;
        else if (kind == "answer") p.delays.answerMs = v;
        else if (kind == "warmup") p.delays.warmupSeconds = v;
        else return kErrBadArgument;
        return kOk;
    }), "setting the delay " + kind);
}

int cmdFault(const Args& a) {
    const std::string& printer = a.word(1, "NAME");
    std::string kind = a.word(2, "KIND");
    return check(sim::modify(printer, [&](Printer& p) -> LONG {
        if (kind == "open") p.faults.openFails = LONG(number(a.word(3, "CODE"), "CODE"));
        else if (kind == "read") p.faults.readFails[a.word(3, "ITEM")] = LONG(number(a.word(4, "CODE"), "CODE"));
        else if (kind == "grow") {
            p.faults.growItem = a.word(3, "ITEM");
            p.faults.growTimes = DWORD(number(a.word(4, "TIMES"), "TIMES"));
        } else if (kind == "direct") p.faults.directRefused = true;
        else if (kind == "write") p.faults.writeFails = LONG(number(a.word(3, "CODE"), "CODE"));
        else if (kind == "none") p.faults = Faults{};
        else return kErrBadArgument;
        return kOk;
    }), "setting the fault " + kind);
}

int cmdShow(const Args& a) {
    const std::string& printer = a.word(1, "NAME");
    const std::string& item = a.word(2, "ITEM");
    auto r = sim::readItem(printer, item);
    if (!r) {
        std::fprintf(stderr, "printer-sim: no item %s of printer %s\n", item.c_str(), u8(printer).c_str());
        return 1;
    }
    std::printf("%s (%zu bytes)\n%s", item.c_str(), r->size(), fields(item, *r).c_str());
    if (a.has("hex") || fields(item, *r).empty()) std::printf("%s", hex(*r).c_str());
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
        std::printf("%02u:%02u:%02u.%03u %s changed\n%s", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, item.c_str(),
                    r ? fields(item, *r).c_str() : "");
        std::fflush(stdout);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

int cmdFollow(const Args& a) {
    g_followedPrinter = a.word(1, "NAME");
    for (std::size_t i = 2; i < a.words.size(); ++i) g_followed.push_back(a.words[i]);
    if (g_followed.empty())
        for (const char* n : sim::itemNames()) g_followed.push_back(n);
    WNDCLASSA wc{};
    wc.lpfnWndProc = followProc;
    wc.lpszClassName = "PrinterSimFollow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "printer-sim follow", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!window) return check(kErrMachine, "creating the window");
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
    if (check(rc, "following " + g_followedPrinter)) return 1;
    std::printf("following %s; interrupt to end\n", u8(g_followedPrinter).c_str());
    std::fflush(stdout);
    tickerAcquire();
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    tickerRelease();
    return 0;
}

int run(int argc, char** argv) {
    if (argc < 2) throw UsageError{"missing COMMAND"};
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        usage(stdout);
        return 0;
    }
    Args a = parse(argc, argv);
    a.words.insert(a.words.begin(), command);
    if (command == "add") return cmdAdd(a);
    if (command == "remove") return check(sim::removePrinter(a.word(1, "NAME")), "removing " + a.word(1, "NAME"));
    if (command == "list") {
        for (const std::string& n : sim::printerNames()) std::printf("%s\n", u8(n).c_str());
        return 0;
    }
    if (command == "set") return cmdSet(a, true);
    if (command == "clear") return cmdSet(a, false);
    if (command == "print")
        return check(sim::printDocument(a.word(1, "NAME"), a.word(2, "DOCUMENT"), a.get("owner", "user"),
                                        DWORD(number(a.get("pages", "1"), "--pages"))),
                     "printing");
    if (command == "spool-file")
        return check(sim::addSpoolFile(a.word(1, "NAME"), a.word(2, "DOCUMENT"), a.get("owner", "user"),
                                       LONG(number(a.get("pages", "1"), "--pages")), !a.has("not-reprintable")),
                     "adding a spool file");
    if (command == "value") return cmdValue(a);
    if (command == "delay") return cmdDelay(a);
    if (command == "fault") return cmdFault(a);
    if (command == "show") return cmdShow(a);
    if (command == "follow") return cmdFollow(a);
    if (command == "install") {
        std::string error;
        if (sim::installStandIns(a.get("hub"), a.get("host"), &error)) return 0;
        std::fprintf(stderr, "printer-sim: %s\n", error.c_str());
        return 1;
    }
    throw UsageError{"unknown command " + command};
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "printer-sim: %s\n\n", e.message.c_str());
        usage(stderr);
        return 1;
    }
}
