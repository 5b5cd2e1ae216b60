// The nineteen exports of the communication library, served from the simulated printers of the
// machine. A connection is an object of this process; registrations and requests are machine data
// so that any process can tell a window or end a request.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <hub/stathub.h>

#include "codes.h"
#include "ipp_client.h"
#include "ipp_status.h"
#include "ipp_watch.h"
#include "store.h"
#include "world.h"

using hub::HMANAGER;
using hub::HNOTIFY;
using hub::HREQUEST;
using namespace stathub;

namespace {

struct Connection {
    std::string printer;
    std::string ipp;  // the printer's IPP address, for a printer read over IPP
    DWORD mode = 0;
    uint64_t id = 0;
};

std::mutex g_lock;
std::set<Connection*> g_connections;
uint64_t g_nextConnection = 1;
// Registrations of this process that show a printer read over IPP in a window (they follow
// "JobStatus", which a status window follows only while it is shown), by registration.
std::map<DWORD, std::pair<std::string, uint64_t>> g_shown;  // registration -> printer, connection

// A copy of the connection behind a handle, if the handle is one of this process's.
bool connection(HMANAGER h, Connection* out) {
    std::lock_guard<std::mutex> l(g_lock);
    auto it = g_connections.find(static_cast<Connection*>(h));
    if (it == g_connections.end()) return false;
    *out = **it;
    return true;
}

const char* const kWritable[] = {"SetJob", "DeleteJobId", "OppPowerSaveMode", "RPVariables", "PSSRequest"};
bool writable(const char* item) {
    return std::any_of(std::begin(kWritable), std::end(kWritable),
                       [&](const char* w) { return std::strcmp(w, item) == 0; });
}

LONG read(HMANAGER h, LPCSTR item, LPVOID buffer, DWORD size, LPDWORD needed, bool direct) {
    Connection c;
    if (!connection(h, &c)) return kErrBadHandle;
    if (!item || (!buffer && size)) return kErrBadArgument;
    std::vector<BYTE> record;
    LONG rc = transact([&](World& w) -> LONG {
        Printer* p = w.find(c.printer);
        if (!p) return kErrUnknownPrinter;
        if (direct && p->faults.directRefused) return kErrUseOrdinaryRead;
        auto fault = p->faults.readFails.find(item);
        if (fault != p->faults.readFails.end()) return fault->second;
        if (p->isIpp())
            if (LONG refused = ippRefusesRead(item)) return refused;
        std::optional<std::vector<BYTE>> r = buildItem(w, *p, item);
        if (!r) return kErrUnknownItem;
        record = std::move(*r);
        if (p->faults.badGroupRecords) damageGroupRecord(item, record);
        // The growing fault: the item gains an entry right after its size was asked for.
        if (!buffer && p->faults.growItem == item && p->faults.growTimes > 0 && entrySizeOf(item)) {
            --p->faults.growTimes;
            ++p->grown[item];
        }
        return kOk;
    });
    if (rc != kOk) return rc;
    if (needed) *needed = DWORD(record.size());
    if (!buffer) return kOk;
    // The direct read serves only what fits its buffer; a larger record is for the ordinary read.
    if (size < record.size()) return direct ? kErrUseOrdinaryRead : kErrBufferTooSmall;
    std::memcpy(buffer, record.data(), record.size());
    return kOk;
}

LONG request(HMANAGER h, LPCSTR item, bool write, LPCVOID data, DWORD size, HWND window, UINT message,
             HANDLE event, HREQUEST* out) {
    Connection c;
    if (!connection(h, &c)) return kErrBadHandle;
    if (out) *out = 0;
    if (!item || (window && !IsWindow(window)) || (!window && !event)) return kErrBadArgument;
    if (write && (!out || !data || !writable(item)))
        return write && data && out ? kErrNotWritable : kErrBadArgument;
    DWORD eventId = event ? rememberEvent(event) : 0;
    DWORD id = 0;
    LONG rc = transact([&](World& w) -> LONG {
        Printer* p = w.find(c.printer);
        if (!p) return kErrUnknownPrinter;
        if (!write && !buildItem(w, *p, item)) return kErrUnknownItem;
        // A printer read over IPP takes no panel settings, warm-up or reprint request.
        if (p->isIpp() && (write || ippRefusesRead(item))) return kErrNotSupported;
        Request q;
        q.id = id = w.nextRequest++;
        q.printer = c.printer;
        q.item = item;
        q.write = write;
        if (write) q.data.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
        q.pid = DWORD(::getpid());
        q.window = window;
        q.message = message;
        q.eventId = eventId;
        q.remainMs = std::max<DWORD>(1, p->delays.answerMs);
        w.requests.push_back(std::move(q));
        return kOk;
    });
    if (rc != kOk && eventId) forgetEvent(eventId);
    if (rc == kOk && out) *out = id;
    return rc;
}

std::string userName() {
    char name[257] = {};
    DWORD size = sizeof name;
    return GetUserNameA(name, &size) ? std::string(name) : std::string();
}

// A job command to a printer read over IPP: pause and resume hold and release the job the
// commands act on, a deletion cancels the job named. Made outside any transaction (it waits for
// the printer, up to the timeout); the watcher then looks again at once.
LONG ippCommand(const Connection& c, const std::string& item, const BYTE* data, DWORD size) {
    if (item != "SetJob" && item != "DeleteJobId") return kErrNotSupported;
    if (size != 4) return kErrBadRecord;
    DWORD value = DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
    DWORD job = value;
    if (item == "SetJob") {
        if (value != 1 && value != 2) return kErrBadRecord;
        LONG rc = transact([&](World& w) -> LONG {
            Printer* p = w.find(c.printer);
            if (!p) return kErrUnknownPrinter;
            job = p->ipp.sendingJob;
            return job ? kOk : kErrNoDocument;
        });
        if (rc != kOk) return rc;
    }
    ipp::IppClient client(c.ipp, ipp::kIntervals.timeout);
    const std::string user = ::userName();
    ipp::CommandResult r = item == "DeleteJobId" ? client.cancelJob(int(job), user)
                           : value == 1          ? client.holdJob(int(job), user)
                                                 : client.releaseJob(int(job), user);
    ipp::watchNow(c.printer);
    if (r.done) return kOk;
    return r.refused ? kErrPrinterRefused : kErrNoAnswer;
}

LONG direct(HMANAGER h, LPCSTR item, LPCVOID data, DWORD size, bool update) {
    Connection c;
    if (!connection(h, &c)) return kErrBadHandle;
    if (!item || !data) return kErrBadArgument;
    if (update != (std::strcmp(item, "PSSRequest") == 0) || !writable(item)) return kErrNotWritable;
    if (!c.ipp.empty()) return ippCommand(c, item, static_cast<const BYTE*>(data), size);
    return transact([&](World& w) -> LONG {
        Printer* p = w.find(c.printer);
        if (!p) return kErrUnknownPrinter;
        return applyWrite(w, *p, item, static_cast<const BYTE*>(data), size);
    });
}

// Splits "A;B;C"; an empty name anywhere makes the list invalid.
bool splitNames(LPCSTR names, DWORD count, std::vector<std::string>& out) {
    if (!names) return false;
    std::string all = names, cur;
    for (char ch : all) {
        if (ch == ';') {
            if (cur.empty()) return false;
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (cur.empty()) return false;
    out.push_back(cur);
    return out.size() == count;
}

LONG notify(HMANAGER h, const std::vector<std::pair<std::string, UINT>>& items, HWND window, HANDLE event,
            HNOTIFY* out) {
    Connection c;
    if (!connection(h, &c)) return kErrBadHandle;
    if (!out) return kErrBadArgument;
    *out = 0;
    if (items.empty() || (window ? !IsWindow(window) : !event)) return kErrBadArgument;
    DWORD eventId = event ? rememberEvent(event) : 0;
    DWORD id = 0;
    LONG rc = transact([&](World& w) -> LONG {
        Printer* p = w.find(c.printer);
        if (!p) return kErrUnknownPrinter;
        for (const auto& it : items)
            if (!buildItem(w, *p, it.first)) return kErrUnknownItem;
        Registration g;
        g.id = id = w.nextRegistration++;
        g.printer = c.printer;
        g.pid = DWORD(::getpid());
        g.connection = c.id;
        g.window = window;
        g.eventId = eventId;
        g.items = items;
        w.registrations.push_back(std::move(g));
        return kOk;
    });
    if (rc != kOk && eventId) forgetEvent(eventId);
    if (rc == kOk) *out = id;
    if (rc == kOk && !c.ipp.empty() && window &&
        std::any_of(items.begin(), items.end(), [](const auto& it) { return it.first == "JobStatus"; })) {
        {
            std::lock_guard<std::mutex> l(g_lock);
            g_shown[id] = {c.printer, c.id};
        }
        ipp::watchShown(c.printer, +1);
    }
    return rc;
}

// A registration that showed a printer read over IPP has ended.
void unshow(DWORD id) {
    std::string printer;
    {
        std::lock_guard<std::mutex> l(g_lock);
        auto it = g_shown.find(id);
        if (it == g_shown.end()) return;
        printer = it->second.first;
        g_shown.erase(it);
    }
    ipp::watchShown(printer, -1);
}

LONG kill(HMANAGER h, HNOTIFY n, bool event) {
    Connection c;
    if (!connection(h, &c)) return kErrBadHandle;
    DWORD eventId = 0;
    LONG rc = transact([&](World& w) -> LONG {
        auto it = std::find_if(w.registrations.begin(), w.registrations.end(), [&](const Registration& g) {
            return g.id == n && g.connection == c.id && (g.eventId != 0) == event;
        });
        if (it == w.registrations.end()) return kErrNoRequest;
        eventId = it->eventId;
        w.registrations.erase(it);
        return kOk;
    });
    if (eventId) forgetEvent(eventId);
    if (rc == kOk) unshow(n);
    return rc;
}

}  // namespace

extern "C" {

INKW_EXPORT LONG WINAPI OpenManagerExA(LPCSTR printerName, DWORD, DWORD mode, HMANAGER* manager) {
    if (!manager) return kErrBadArgument;
    *manager = nullptr;
    if (!printerName) return kErrBadArgument;
    std::string ipp;
    LONG rc = transact([&](World& w) -> LONG {
        Printer* p = w.find(printerName);
        if (!p) return kErrUnknownPrinter;
        ipp = p->ipp.uri;
        return p->faults.openFails;
    });
    if (rc != kOk) return rc;
    auto* c = new Connection;
    c->printer = printerName;
    c->ipp = ipp;
    c->mode = mode;
    {
        std::lock_guard<std::mutex> l(g_lock);
        c->id = (uint64_t(::getpid()) << 32) | g_nextConnection++;
        g_connections.insert(c);
    }
    tickerAcquire();
    if (!ipp.empty()) ipp::watchAcquire(printerName, ipp);
    *manager = c;
    return kOk;
}

INKW_EXPORT LONG WINAPI OpenManagerA(LPCSTR printerName, HMANAGER* manager) {
    return OpenManagerExA(printerName, 0, 0, manager);
}

INKW_EXPORT LONG WINAPI CloseManager(HMANAGER manager) {
    Connection c;
    {
        std::lock_guard<std::mutex> l(g_lock);
        auto it = g_connections.find(static_cast<Connection*>(manager));
        if (it == g_connections.end()) return kErrBadHandle;
        c = **it;
        delete *it;
        g_connections.erase(it);
    }
    std::vector<DWORD> events;
    transact([&](World& w) {
        std::erase_if(w.registrations, [&](const Registration& g) {
            if (g.connection != c.id) return false;
            if (g.eventId) events.push_back(g.eventId);
            return true;
        });
        return kOk;
    });
    for (DWORD e : events) forgetEvent(e);
    if (!c.ipp.empty()) {
        std::vector<DWORD> shown;
        {
            std::lock_guard<std::mutex> l(g_lock);
            for (const auto& [id, s] : g_shown)
                if (s.second == c.id) shown.push_back(id);
        }
        for (DWORD id : shown) unshow(id);
        ipp::watchRelease(c.printer);
    }
    tickerRelease();
    return kOk;
}

INKW_EXPORT LONG WINAPI GetPrinterStatusA(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size,
                                          LPDWORD needed) {
    return read(manager, item, buffer, size, needed, false);
}

#ifndef STATHUB_WITHOUT_DIRECT_READ
INKW_EXPORT LONG WINAPI GetPrinterStatusDirectA(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size,
                                                LPDWORD needed) {
    return read(manager, item, buffer, size, needed, true);
}
#endif

// The hub's third read: the same record as the ordinary read.
INKW_EXPORT LONG WINAPI GetPrinterStatusInfoA(HMANAGER manager, LPCSTR item, LPVOID buffer, DWORD size,
                                              LPDWORD needed) {
    return read(manager, item, buffer, size, needed, false);
}

INKW_EXPORT LONG WINAPI GetReqPrinterStatusMsgA(HMANAGER manager, LPCSTR item, HWND window, UINT message) {
    if (!window) return kErrBadArgument;
    return request(manager, item, false, nullptr, 0, window, message, nullptr, nullptr);
}

INKW_EXPORT LONG WINAPI GetReqPrinterStatusEventA(HMANAGER manager, LPCSTR item, HANDLE event) {
    if (!event) return kErrBadArgument;
    return request(manager, item, false, nullptr, 0, nullptr, 0, event, nullptr);
}

INKW_EXPORT LONG WINAPI SetPrinterStatusDirectA(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size) {
    return direct(manager, item, data, size, false);
}

INKW_EXPORT LONG WINAPI SetReqPrinterStatusMsgA(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size,
                                                HWND window, UINT message, HREQUEST* request) {
    if (!window) return kErrBadArgument;
    return ::request(manager, item, true, data, size, window, message, nullptr, request);
}

INKW_EXPORT LONG WINAPI SetReqPrinterStatusEventA(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size,
                                                  HANDLE event, HREQUEST* request) {
    if (!event) return kErrBadArgument;
    return ::request(manager, item, true, data, size, nullptr, 0, event, request);
}

INKW_EXPORT LONG WINAPI ResSetPrinterStatus(HMANAGER manager, HREQUEST request, LPLONG result) {
    Connection c;
    if (!connection(manager, &c)) return kErrBadHandle;
    if (!result) return kErrBadArgument;
    LONG answer = 0;
    DWORD eventId = 0;
    LONG rc = transact([&](World& w) -> LONG {
        auto it = std::find_if(w.requests.begin(), w.requests.end(), [&](const Request& q) {
            return q.id == request && q.write && q.printer == c.printer;
        });
        if (it == w.requests.end()) return kErrNoRequest;
        if (!it->done) return kErrPending;
        answer = it->result;
        eventId = it->eventId;
        w.requests.erase(it);
        return kOk;
    });
    if (eventId) forgetEvent(eventId);
    if (rc == kOk) *result = answer;
    return rc;
}

#ifndef STATHUB_WITHOUT_UPDATE
INKW_EXPORT LONG WINAPI UpdatePrinterStatusA(HMANAGER manager, LPCSTR item, LPCVOID data, DWORD size) {
    return direct(manager, item, data, size, true);
}
#endif

INKW_EXPORT LONG WINAPI SetNotificationMsgA(HMANAGER manager, LPCSTR item, HWND window, UINT message,
                                            HNOTIFY* notify) {
    if (!item || !window) return kErrBadArgument;
    return ::notify(manager, {{item, message}}, window, nullptr, notify);
}

INKW_EXPORT LONG WINAPI SetNotificationEventA(HMANAGER manager, LPCSTR item, HANDLE event, HNOTIFY* notify) {
    if (!item || !event) return kErrBadArgument;
    return ::notify(manager, {{item, 0}}, nullptr, event, notify);
}

INKW_EXPORT LONG WINAPI SetNotificationMsgExA(HMANAGER manager, DWORD count, LPCSTR names, HWND window,
                                              const UINT* messages, HNOTIFY* notify) {
    std::vector<std::string> split;
    if (!window || !messages || !splitNames(names, count, split)) return kErrBadArgument;
    std::vector<std::pair<std::string, UINT>> items;
    for (DWORD i = 0; i < count; ++i) items.emplace_back(split[i], messages[i]);
    return ::notify(manager, items, window, nullptr, notify);
}

// One event for each name, in the same order.
INKW_EXPORT LONG WINAPI SetNotificationEventExA(HMANAGER manager, DWORD count, LPCSTR names,
                                                const HANDLE* events, HNOTIFY* notify) {
    std::vector<std::string> split;
    if (!events || !splitNames(names, count, split)) return kErrBadArgument;
    // Every name must share one event for one registration; items with their own events become
    // registrations of their own, and the handle given back ends the first of them.
    if (notify) *notify = 0;
    for (DWORD i = 1; i < count; ++i)
        if (events[i] != events[0]) {
            std::vector<HNOTIFY> made;
            for (DWORD k = 0; k < count; ++k) {
                HNOTIFY n = 0;
                LONG rc = ::notify(manager, {{split[k], 0}}, nullptr, events[k], &n);
                if (rc != kOk) {
                    for (HNOTIFY m : made) kill(manager, m, true);
                    return rc;
                }
                made.push_back(n);
            }
            if (notify) *notify = made.front();
            return kOk;
        }
    std::vector<std::pair<std::string, UINT>> items;
    for (const std::string& s : split) items.emplace_back(s, 0);
    return ::notify(manager, items, nullptr, events[0], notify);
}

INKW_EXPORT LONG WINAPI KillNotificationMsg(HMANAGER manager, HNOTIFY notify) {
    return kill(manager, notify, false);
}
INKW_EXPORT LONG WINAPI KillNotificationEvent(HMANAGER manager, HNOTIFY notify) {
    return kill(manager, notify, true);
}

}  // extern "C"

#include <type_traits>
static_assert(std::is_same_v<decltype(&OpenManagerExA), hub::PFN_OpenManagerExA>);
static_assert(std::is_same_v<decltype(&OpenManagerA), hub::PFN_OpenManagerA>);
static_assert(std::is_same_v<decltype(&CloseManager), hub::PFN_CloseManager>);
static_assert(std::is_same_v<decltype(&GetPrinterStatusA), hub::PFN_GetPrinterStatusA>);
static_assert(std::is_same_v<decltype(&GetPrinterStatusInfoA), hub::PFN_GetPrinterStatusInfoA>);
static_assert(std::is_same_v<decltype(&GetReqPrinterStatusMsgA), hub::PFN_GetReqPrinterStatusMsgA>);
static_assert(std::is_same_v<decltype(&GetReqPrinterStatusEventA), hub::PFN_GetReqPrinterStatusEventA>);
static_assert(std::is_same_v<decltype(&SetPrinterStatusDirectA), hub::PFN_SetPrinterStatusDirectA>);
static_assert(std::is_same_v<decltype(&SetReqPrinterStatusMsgA), hub::PFN_SetReqPrinterStatusMsgA>);
static_assert(std::is_same_v<decltype(&SetReqPrinterStatusEventA), hub::PFN_SetReqPrinterStatusEventA>);
static_assert(std::is_same_v<decltype(&ResSetPrinterStatus), hub::PFN_ResSetPrinterStatus>);
static_assert(std::is_same_v<decltype(&SetNotificationMsgA), hub::PFN_SetNotificationMsgA>);
static_assert(std::is_same_v<decltype(&SetNotificationEventA), hub::PFN_SetNotificationEventA>);
static_assert(std::is_same_v<decltype(&SetNotificationMsgExA), hub::PFN_SetNotificationMsgExA>);
static_assert(std::is_same_v<decltype(&SetNotificationEventExA), hub::PFN_SetNotificationEventExA>);
static_assert(std::is_same_v<decltype(&KillNotificationMsg), hub::PFN_KillNotificationMsg>);
static_assert(std::is_same_v<decltype(&KillNotificationEvent), hub::PFN_KillNotificationEvent>);
