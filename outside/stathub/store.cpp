// The world in the registry, its transactions, the delivery of change messages and answers, and
// the ticker. This is the stand-in's own cross-process machinery, so it may use POSIX where the
// platform offers nothing (the monotonic clock, process liveness).
#include "store.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <inkw/clock.h>
#include <inkw/processes.h>
#include <inkw/registry.h>

#include "codes.h"

namespace stathub {
namespace {

constexpr const char* kKey = "SOFTWARE\\Inkwarden Platform\\Printer Simulator";
constexpr const char* kValue = "World";
constexpr const char* kTimeBaseVariable = "INKW_STATHUB_TIMEBASE";

int64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The offset from the process clock to the shared base. Each copy of the stand-in in a process
// (the library and a program that links the simulator) must agree, so the first one leaves it in
// the environment, tagged with the process so that a child works out its own.
int64_t timeBase() {
    static const int64_t base = [] {
        char tag[32];
        std::snprintf(tag, sizeof tag, "%d:", int(::getpid()));
        if (const char* v = std::getenv(kTimeBaseVariable))
            if (std::strncmp(v, tag, std::strlen(tag)) == 0) return int64_t(std::atoll(v + std::strlen(tag)));
        int64_t b = monotonicMs() - int64_t(inkw::clock::nowMs());
        std::string value = tag + std::to_string(b);
        ::setenv(kTimeBaseVariable, value.c_str(), 1);
        return b;
    }();
    return base;
}

std::mutex g_eventsLock;
std::map<DWORD, HANDLE> g_events;
DWORD g_nextEvent = 1;

bool localEvent(DWORD id, HANDLE* out) {
    std::lock_guard<std::mutex> l(g_eventsLock);
    auto it = g_events.find(id);
    if (it == g_events.end()) return false;
    if (out) *out = it->second;
    return true;
}

std::string wakeName(DWORD pid) { return "STATHUB.Wake." + std::to_string(pid); }

// The world is kept as a header value and one value per printer under a subkey, so that a
// change writes only what it changed and a read writes nothing. A machine that still holds the
// whole world in the single value of earlier versions is read from it once and moved over.
constexpr const char* kHeaderValue = "State";
constexpr const char* kPrintersKey = "Printers";

struct Stored {
    std::vector<BYTE> header;
    std::map<DWORD, std::string> printers;  // slot, value
    bool legacy = false;                    // read from the single value
};

// What this process last read or wrote of each printer: its stored bytes and the printer they
// make, so that a printer nobody changed is neither parsed again nor written out again. An entry
// stands only for bytes equal to its own, so it holds across machines and rolled-back changes.
struct Known {
    std::string bytes;
    Printer printer;
};
std::mutex g_knownLock;
std::map<DWORD, Known> g_known;  // by slot

std::string slotName(DWORD slot) {
    char name[16];
    std::snprintf(name, sizeof name, "%08X", unsigned(slot));
    return name;
}

DWORD readValue(HKEY key, const char* name, std::vector<BYTE>& bytes, bool* found) {
    DWORD size = 0, type = 0;
    *found = false;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (rc != ERROR_SUCCESS) return DWORD(rc);
    bytes.resize(size);
    rc = RegQueryValueExA(key, name, nullptr, &type, bytes.data(), &size);
    bytes.resize(size);
    *found = rc == ERROR_SUCCESS;
    return DWORD(rc);
}

DWORD loadWorld(HKEY key, HKEY printersKey, World& w, Stored& stored) {
    bool found = false;
    if (DWORD rc = readValue(key, kHeaderValue, stored.header, &found); rc != ERROR_SUCCESS) return rc;
    // Every printer's value is read, named by the header or not: the next write removes those it
    // does not name, also when the header is damaged and the world starts again empty.
    std::vector<inkw::registry::Value> values;
    if (DWORD rc = inkw::registry::readValues(printersKey, &values); rc != ERROR_SUCCESS) return rc;
    for (inkw::registry::Value& v : values) {
        char* end = nullptr;
        unsigned long slot = std::strtoul(v.name.c_str(), &end, 16);
        // Only the name a write gives a slot is its value: another spelling of the same number
        // ("1", "0x1") would stand in for the value writes change.
        if (!v.name.empty() && end && *end == 0 && v.name == slotName(DWORD(slot)))
            stored.printers[DWORD(slot)] = std::move(v.data);
    }
    std::vector<DWORD> slots;
    if (found && deserializeHeader(stored.header, w, slots)) {
        std::lock_guard<std::mutex> l(g_knownLock);
        w.printers.reserve(slots.size());
        for (DWORD slot : slots) {
            auto it = stored.printers.find(slot);
            if (it == stored.printers.end()) continue;
            const std::string& data = it->second;
            if (auto k = g_known.find(slot); k != g_known.end() && k->second.bytes == data) {
                w.printers.push_back(k->second.printer);
                continue;
            }
            std::optional<Printer> p = deserializePrinter(std::vector<BYTE>(data.begin(), data.end()));
            if (!p) continue;  // a damaged printer is dropped, the others stay
            p->slot = slot;
            g_known[slot] = Known{data, *p};
            w.printers.push_back(std::move(*p));
        }
        return ERROR_SUCCESS;
    }
    stored.header.clear();
    std::vector<BYTE> single;
    if (DWORD rc = readValue(key, kValue, single, &found); rc != ERROR_SUCCESS) return rc;
    if (found) {
        w = deserialize(single);
        stored.legacy = true;
    }
    return ERROR_SUCCESS;
}

DWORD saveWorld(HKEY key, HKEY printersKey, World& w, const Stored& stored) {
    // With nothing running, the time the effects have run up to means nothing: it is kept as 0
    // so that time passing alone changes nothing stored.
    if (!nextEffectIn(w)) w.clock = 0;
    std::set<DWORD> kept;
    std::lock_guard<std::mutex> l(g_knownLock);
    for (Printer& p : w.printers) {
        if (!p.slot) p.slot = w.nextSlot++;
        kept.insert(p.slot);
        auto old = stored.printers.find(p.slot);
        auto known = g_known.find(p.slot);
        if (old != stored.printers.end() && known != g_known.end() && known->second.bytes == old->second &&
            known->second.printer == p)
            continue;  // as it was read
        std::vector<BYTE> bytes = serializePrinter(p);
        if (old != stored.printers.end() && old->second.size() == bytes.size() &&
            std::memcmp(old->second.data(), bytes.data(), bytes.size()) == 0)
            continue;
        LONG rc = RegSetValueExA(printersKey, slotName(p.slot).c_str(), 0, REG_BINARY, bytes.data(),
                                 DWORD(bytes.size()));
        if (rc != ERROR_SUCCESS) return DWORD(rc);
        if (std::optional<Printer> again = deserializePrinter(bytes)) {
            again->slot = p.slot;
            g_known[p.slot] = Known{std::string(bytes.begin(), bytes.end()), std::move(*again)};
        }
    }
    for (const auto& [slot, data] : stored.printers)
        if (!kept.count(slot)) {
            LONG rc = RegDeleteValueA(printersKey, slotName(slot).c_str());
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return DWORD(rc);
        }
    std::vector<BYTE> header = serializeHeader(w);
    if (header != stored.header) {
        LONG rc = RegSetValueExA(key, kHeaderValue, 0, REG_BINARY, header.data(), DWORD(header.size()));
        if (rc != ERROR_SUCCESS) return DWORD(rc);
    }
    if (stored.legacy) {
        LONG rc = RegDeleteValueA(key, kValue);
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return DWORD(rc);
    }
    return ERROR_SUCCESS;
}

// The moment on the simulation's clock the next effect falls due, when any is pending.
std::optional<uint64_t> nextEffectAt(const World& w) {
    std::optional<uint64_t> in = nextEffectIn(w);
    if (!in) return std::nullopt;
    return w.clock + *in;
}

using RecordKey = std::pair<DWORD, std::size_t>;  // registration, item index

std::map<RecordKey, std::vector<BYTE>> registeredRecords(const World& w) {
    std::map<RecordKey, std::vector<BYTE>> out;
    std::map<std::pair<std::string, std::string>, std::vector<BYTE>> cache;
    for (const Registration& g : w.registrations) {
        const Printer* p = w.find(g.printer);
        if (!p) continue;
        for (std::size_t i = 0; i < g.items.size(); ++i) {
            auto key = std::make_pair(g.printer, g.items[i].first);
            auto c = cache.find(key);
            if (c == cache.end())
                c = cache.emplace(key, buildItem(w, *p, g.items[i].first).value_or(std::vector<BYTE>{}))
                        .first;
            out[{g.id, i}] = c->second;
        }
    }
    return out;
}

}  // namespace

uint64_t simNow() { return uint64_t(int64_t(inkw::clock::nowMs()) + timeBase()); }

bool processAlive(DWORD pid) { return inkw::processes::exists(pid); }

DWORD rememberEvent(HANDLE event) {
    std::lock_guard<std::mutex> l(g_eventsLock);
    DWORD id = (DWORD(::getpid()) << 12) ^ g_nextEvent++;
    g_events[id] = event;
    return id;
}

void forgetEvent(DWORD id) {
    std::lock_guard<std::mutex> l(g_eventsLock);
    g_events.erase(id);
}

namespace {

// The transactions of this process, whichever copy of the stand-in runs them (the library and a
// program that links the simulator), take turns together with their deliveries: a change's
// messages are posted before the process's next change lands, so a thread that ticks or changes
// and then reads its queue sees what the ticker's change just before it posted.
class ProcessTurn {
public:
    ProcessTurn() {
        static HANDLE turn =
            CreateMutexA(nullptr, FALSE, ("STATHUB.Turn." + std::to_string(::getpid())).c_str());
        DWORD r = turn ? WaitForSingleObject(turn, INFINITE) : WAIT_FAILED;
        if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED) held_ = turn;
    }
    ~ProcessTurn() {
        if (held_) ReleaseMutex(held_);
    }
    ProcessTurn(const ProcessTurn&) = delete;
    ProcessTurn& operator=(const ProcessTurn&) = delete;

private:
    HANDLE held_ = nullptr;
};

}  // namespace

LONG transact(const std::function<LONG(World&)>& body) {
    ProcessTurn turn;
    std::vector<Delivery> out;
    std::set<DWORD> wake;
    LONG result = kOk;
    const DWORD self = DWORD(::getpid());
    uint64_t now = simNow();
    DWORD err = inkw::registry::batch([&]() -> DWORD {
        out.clear();
        wake.clear();
        HKEY key = nullptr, printersKey = nullptr;
        LONG rc =
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (rc != ERROR_SUCCESS) return DWORD(rc);
        rc =
            RegCreateKeyExA(key, kPrintersKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &printersKey, nullptr);
        if (rc != ERROR_SUCCESS) {
            RegCloseKey(key);
            return DWORD(rc);
        }
        World w;
        Stored stored;
        DWORD lrc = loadWorld(key, printersKey, w, stored);
        if (lrc != ERROR_SUCCESS) {
            RegCloseKey(printersKey);
            RegCloseKey(key);
            return lrc;
        }
        auto before = registeredRecords(w);
        const std::optional<uint64_t> dueBefore = nextEffectAt(w);
        advance(w, std::max(w.clock, now), out);
        result = body(w);
        advance(w, w.clock, out);  // what the change has made due at once
        // Tickers wait for the next effect they know of: when this change made one due sooner,
        // every process that follows printers or waits for an answer looks again.
        if (std::optional<uint64_t> due = nextEffectAt(w); due && (!dueBefore || *due < *dueBefore)) {
            for (const Registration& g : w.registrations) wake.insert(g.pid);
            for (const Request& q : w.requests) wake.insert(q.pid);
        }

        // Registrations of windows that are gone, or of processes that have ended, are dropped.
        std::erase_if(w.registrations, [](const Registration& g) {
            return !processAlive(g.pid) || (g.window && !IsWindow(g.window));
        });
        // So are the ended requests of processes that can no longer collect them.
        std::erase_if(w.requests, [](const Request& q) { return q.done && !processAlive(q.pid); });
        auto after = registeredRecords(w);
        for (Registration& g : w.registrations)
            for (std::size_t i = 0; i < g.items.size(); ++i) {
                auto b = before.find({g.id, i});
                if (b == before.end() || b->second == after[{g.id, i}]) continue;
                Delivery d;
                d.pid = g.pid;
                d.window = g.window;
                d.message = g.items[i].second;
                d.eventId = g.eventId;
                out.push_back(d);
            }
        // An event of another process is told through that process's wake-up event.
        for (Delivery& d : out) {
            if (!d.eventId || (d.pid == self && localEvent(d.eventId, nullptr))) continue;
            for (Registration& g : w.registrations)
                if (g.eventId == d.eventId) g.fired = true;
            for (Request& q : w.requests)
                if (q.eventId == d.eventId && q.done) q.fired = true;
            wake.insert(d.pid);
            d.eventId = 0;
            d.window = nullptr;
        }
        // A process collecting its own events that were told while it was away.
        for (Registration& g : w.registrations)
            if (g.fired && g.pid == self && localEvent(g.eventId, nullptr)) {
                g.fired = false;
                out.push_back(Delivery{nullptr, 0, 0, 0, self, g.eventId});
            }
        for (Request& q : w.requests)
            if (q.fired && q.pid == self && localEvent(q.eventId, nullptr)) {
                q.fired = false;
                out.push_back(Delivery{nullptr, 0, 0, 0, self, q.eventId});
            }

        DWORD src = saveWorld(key, printersKey, w, stored);
        RegCloseKey(printersKey);
        RegCloseKey(key);
        return src;
    });
    if (err != ERROR_SUCCESS) return kErrMachine;
    for (const Delivery& d : out) {
        if (d.eventId) {
            HANDLE h = nullptr;
            if (localEvent(d.eventId, &h)) SetEvent(h);
        } else if (d.window) {
            PostMessageA(d.window, d.message, d.wParam, d.lParam);
        }
    }
    for (DWORD pid : wake) {
        HANDLE h = CreateEventA(nullptr, FALSE, FALSE, wakeName(pid).c_str());
        if (h) {
            SetEvent(h);
            CloseHandle(h);
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// The ticker: while a process follows printers, it runs effects when they fall due and collects
// the events other processes told it about. Between those it waits and does nothing: on its
// wake-up event (another process's change made an effect due sooner, or told one of this
// process's events) until the next effect it knows of falls due on the clock.

namespace {

class Ticker {
public:
    ~Ticker() {
        stopNow();
        if (listener_) inkw::clock::removeListener(listener_);
    }
    void acquire() {
        std::lock_guard<std::mutex> l(lock_);
        if (users_++ == 0) {
            stop_ = false;
            if (!wake_) wake_ = CreateEventA(nullptr, FALSE, FALSE, wakeName(DWORD(::getpid())).c_str());
            // A manual clock tells its moves; the ticker hears of one only when it makes an
            // effect due.
            if (!listener_)
                listener_ = inkw::clock::addListener([this] {
                    if (simNow() >= due_.load() && wake_) SetEvent(wake_);
                });
            due_ = 0;
            thread_ = std::thread([this] { run(); });
        }
    }
    void release() {
        bool last = false;
        {
            std::lock_guard<std::mutex> l(lock_);
            last = users_ > 0 && --users_ == 0;
        }
        if (last) stopNow();
    }

private:
    void stopNow() {
        stop_ = true;
        if (wake_) SetEvent(wake_);
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    }
    // How long to wait on the real clock for the next effect; a manual clock wakes the ticker.
    DWORD timeout() const {
        uint64_t due = due_.load();
        if (due == UINT64_MAX || inkw::clock::isManual()) return INFINITE;
        uint64_t now = simNow();
        return now >= due ? 0 : DWORD(std::min<uint64_t>(due - now, 0x7FFFFFFF));
    }
    void run() {
        bool look = true;  // once at the start
        while (!stop_) {
            // due_ is kept before this check, so a move of the clock past it from now on is told.
            if (!look && simNow() < due_.load()) {
                DWORD r = wake_ ? WaitForSingleObject(wake_, timeout()) : WAIT_FAILED;
                if (stop_) break;
                if (r == WAIT_FAILED) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                look = r == WAIT_OBJECT_0 || simNow() >= due_.load();
                if (!look) continue;
            }
            look = false;
            std::optional<uint64_t> next;
            uint64_t at = 0;
            transact([&](World& w) {
                next = nextEffectIn(w);
                at = w.clock;
                return kOk;
            });
            due_ = next ? at + *next : UINT64_MAX;
        }
    }

    std::mutex lock_;
    int users_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> due_{0};
    HANDLE wake_ = nullptr;
    inkw::clock::ListenerId listener_ = 0;
    std::thread thread_;
};

Ticker& ticker() {
    static Ticker t;
    return t;
}

}  // namespace

void tickerAcquire() { ticker().acquire(); }
void tickerRelease() { ticker().release(); }

}  // namespace stathub
