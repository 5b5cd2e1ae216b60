// The print spooler's ...A functions over the records of store.cpp: printers, connections,
// drivers, ports and printer data, with the buffer rules and error codes the spooler documents.
#include <winspool.h>
#include <base/barrier.h>

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include <inkw/codepage.h>
#include <inkw/registry.h>
#include <inkw/spooler.h>
#include <inkw/trace.h>

#include "pack.h"
#include "printer_cache.h"
#include "profile.h"
#include "reg.h"
#include "store.h"
#include "system.h"

using namespace inkw;
using namespace inkw::spooler;

namespace {

bool sameText(const std::string& a, const std::string& b) { return cp932::equalsNoCase(a, b); }
std::string text(LPCSTR s) { return s ? s : ""; }

BOOL failWith(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// Open printers of this process.
struct PrinterHandle {
    bool server = false;  // the local print server itself
    store::PrinterRef ref;
    ACCESS_MASK access = 0;
    std::string datatype;
};

// The local printers as last enumerated.
LocalPrinterCache gLocalPrinters;

std::mutex gHandlesLock;
std::map<uintptr_t, PrinterHandle> gHandles;
uintptr_t gNextHandle = 1;

HANDLE addHandle(PrinterHandle p) {
    std::lock_guard<std::mutex> g(gHandlesLock);
    uintptr_t id = (gNextHandle++ << 4) | 0x5;
    gHandles.emplace(id, std::move(p));
    return reinterpret_cast<HANDLE>(id);
}

std::optional<PrinterHandle> handleOf(HANDLE h) {
    std::lock_guard<std::mutex> g(gHandlesLock);
    auto it = gHandles.find(reinterpret_cast<uintptr_t>(h));
    if (it == gHandles.end()) return std::nullopt;
    return it->second;
}

void updateHandle(HANDLE h, const store::PrinterRef& ref) {
    std::lock_guard<std::mutex> g(gHandlesLock);
    auto it = gHandles.find(reinterpret_cast<uintptr_t>(h));
    if (it != gHandles.end()) it->second.ref = ref;
}

ACCESS_MASK mapAccess(ACCESS_MASK requested) {
    // Windows 95/98 has no printer security: every handle may do everything.
    if (!sys::isNt()) return PRINTER_ALL_ACCESS;
    if (requested == 0) return PRINTER_ACCESS_USE;
    ACCESS_MASK granted = requested & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL);
    if (requested & GENERIC_READ) granted |= PRINTER_READ;
    if (requested & GENERIC_WRITE) granted |= PRINTER_WRITE;
    if (requested & GENERIC_EXECUTE) granted |= PRINTER_EXECUTE;
    if (requested & GENERIC_ALL) granted |= PRINTER_ALL_ACCESS;
    return granted;
}

// An open printer whose printer still exists, re-read from the registry; a printer deleted or
// renamed through another handle no longer answers.
struct Target {
    PrinterHandle open;
    store::PrinterRecord rec;
};

std::optional<Target> targetOf(HANDLE h, DWORD* error) {
    auto open = handleOf(h);
    if (!open || open->server) {
        *error = ERROR_INVALID_HANDLE;
        return std::nullopt;
    }
    if (!open->ref.remote() && !store::findPrinter(open->ref.name)) {
        *error = ERROR_INVALID_PRINTER_NAME;
        return std::nullopt;
    }
    return Target{*open, store::readPrinter(open->ref)};
}

// Text limits of a printer name: no backslash or comma anywhere (Windows 95/98 also refuses
// the characters that WIN.INI gives a meaning), whole double-byte characters tested.
bool validPrinterName(const std::string& name) {
    if (name.empty() || name.size() >= MAX_PATH) return false;
    const char* forbidden = sys::isNt() ? "\\," : "\\,;=";
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (cp932::isLeadByte(c) && i + 1 < name.size()) {
            ++i;
            continue;
        }
        if (std::strchr(forbidden, c)) return false;
    }
    return true;
}

// ---- the default printer ----

std::string defaultName() {
    auto device = profile::read("windows", "device");
    if (!device) return {};
    return device->substr(0, device->find(','));
}

// The "devices" text of a printer connection: NT names the network port "NeNN:".
std::string connectionDevicesText(const std::string& name) {
    if (auto existing = profile::read("devices", name.c_str())) return *existing;
    profile::Place p = profile::placeOf("devices");
    std::vector<std::string> used;
    if (auto k = reg::open(p.root, p.path))
        for (const auto& v : reg::valueNames(k->get()))
            used.push_back(reg::readString(k->get(), v.c_str(), ""));
    for (int n = 0; n < 100; ++n) {
        char port[16];
        std::snprintf(port, sizeof port, "Ne%02d:", n);
        bool taken = false;
        for (const auto& u : used) taken = taken || u.find(port) != std::string::npos;
        if (!taken) return std::string("winspool,") + port;
    }
    return "winspool,Ne99:";
}

std::optional<std::string> devicesTextOf(const std::string& name) {
    if (auto local = store::findPrinter(name); local && !local->remote())
        return store::devicesText(store::readPrinter(*local));
    if (store::findConnection(name)) return connectionDevicesText(name);
    return std::nullopt;
}

bool writeDefault(const std::string& name) {
    if (name.empty()) return profile::write("windows", "device", nullptr);
    auto devices = devicesTextOf(name);
    if (!devices) return false;
    return profile::write("windows", "device", (name + "," + *devices).c_str());
}

bool defaultIsValid() {
    std::string name = defaultName();
    if (name.empty()) return false;
    if (auto p = store::findPrinter(name); p && !p->remote()) return true;
    return store::findConnection(name).has_value();
}

// After a printer went away or came: a machine with printers always has a default printer.
// Answers whether the default changed (the caller tells the windows once its change has landed).
bool settleDefault(const std::string& candidate) {
    if (defaultIsValid()) return false;
    std::string next = candidate;
    if (next.empty()) {
        auto locals = store::localPrinters();
        auto conns = store::connections();
        if (!locals.empty())
            next = locals.front().name;
        else if (!conns.empty())
            next = conns.front().name;
    }
    if (next.empty() && defaultName().empty()) return false;
    writeDefault(next);
    return true;
}

// Tells the windows what changed, once the change has landed.
void tell(bool devices, bool windows) {
    if (devices) notifyChange("devices");
    if (windows) notifyChange("windows");
}

// ---- records at each level ----

void fill1(const store::PrinterRecord& r, PRINTER_INFO_1A& out, TextPool& pool) {
    out.Flags = PRINTER_ENUM_ICON8;
    out.pDescription = pool.put(r.name + "," + r.driver + "," + r.location);
    out.pName = pool.put(r.name);
    out.pComment = pool.put(r.comment);
}

// What the attributes reported depend on besides the record, asked once per call, not per printer.
struct Reporting {
    bool nt = true;
    std::string defaultPrinter;  // on Windows 95/98, where the default mark follows the profile
};

Reporting reporting() {
    Reporting how;
    how.nt = sys::isNt();
    if (!how.nt) how.defaultPrinter = defaultName();
    return how;
}

DWORD reportedAttributes(const store::PrinterRecord& r, const Reporting& how) {
    DWORD a = r.attributes;
    if (!how.nt) {
        if (sameText(r.name, how.defaultPrinter))
            a |= PRINTER_ATTRIBUTE_DEFAULT;
        else
            a &= ~DWORD(PRINTER_ATTRIBUTE_DEFAULT);
    }
    return a;
}

void fill2(const store::PrinterRecord& r, PRINTER_INFO_2A& out, TextPool& pool, const Reporting& how) {
    out.pServerName = r.server.empty() ? nullptr : pool.put(r.server);
    out.pPrinterName = pool.put(r.name);
    out.pShareName = pool.put(r.shareName);
    out.pPortName = pool.put(r.port);
    out.pDriverName = pool.put(r.driver);
    out.pComment = pool.put(r.comment);
    out.pLocation = pool.put(r.location);
    // The default device settings are GDI's; the spooler hands out none.
    out.pDevMode = nullptr;
    out.pSepFile = pool.put(r.sepFile);
    out.pPrintProcessor = pool.put(r.processor);
    out.pDatatype = pool.put(r.datatype);
    out.pParameters = pool.put(r.parameters);
    out.pSecurityDescriptor = nullptr;
    out.Attributes = reportedAttributes(r, how);
    out.Priority = r.priority;
    out.DefaultPriority = r.defaultPriority;
    out.StartTime = r.startTime;
    out.UntilTime = r.untilTime;
    out.Status = r.status;
    out.cJobs = 0;
    out.AveragePPM = 0;
}

void fill4(const store::PrinterRecord& r, PRINTER_INFO_4A& out, TextPool& pool, const Reporting& how) {
    out.pPrinterName = pool.put(r.name);
    out.pServerName = r.server.empty() ? nullptr : pool.put(r.server);
    out.Attributes = reportedAttributes(r, how);
}

void fill5(const store::PrinterRecord& r, PRINTER_INFO_5A& out, TextPool& pool, const Reporting& how) {
    out.pPrinterName = pool.put(r.name);
    out.pPortName = pool.put(r.port);
    out.Attributes = reportedAttributes(r, how);
    out.DeviceNotSelectedTimeout = r.dnsTimeout;
    out.TransmissionRetryTimeout = r.txTimeout;
}

bool levelKnown(DWORD level) {
    if (level == 4) return sys::isNt();
    return level == 1 || level == 2 || level == 5;
}

BOOL packPrinters(DWORD level, const std::vector<const store::PrinterRecord*>& recs, LPBYTE buf, DWORD cb,
                  LPDWORD needed, LPDWORD returned) {
    Reporting how = reporting();
    auto with = [&how](auto fill) {
        return [&how, fill](const store::PrinterRecord* r, auto& out, TextPool& pool) {
            fill(*r, out, pool, how);
        };
    };
    switch (level) {
        case 1:
            return packAll<PRINTER_INFO_1A>(
                recs, [](const store::PrinterRecord* r, auto& out, TextPool& pool) { fill1(*r, out, pool); },
                buf, cb, needed, returned);
        case 2:
            return packAll<PRINTER_INFO_2A>(recs, with(fill2), buf, cb, needed, returned);
        case 4:
            return packAll<PRINTER_INFO_4A>(recs, with(fill4), buf, cb, needed, returned);
        case 5:
            return packAll<PRINTER_INFO_5A>(recs, with(fill5), buf, cb, needed, returned);
    }
    return failWith(ERROR_INVALID_LEVEL);
}

// ---- checks shared by AddPrinterA and SetPrinterA ----

DWORD checkPrinterFields(const PRINTER_INFO_2A& p) {
    if (!store::findDriver(text(p.pDriverName))) return ERROR_UNKNOWN_PRINTER_DRIVER;
    if (!store::portsExist(text(p.pPortName))) return ERROR_UNKNOWN_PORT;
    if (!store::printProcessorExists(text(p.pPrintProcessor))) return ERROR_UNKNOWN_PRINTPROCESSOR;
    std::string datatype = text(p.pDatatype);
    if (!datatype.empty()) {
        auto known = store::printProcessorDatatypes(text(p.pPrintProcessor));
        bool ok = known.empty();
        for (const auto& d : known) ok = ok || sameText(d, datatype);
        if (!ok) return ERROR_INVALID_DATATYPE;
    }
    if (p.Priority > 99 || p.DefaultPriority > 99) return ERROR_INVALID_PRIORITY;
    if ((p.Attributes & PRINTER_ATTRIBUTE_SHARED) && text(p.pShareName).empty())
        return ERROR_INVALID_SHARENAME;
    return ERROR_SUCCESS;
}

store::PrinterRecord recordFrom(const PRINTER_INFO_2A& p, const store::PrinterRecord& previous) {
    store::PrinterRecord r = previous;
    r.name = text(p.pPrinterName);
    r.shareName = text(p.pShareName);
    r.port = text(p.pPortName);
    r.driver = text(p.pDriverName);
    r.comment = text(p.pComment);
    r.location = text(p.pLocation);
    r.sepFile = text(p.pSepFile);
    r.processor = text(p.pPrintProcessor);
    r.datatype = text(p.pDatatype).empty() ? std::string("RAW") : text(p.pDatatype);
    r.parameters = text(p.pParameters);
    // The spooler decides what kind of printer this is; the default mark lives in the profile.
    r.attributes = (p.Attributes & ~DWORD(PRINTER_ATTRIBUTE_DEFAULT | PRINTER_ATTRIBUTE_NETWORK)) |
                   PRINTER_ATTRIBUTE_LOCAL;
    r.priority = p.Priority == 0 ? 1 : p.Priority;
    r.defaultPriority = p.DefaultPriority;
    r.startTime = p.StartTime;
    r.untilTime = p.UntilTime;
    return r;
}

// No server, or "\\THISCOMPUTER".
bool localServerName(LPCSTR name) {
    if (!name || !*name) return true;
    std::string s = name;
    return s.rfind("\\\\", 0) == 0 && store::isThisComputer(s.substr(2));
}

}  // namespace

// ---- exported ----

extern "C" BOOL WINAPI EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                                     LPDWORD pcbNeeded, LPDWORD pcReturned) {
    return inkw::barrier::lastError("EnumPrintersA", BOOL(FALSE), [&]() -> BOOL {
        if (!pcbNeeded || !pcReturned) return failWith(ERROR_INVALID_PARAMETER);
        *pcReturned = 0;
        if (!levelKnown(Level)) return failWith(ERROR_INVALID_LEVEL);
        if (Flags & (PRINTER_ENUM_REMOTE | PRINTER_ENUM_NETWORK)) {
            // Browsing the domain for printers is not built: the suite finds remote printers through
            // its connections and the network neighbourhood.
            return failWith(ERROR_NOT_SUPPORTED);
        }
        // Every printer is read from one state of the registry, also while others add and delete.
        // The local printers' records are kept while the registry stays as it was, so the second
        // call of a caller that asked for the size first reads nothing again. Records kept from
        // before are used only when nothing changed until the enumeration ended, so that they are
        // never mixed with what a later state holds; else it is done again from the registry.
        registry::ChangeMark before = registry::changeMark();
        LocalPrinterCache::Records kept = gLocalPrinters.find(before);
        std::vector<const store::PrinterRecord*> recs;
        std::deque<store::PrinterRecord> owned;  // records not in the local list, or renamed
        LocalPrinterCache::Records locals;
        bool shared = Flags & PRINTER_ENUM_SHARED;
        auto keep = [&](const store::PrinterRecord* rec) {
            if (!shared || (rec->attributes & PRINTER_ATTRIBUTE_SHARED)) recs.push_back(rec);
        };
        auto enumerate = [&]() -> DWORD {
            recs.clear();
            owned.clear();
            locals = nullptr;
            std::vector<store::PrinterRef> refs;
            bool local = false;
            std::string server;  // a name of this computer that the local printers are named through
            if (Flags & PRINTER_ENUM_NAME) {
                server = text(Name);
                if (server.empty()) {
                    if (!(Flags & PRINTER_ENUM_LOCAL))
                        return ERROR_NOT_SUPPORTED;  // print providers: not built
                    local = true;
                } else {
                    if (server.rfind("\\\\", 0) != 0 || server.find('\\', 2) != std::string::npos)
                        return ERROR_INVALID_NAME;
                    if (store::isThisComputer(server.substr(2))) {
                        local = true;
                    } else {
                        auto shares = store::serverPrinters(server.substr(2));
                        if (!shares) return ERROR_INVALID_NAME;
                        refs = *shares;
                        server.clear();
                    }
                }
            } else {
                local = Flags & PRINTER_ENUM_LOCAL;
                // Windows 95/98 has no connections: its network printers are local printers.
                if ((Flags & PRINTER_ENUM_CONNECTIONS) && sys::isNt())
                    for (auto& c : store::connections()) refs.push_back(std::move(c));
                if ((Flags & PRINTER_ENUM_DEFAULT) && !sys::isNt() && !(Flags & PRINTER_ENUM_LOCAL)) {
                    if (auto d = store::findPrinter(defaultName()); d && !d->remote()) refs.push_back(*d);
                }
            }
            if (local) {
                locals = kept;
                if (!locals) {
                    auto all = store::localPrinterRecords();
                    if (!all) return all.error();
                    locals = std::make_shared<const std::vector<store::PrinterRecord>>(std::move(*all));
                }
                // Named through this computer, the local printers carry its name, as on NT.
                bool named = !server.empty() && sys::isNt();
                for (const auto& rec : *locals) {
                    if (!named) {
                        keep(&rec);
                        continue;
                    }
                    store::PrinterRecord& copy = owned.emplace_back(rec);
                    copy.server = server;
                    copy.name = server + "\\" + rec.name;
                    keep(&copy);
                }
            }
            for (const auto& ref : refs) keep(&owned.emplace_back(store::readPrinter(ref)));
            return ERROR_SUCCESS;
        };
        DWORD rc = registry::snapshot(enumerate);
        registry::ChangeMark after = registry::changeMark();
        if (rc == ERROR_SUCCESS && kept && !(after == before)) {
            kept = nullptr;
            before = after;
            rc = registry::snapshot(enumerate);
            after = registry::changeMark();
        }
        if (rc != ERROR_SUCCESS) return failWith(rc);
        if (!kept && locals && after == before) gLocalPrinters.keep(before, locals);
        return packPrinters(Level, recs, pPrinterEnum, cbBuf, pcbNeeded, pcReturned);
    });
}

extern "C" BOOL WINAPI OpenPrinterA(LPSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA pDefault) {
    return inkw::barrier::lastError("OpenPrinterA", BOOL(FALSE), [&]() -> BOOL {
        if (!phPrinter) return failWith(ERROR_INVALID_PARAMETER);
        *phPrinter = nullptr;
        PrinterHandle p;
        p.access = mapAccess(pDefault ? pDefault->DesiredAccess : 0);
        if (localServerName(pPrinterName)) {
            p.server = true;
            *phPrinter = addHandle(std::move(p));
            return TRUE;
        }
        auto ref = store::findPrinter(pPrinterName);
        if (!ref) return failWith(ERROR_INVALID_PRINTER_NAME);
        if (pDefault && pDefault->pDatatype && *pDefault->pDatatype) {
            auto rec = store::readPrinter(*ref);
            auto known = store::printProcessorDatatypes(rec.processor);
            bool ok = known.empty();
            for (const auto& d : known) ok = ok || sameText(d, pDefault->pDatatype);
            if (!ok) return failWith(ERROR_INVALID_DATATYPE);
            p.datatype = pDefault->pDatatype;
        }
        p.ref = *ref;
        *phPrinter = addHandle(std::move(p));
        return TRUE;
    });
}

extern "C" BOOL WINAPI ClosePrinter(HANDLE hPrinter) try {
    std::lock_guard<std::mutex> g(gHandlesLock);
    if (gHandles.erase(reinterpret_cast<uintptr_t>(hPrinter)) == 0) return failWith(ERROR_INVALID_HANDLE);
    return TRUE;
} catch (...) {
    return inkw::barrier::caughtLastError("ClosePrinter", BOOL(FALSE));
}

extern "C" BOOL WINAPI GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf,
                                   LPDWORD pcbNeeded) {
    return inkw::barrier::lastError("GetPrinterA", BOOL(FALSE), [&]() -> BOOL {
        if (!pcbNeeded) return failWith(ERROR_INVALID_PARAMETER);
        DWORD error = ERROR_SUCCESS;
        auto t = targetOf(hPrinter, &error);
        if (!t) return failWith(error);
        if (!levelKnown(Level)) return failWith(ERROR_INVALID_LEVEL);
        return packPrinters(Level, {&t->rec}, pPrinter, cbBuf, pcbNeeded, nullptr);
    });
}

namespace {

BOOL applyCommand(const Target& t, DWORD command, LPBYTE pPrinter) {
    DWORD status = t.rec.status;
    switch (command) {
        case PRINTER_CONTROL_PAUSE:
            status |= PRINTER_STATUS_PAUSED;
            break;
        case PRINTER_CONTROL_RESUME:
            status &= ~DWORD(PRINTER_STATUS_PAUSED);
            break;
        case PRINTER_CONTROL_PURGE:
            break;  // the stand-in spooler holds no jobs to purge
        case PRINTER_CONTROL_SET_STATUS:
            if (!pPrinter) return failWith(ERROR_INVALID_PARAMETER);
            std::memcpy(&status, pPrinter, sizeof status);
            break;
        default:
            return failWith(ERROR_INVALID_PRINTER_COMMAND);
    }
    auto k = reg::open(HKEY_LOCAL_MACHINE, t.open.ref.keyPath, KEY_ALL_ACCESS);
    if (!k) return failWith(k.error());
    auto r = reg::writeDword(k->get(), "Status", status);
    if (!r) return failWith(r.error());
    return TRUE;
}

// Renames a local printer's key and everything that names it.
DWORD renamePrinter(const store::PrinterRef& from, const std::string& to, store::PrinterRef* renamed) {
    std::string newPath = std::string(kPrintersKey) + "\\" + to;
    if (!sameText(from.name, to)) {
        auto src = reg::open(HKEY_LOCAL_MACHINE, from.keyPath);
        auto dst = reg::create(HKEY_LOCAL_MACHINE, newPath);
        if (!src) return src.error();
        if (!dst) return dst.error();
        auto c = reg::copyTree(src->get(), dst->get());
        if (!c) return c.error();
    } else if (from.name != to) {
        // Only the case changes: the key keeps its name, the value follows.
        newPath = from.keyPath;
    }
    if (newPath != from.keyPath) {
        auto d = reg::deleteTree(HKEY_LOCAL_MACHINE, from.keyPath);
        if (!d) return d.error();
    }
    store::writeDeviceEntries(from.name, std::nullopt);
    *renamed = store::PrinterRef{to, {}, newPath};
    return ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI SetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
    return inkw::barrier::lastError("SetPrinterA", BOOL(FALSE), [&]() -> BOOL {
        DWORD error = ERROR_SUCCESS;
        auto t = targetOf(hPrinter, &error);
        if (!t) return failWith(error);
        if (!(t->open.access & PRINTER_ACCESS_ADMINISTER)) return failWith(ERROR_ACCESS_DENIED);
        if (t->open.ref.keyPath.empty()) return failWith(ERROR_INVALID_PRINTER_NAME);
        if (Level == 0) return applyCommand(*t, Command, pPrinter);
        if (Level != 2) return failWith(ERROR_INVALID_LEVEL);
        if (!pPrinter) return failWith(ERROR_INVALID_PARAMETER);
        const auto& p = *reinterpret_cast<const PRINTER_INFO_2A*>(pPrinter);
        std::string newName = text(p.pPrinterName);
        bool rename = newName != t->rec.name;
        if (t->open.ref.remote()) {
            // Changing a printer of another computer through its spooler is not built.
            if (rename) return failWith(ERROR_NOT_SUPPORTED);
            newName = t->rec.name;
        }
        if (rename) {
            if (!validPrinterName(newName)) return failWith(ERROR_INVALID_PRINTER_NAME);
            if (auto other = store::findPrinter(newName); other && !sameText(other->name, t->rec.name))
                return failWith(ERROR_PRINTER_ALREADY_EXISTS);
        }
        if (DWORD e = checkPrinterFields(p); e != ERROR_SUCCESS) return failWith(e);
        bool wasDefault = sameText(defaultName(), t->rec.name);
        std::string oldDevices = t->open.ref.remote() ? std::string() : store::devicesText(t->rec);
        store::PrinterRecord rec = recordFrom(p, t->rec);
        rec.name = newName;
        if (t->open.ref.remote()) {
            rec.attributes = (p.Attributes & ~DWORD(PRINTER_ATTRIBUTE_DEFAULT | PRINTER_ATTRIBUTE_NETWORK));
            auto w = store::writePrinter(t->open.ref.keyPath, rec);
            if (!w) return failWith(w.error());
            return TRUE;
        }
        store::PrinterRef ref = t->open.ref;
        bool devicesChanged = false, defaultChanged = false;
        // The rename, the record, its profile entries and the default mark land together.
        DWORD rc = registry::batch([&]() -> DWORD {
            if (rename) {
                if (auto other = store::findPrinter(newName); other && !sameText(other->name, t->rec.name))
                    return ERROR_PRINTER_ALREADY_EXISTS;
                if (DWORD e = renamePrinter(t->open.ref, newName, &ref); e != ERROR_SUCCESS) return e;
            }
            auto w = store::writePrinter(ref.keyPath, rec);
            if (!w) return w.error();
            std::string devices = store::devicesText(rec);
            store::writeDeviceEntries(rec.name, devices);
            devicesChanged = rename || devices != oldDevices;
            // Windows 95/98 makes a printer the default through its attributes.
            bool makeDefault = !sys::isNt() && (p.Attributes & PRINTER_ATTRIBUTE_DEFAULT) && !wasDefault;
            if (makeDefault || (wasDefault && devicesChanged)) {
                writeDefault(rec.name);
                defaultChanged = true;
            }
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS) return failWith(rc);
        if (rename) updateHandle(hPrinter, ref);
        tell(devicesChanged, defaultChanged);
        return TRUE;
    });
}

extern "C" HANDLE WINAPI AddPrinterA(LPSTR pName, DWORD Level, LPBYTE pPrinter) {
    return inkw::barrier::lastError("AddPrinterA", HANDLE(nullptr), [&]() -> HANDLE {
        if (!localServerName(pName)) {
            // Adding printers on another computer is not built.
            SetLastError(ERROR_INVALID_NAME);
            return nullptr;
        }
        if (Level != 2) {
            SetLastError(ERROR_INVALID_LEVEL);
            return nullptr;
        }
        if (!pPrinter) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const auto& p = *reinterpret_cast<const PRINTER_INFO_2A*>(pPrinter);
        std::string name = text(p.pPrinterName);
        DWORD error = ERROR_SUCCESS;
        if (!validPrinterName(name))
            error = ERROR_INVALID_PRINTER_NAME;
        else if (auto existing = store::findPrinter(name); existing && !existing->remote())
            error = ERROR_PRINTER_ALREADY_EXISTS;
        else
            error = checkPrinterFields(p);
        if (error != ERROR_SUCCESS) {
            SetLastError(error);
            return nullptr;
        }
        store::PrinterRecord rec = recordFrom(p, store::PrinterRecord{});
        std::string keyPath = std::string(kPrintersKey) + "\\" + name;
        bool defaultChanged = false;
        // The printer, its profile entries and the default mark land together; a printer of the same
        // name added meanwhile by another process is found inside the same transaction.
        error = registry::batch([&]() -> DWORD {
            if (auto existing = store::findPrinter(name); existing && !existing->remote())
                return ERROR_PRINTER_ALREADY_EXISTS;
            auto w = store::writePrinter(keyPath, rec);
            if (!w) return w.error();
            store::writeDeviceEntries(name, store::devicesText(rec));
            if (!sys::isNt() && (p.Attributes & PRINTER_ATTRIBUTE_DEFAULT)) {
                writeDefault(name);
                defaultChanged = true;
            } else {
                defaultChanged = settleDefault(name);
            }
            return ERROR_SUCCESS;
        });
        if (error != ERROR_SUCCESS) {
            SetLastError(error);
            return nullptr;
        }
        INKW_TRACE("spooler", "added printer [%s] on [%s]", name.c_str(), rec.port.c_str());
        tell(true, defaultChanged);
        PrinterHandle open;
        open.ref = store::PrinterRef{name, {}, keyPath};
        open.access = PRINTER_ALL_ACCESS;
        return addHandle(std::move(open));
    });
}

extern "C" BOOL WINAPI DeletePrinter(HANDLE hPrinter) {
    return inkw::barrier::lastError("DeletePrinter", BOOL(FALSE), [&]() -> BOOL {
        DWORD error = ERROR_SUCCESS;
        auto t = targetOf(hPrinter, &error);
        if (!t) return failWith(error);
        if (!(t->open.access & DELETE)) return failWith(ERROR_ACCESS_DENIED);
        // Deleting a printer of another computer is not built.
        if (t->open.ref.remote()) return failWith(ERROR_NOT_SUPPORTED);
        bool defaultChanged = false;
        DWORD rc = registry::batch([&]() -> DWORD {
            auto d = reg::deleteTree(HKEY_LOCAL_MACHINE, t->open.ref.keyPath);
            if (!d) return d.error();
            store::writeDeviceEntries(t->rec.name, std::nullopt);
            defaultChanged = settleDefault({});
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS) return failWith(rc);
        tell(true, defaultChanged);
        return TRUE;
    });
}

extern "C" BOOL WINAPI GetPrinterDriverA(HANDLE hPrinter, LPSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                         DWORD cbBuf, LPDWORD pcbNeeded) {
    return inkw::barrier::lastError("GetPrinterDriverA", BOOL(FALSE), [&]() -> BOOL {
        if (!pcbNeeded) return failWith(ERROR_INVALID_PARAMETER);
        DWORD error = ERROR_SUCCESS;
        auto t = targetOf(hPrinter, &error);
        if (!t) return failWith(error);
        std::string env = text(pEnvironment);
        if (!env.empty() && !store::knownEnvironment(env)) return failWith(ERROR_INVALID_ENVIRONMENT);
        if (Level < 1 || Level > 3) return failWith(ERROR_INVALID_LEVEL);
        if (t->rec.driver.empty()) return failWith(ERROR_UNKNOWN_PRINTER_DRIVER);
        std::vector<store::DriverRecord> one;
        if (Level == 1) {
            // The name is the printer's own; the driver's files need not be installed for it.
            store::DriverRecord d;
            d.name = t->rec.driver;
            one.push_back(d);
            return packAll<DRIVER_INFO_1A>(
                one,
                [](const store::DriverRecord& d, DRIVER_INFO_1A& out, TextPool& pool) {
                    out.pName = pool.put(d.name);
                },
                pDriverInfo, cbBuf, pcbNeeded, nullptr);
        }
        auto driver = store::findDriver(t->rec.driver, env);
        if (!driver) return failWith(ERROR_UNKNOWN_PRINTER_DRIVER);
        one.push_back(*driver);
        auto fill2 = [](const store::DriverRecord& d, DRIVER_INFO_2A& out, TextPool& pool) {
            out.cVersion = d.version;
            out.pName = pool.put(d.name);
            out.pEnvironment = pool.put(d.environment);
            out.pDriverPath = pool.put(d.driverPath);
            out.pDataFile = pool.put(d.dataFile);
            out.pConfigFile = pool.put(d.configFile);
        };
        if (Level == 2) return packAll<DRIVER_INFO_2A>(one, fill2, pDriverInfo, cbBuf, pcbNeeded, nullptr);
        return packAll<DRIVER_INFO_3A>(
            one,
            [&](const store::DriverRecord& d, DRIVER_INFO_3A& out, TextPool& pool) {
                DRIVER_INFO_2A head{};
                fill2(d, head, pool);
                std::memcpy(&out, &head, sizeof head);
                out.pHelpFile = pool.put(d.helpFile);
                // A list of texts, each with its terminator, then one more.
                std::string deps;
                for (const auto& f : d.dependentFiles) deps += f + '\0';
                out.pDependentFiles = pool.put(deps);
                out.pMonitorName = d.monitor.empty() ? nullptr : pool.put(d.monitor);
                out.pDefaultDataType = d.defaultDatatype.empty() ? nullptr : pool.put(d.defaultDatatype);
            },
            pDriverInfo, cbBuf, pcbNeeded, nullptr);
    });
}

extern "C" BOOL WINAPI EnumPortsA(LPSTR pName, DWORD Level, LPBYTE pPorts, DWORD cbBuf, LPDWORD pcbNeeded,
                                  LPDWORD pcReturned) {
    return inkw::barrier::lastError("EnumPortsA", BOOL(FALSE), [&]() -> BOOL {
        if (!pcbNeeded || !pcReturned) return failWith(ERROR_INVALID_PARAMETER);
        *pcReturned = 0;
        if (!localServerName(pName))
            return failWith(ERROR_INVALID_NAME);  // other computers' ports: not built
        auto ports = store::ports();
        if (Level == 1)
            return packAll<PORT_INFO_1A>(
                ports,
                [](const store::PortRecord& p, PORT_INFO_1A& out, TextPool& pool) {
                    out.pName = pool.put(p.name);
                },
                pPorts, cbBuf, pcbNeeded, pcReturned);
        if (Level == 2)
            return packAll<PORT_INFO_2A>(
                ports,
                [](const store::PortRecord& p, PORT_INFO_2A& out, TextPool& pool) {
                    out.pPortName = pool.put(p.name);
                    out.pMonitorName = pool.put(p.monitor);
                    out.pDescription = pool.put(p.description);
                    out.fPortType = PORT_TYPE_WRITE;
                    out.Reserved = 0;
                },
                pPorts, cbBuf, pcbNeeded, pcReturned);
        return failWith(ERROR_INVALID_LEVEL);
    });
}

extern "C" DWORD WINAPI GetPrinterDataA(HANDLE hPrinter, LPSTR pValueName, LPDWORD pType, LPBYTE pData,
                                        DWORD nSize, LPDWORD pcbNeeded) {
    return inkw::barrier::status("GetPrinterDataA", [&]() -> LONG {
        if (!pcbNeeded) return ERROR_INVALID_PARAMETER;
        DWORD error = ERROR_SUCCESS;
        auto t = targetOf(hPrinter, &error);
        if (!t) return error;
        if (t->open.ref.keyPath.empty()) return ERROR_FILE_NOT_FOUND;
        auto k = reg::open(HKEY_LOCAL_MACHINE, t->open.ref.keyPath + "\\PrinterDriverData");
        if (!k) return ERROR_FILE_NOT_FOUND;
        DWORD type = REG_NONE;
        DWORD size = 0;
        LONG rc = RegQueryValueExA(k->get(), pValueName, nullptr, &type, nullptr, &size);
        if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
        if (pType) *pType = type;
        *pcbNeeded = size;
        if (!pData || nSize < size) return ERROR_MORE_DATA;
        DWORD got = nSize;
        rc = RegQueryValueExA(k->get(), pValueName, nullptr, &type, pData, &got);
        if (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) *pcbNeeded = got;
        if (pType) *pType = type;
        return static_cast<DWORD>(rc);
    });
}

extern "C" DWORD WINAPI SetPrinterDataA(HANDLE hPrinter, LPSTR pValueName, DWORD Type, LPBYTE pData,
                                        DWORD cbData) {
    return inkw::barrier::status("SetPrinterDataA", [&]() -> LONG {
        DWORD error = ERROR_SUCCESS;
        auto t = targetOf(hPrinter, &error);
        if (!t) return error;
        if (!(t->open.access & PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
        if (!pValueName) return ERROR_INVALID_PARAMETER;
        if (!pData && cbData) return ERROR_INVALID_PARAMETER;
        if (t->open.ref.keyPath.empty()) return ERROR_INVALID_PRINTER_NAME;
        auto k = reg::create(HKEY_LOCAL_MACHINE, t->open.ref.keyPath + "\\PrinterDriverData");
        if (!k) return k.error();
        return static_cast<DWORD>(RegSetValueExA(k->get(), pValueName, 0, Type, pData, cbData));
    });
}

extern "C" BOOL WINAPI AddPrinterConnectionA(LPSTR pName) {
    return inkw::barrier::lastError("AddPrinterConnectionA", BOOL(FALSE), [&]() -> BOOL {
        // Windows 95/98 reaches network printers through local printers on their share names.
        if (!sys::isNt()) return failWith(ERROR_NOT_SUPPORTED);
        std::string name = text(pName);
        auto ref = store::findPrinter(name);
        if (!ref || !ref->remote()) return failWith(ERROR_INVALID_PRINTER_NAME);
        bool added = false, defaultChanged = false;
        DWORD rc = registry::batch([&]() -> DWORD {
            if (store::findConnection(ref->name)) return ERROR_SUCCESS;
            auto k = reg::create(HKEY_CURRENT_USER,
                                 std::string(kConnectionsKey) + "\\" + store::connectionKeyName(ref->name));
            if (!k) return k.error();
            auto a = reg::writeString(k->get(), "Server", ref->server);
            if (a) a = reg::writeString(k->get(), "Provider", "win32spl.dll");
            if (!a) return a.error();
            store::writeDeviceEntries(ref->name, connectionDevicesText(ref->name));
            defaultChanged = settleDefault(ref->name);
            added = true;
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS) return failWith(rc);
        tell(added, defaultChanged);
        return TRUE;
    });
}

extern "C" BOOL WINAPI DeletePrinterConnectionA(LPSTR pName) {
    return inkw::barrier::lastError("DeletePrinterConnectionA", BOOL(FALSE), [&]() -> BOOL {
        if (!sys::isNt()) return failWith(ERROR_NOT_SUPPORTED);
        bool defaultChanged = false;
        DWORD rc = registry::batch([&]() -> DWORD {
            auto conn = store::findConnection(text(pName));
            if (!conn) return ERROR_INVALID_PRINTER_NAME;
            auto d = reg::deleteTree(HKEY_CURRENT_USER, std::string(kConnectionsKey) + "\\" +
                                                            store::connectionKeyName(conn->name));
            if (!d) return d.error();
            store::writeDeviceEntries(conn->name, std::nullopt);
            defaultChanged = settleDefault({});
            return ERROR_SUCCESS;
        });
        if (rc != ERROR_SUCCESS) return failWith(rc);
        tell(true, defaultChanged);
        return TRUE;
    });
}

// ---- the spooler's own interface ----

namespace inkw::spooler {

std::string currentEnvironment() { return sys::isNt() ? "Windows NT x86" : "Windows 4.0"; }

std::string defaultPrinter() { return defaultName(); }

Result<void> setDefaultPrinter(const std::string& name) {
    if (!name.empty()) {
        auto local = store::findPrinter(name);
        bool known = (local && !local->remote()) || store::findConnection(name);
        if (!known) return fail(ERROR_INVALID_PRINTER_NAME);
    }
    std::string stored = name;
    if (auto local = store::findPrinter(name); local && !local->remote())
        stored = local->name;
    else if (auto conn = store::findConnection(name))
        stored = conn->name;
    if (!writeDefault(stored)) return fail(ERROR_CANTWRITE);
    notifyChange("windows");
    return {};
}

}  // namespace inkw::spooler
