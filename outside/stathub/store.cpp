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
#include <random>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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
// change writes only what it changed and a read writes nothing. The header names the stamp of
// each printer's value, so a transaction reads only the values written since this process last
// saw them. A machine that still holds the whole world in the single value of earlier versions
// is read from it once and moved over.
constexpr const char* kHeaderValue = "State";
constexpr const char* kPrintersKey = "Printers";
// More values than this to read, and over a quarter of them: the key is read in one pass.
constexpr std::size_t kFewValues = 16;

// What this process knows of the stored printers: for each slot, the stamp of the value it last
// read or wrote there and the printer those bytes make; and the printers the last transaction
// left, handed whole to the next one (each equal to its slot's kept printer). So a transaction
// reads and parses only the values whose stamp moved, and writes only the printers that differ
// from what it kept. A stamp is drawn at random for each write, so an entry never stands for
// another machine's value or for a write that was rolled back. Transactions run one at a time in
// a process (inside the registry's transaction), and each takes the whole of it while it runs.
struct Kept {
    uint64_t stamp = 0;     // 0: read from a header without stamps, good for this transaction only
    uint64_t loadedBy = 0;  // the transaction that last found it as stored
    Printer printer;
};
struct Cache {
    std::unordered_map<DWORD, Kept> bySlot;
    std::vector<Printer> left;
    uint64_t serial = 0;  // transactions that loaded printers
};
Cache g_cache;

// A stamp for a value being written: never 0, and drawn afresh in a forked child.
uint64_t freshStamp() {
    static std::mt19937_64 draw;
    static pid_t owner = 0;
    if (owner != ::getpid()) {
        owner = ::getpid();
        std::random_device device;
        std::seed_seq seed{device(), device(), unsigned(owner), unsigned(monotonicMs())};
        draw.seed(seed);
    }
    uint64_t stamp = 0;
    while (!stamp) stamp = draw();
    return stamp;
}

struct Stored {
    std::vector<BYTE> header;
    std::vector<StoredPrinter> slots;  // as the header names them
    std::vector<Kept*> kept;           // what is kept of each, as stored now (or none)
    uint64_t serial = 0;               // the kept printers this transaction found as stored
    std::vector<DWORD> strays;         // values of slots the header does not name
    bool legacy = false;               // read from the single value
};

std::string slotName(DWORD slot) {
    char name[16];
    std::snprintf(name, sizeof name, "%08X", unsigned(slot));
    return name;
}

// The slot a value's name stands for. Only the name a write gives a slot is its value: another
// spelling of the same number ("1", "0x1") would stand in for the value writes change.
bool slotOf(const std::string& name, DWORD* slot) {
    char* end = nullptr;
    *slot = DWORD(std::strtoul(name.c_str(), &end, 16));
    return !name.empty() && end && *end == 0 && name == slotName(*slot);
}

// One value into bytes (kept as large as it has been, so that most reads are one call).
DWORD readValue(HKEY key, const char* name, std::vector<BYTE>& bytes, bool* found) {
    *found = false;
    if (bytes.size() < 1024) bytes.resize(1024);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = DWORD(bytes.capacity()), type = 0;
        bytes.resize(size);
        LONG rc = RegQueryValueExA(key, name, nullptr, &type, bytes.data(), &size);
        if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
        if (rc == ERROR_MORE_DATA) {
            bytes.resize(size);
            continue;
        }
        if (rc != ERROR_SUCCESS) return DWORD(rc);
        bytes.resize(size);
        *found = true;
        return ERROR_SUCCESS;
    }
    return ERROR_MORE_DATA;
}

// The world's printers in the header's order: the ones this process kept as they are, the others
// read from their values.
DWORD loadPrinters(HKEY printersKey, World& w, Stored& stored, Cache& cache) {
    const std::size_t n = stored.slots.size();
    std::vector<char> stale(n, 0);
    std::vector<Kept*>& keptAt = stored.kept;  // (an element of the map stays where it is)
    keptAt.assign(n, nullptr);
    std::size_t staleCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const StoredPrinter& s = stored.slots[i];
        auto k = cache.bySlot.find(s.slot);
        if (k != cache.bySlot.end()) keptAt[i] = &k->second;
        if (!s.stamp || !keptAt[i] || keptAt[i]->stamp != s.stamp) {
            stale[i] = 1;
            ++staleCount;
        }
    }
    if (staleCount) {
        std::unordered_map<DWORD, std::string> read;
        if (staleCount > kFewValues && staleCount * 4 > n) {
            std::unordered_set<DWORD> named;
            for (const StoredPrinter& s : stored.slots) named.insert(s.slot);
            std::vector<inkw::registry::Value> values;
            if (DWORD rc = inkw::registry::readValues(printersKey, &values); rc != ERROR_SUCCESS) return rc;
            for (inkw::registry::Value& v : values) {
                DWORD slot = 0;
                if (!slotOf(v.name, &slot)) continue;
                if (named.count(slot))
                    read[slot] = std::move(v.data);
                else
                    stored.strays.push_back(slot);  // removed by the next write
            }
        } else {
            std::vector<BYTE> bytes;
            for (std::size_t i = 0; i < n; ++i) {
                if (!stale[i]) continue;
                const DWORD slot = stored.slots[i].slot;
                bool found = false;
                if (DWORD rc = readValue(printersKey, slotName(slot).c_str(), bytes, &found);
                    rc != ERROR_SUCCESS)
                    return rc;
                if (found) read[slot].assign(bytes.begin(), bytes.end());
            }
        }
        bool erased = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!stale[i]) continue;
            const StoredPrinter& s = stored.slots[i];
            auto data = read.find(s.slot);
            std::optional<Printer> p;
            if (data != read.end())
                p = deserializePrinter(std::vector<BYTE>(data->second.begin(), data->second.end()));
            if (!p) {
                erased = cache.bySlot.erase(s.slot) || erased;  // a damaged printer is dropped
                keptAt[i] = nullptr;
                continue;
            }
            p->slot = s.slot;
            Kept& k = cache.bySlot[s.slot];
            k = Kept{s.stamp, 0, std::move(*p)};
            keptAt[i] = &k;
        }
        // A slot the header names twice may have lost what another place of it points at.
        if (erased)
            for (std::size_t i = 0; i < n; ++i) {
                auto k = cache.bySlot.find(stored.slots[i].slot);
                keptAt[i] = k == cache.bySlot.end() ? nullptr : &k->second;
            }
    }

    // The printers the last transaction left are taken over whole where the header still names
    // them in the same order; each read anew, or out of place, is copied from what was kept.
    const uint64_t serial = ++cache.serial;
    stored.serial = serial;
    bool inPlace = cache.left.size() == n;
    for (std::size_t i = 0; inPlace && i < n; ++i) inPlace = cache.left[i].slot == stored.slots[i].slot;
    std::vector<Printer> left = std::exchange(cache.left, {});
    std::unordered_map<DWORD, std::size_t> leftAt;
    if (!inPlace)
        for (std::size_t i = 0; i < left.size(); ++i) leftAt.emplace(left[i].slot, i);
    if (inPlace) w.printers = std::move(left);
    std::size_t loaded = 0, placed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const DWORD slot = stored.slots[i].slot;
        if (!keptAt[i]) continue;  // dropped
        Kept& kept = *keptAt[i];
        const bool again = kept.loadedBy == serial;  // a slot the header names twice
        kept.loadedBy = serial;
        loaded += !again;
        if (inPlace) {
            if (stale[i] || again) w.printers[i] = kept.printer;
            if (placed != i) w.printers[placed] = std::move(w.printers[i]);
        } else if (auto at = leftAt.find(slot); at != leftAt.end() && !stale[i] && !again) {
            w.printers.push_back(std::move(left[at->second]));
        } else {
            w.printers.push_back(kept.printer);
        }
        ++placed;
    }
    if (inPlace) w.printers.resize(placed);
    // What is kept of printers removed meanwhile goes.
    if (cache.bySlot.size() > loaded)
        std::erase_if(cache.bySlot, [&](const auto& e) { return e.second.loadedBy != serial; });
    return ERROR_SUCCESS;
}

DWORD loadWorld(HKEY key, HKEY printersKey, World& w, Stored& stored, Cache& cache) {
    static std::size_t headerSize = 0;  // the last one's, so that most reads are one call
    stored.header.reserve(headerSize + 256);
    bool found = false;
    if (DWORD rc = readValue(key, kHeaderValue, stored.header, &found); rc != ERROR_SUCCESS) return rc;
    if (!found) stored.header.clear();
    headerSize = stored.header.size();
    if (found && deserializeHeader(stored.header, w, stored.slots))
        return loadPrinters(printersKey, w, stored, cache);
    stored.header.clear();
    // Without a header that names them, every printer's value there is is removed by the next
    // write, also when the header is damaged and the world starts again empty.
    std::vector<inkw::registry::Value> values;
    if (DWORD rc = inkw::registry::readValues(printersKey, &values); rc != ERROR_SUCCESS) return rc;
    for (const inkw::registry::Value& v : values)
        if (DWORD slot = 0; slotOf(v.name, &slot)) stored.strays.push_back(slot);
    std::vector<BYTE> single;
    if (DWORD rc = readValue(key, kValue, single, &found); rc != ERROR_SUCCESS) return rc;
    if (found) {
        w = deserialize(single);
        stored.legacy = true;
    }
    return ERROR_SUCCESS;
}

// running: an effect is pending.
DWORD saveWorld(HKEY key, HKEY printersKey, World& w, const Stored& stored, Cache& cache, bool running) {
    // With nothing running, the time the effects have run up to means nothing: it is kept as 0
    // so that time passing alone changes nothing stored.
    if (!running) w.clock = 0;
    std::vector<uint64_t> stamps(w.printers.size(), 0);
    // Most changes keep every printer in its place: then none was removed.
    bool samePlaces = w.printers.size() == stored.slots.size();
    for (std::size_t i = 0; i < w.printers.size(); ++i) {
        Printer& p = w.printers[i];
        if (!p.slot) p.slot = w.nextSlot++;
        samePlaces = samePlaces && p.slot == stored.slots[i].slot;
        // What was kept of it, when it was found as stored: mostly in its place in the header.
        Kept* was = i < stored.kept.size() && stored.slots[i].slot == p.slot ? stored.kept[i] : nullptr;
        if (!was)
            if (auto k = cache.bySlot.find(p.slot); k != cache.bySlot.end()) was = &k->second;
        if (was && (!stored.serial || was->loadedBy != stored.serial)) was = nullptr;
        std::vector<BYTE> bytes;
        if (was) {
            // As it was read, or changed and back to the same bytes: its value stays.
            bool same = was->printer == p;
            if (!same) {
                bytes = serializePrinter(p);
                if (bytes == serializePrinter(was->printer)) {
                    p = was->printer;
                    same = true;
                }
            }
            if (same) {
                if (!was->stamp) was->stamp = freshStamp();  // from a header without stamps
                stamps[i] = was->stamp;
                continue;
            }
        } else {
            bytes = serializePrinter(p);
        }
        LONG rc = RegSetValueExA(printersKey, slotName(p.slot).c_str(), 0, REG_BINARY, bytes.data(),
                                 DWORD(bytes.size()));
        if (rc != ERROR_SUCCESS) return DWORD(rc);
        stamps[i] = freshStamp();
        // What the next transaction gets is what the value reads back as.
        if (std::optional<Printer> again = deserializePrinter(bytes)) {
            again->slot = p.slot;
            p = *again;
            cache.bySlot[p.slot] = Kept{stamps[i], 0, std::move(*again)};
        } else if (auto k = cache.bySlot.find(p.slot); k != cache.bySlot.end()) {
            k->second = Kept{};  // stands for nothing stored (and stays where it is)
        }
    }
    auto remove = [&](DWORD slot) -> DWORD {
        cache.bySlot.erase(slot);
        LONG rc = RegDeleteValueA(printersKey, slotName(slot).c_str());
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : DWORD(rc);
    };
    if (!samePlaces || !stored.strays.empty()) {
        std::unordered_set<DWORD> kept;
        for (const Printer& p : w.printers) kept.insert(p.slot);
        for (const StoredPrinter& s : stored.slots)
            if (!kept.count(s.slot))
                if (DWORD rc = remove(s.slot)) return rc;
        for (DWORD slot : stored.strays)
            if (!kept.count(slot))
                if (DWORD rc = remove(slot)) return rc;
    }
    std::vector<BYTE> header = serializeHeader(w, stamps);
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
        // Taken whole: a transaction that fails or throws leaves nothing kept, and the next one
        // reads every printer.
        Cache cache = std::exchange(g_cache, Cache{});
        DWORD lrc = loadWorld(key, printersKey, w, stored, cache);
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
        const std::optional<uint64_t> due = nextEffectAt(w);
        if (due && (!dueBefore || *due < *dueBefore)) {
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

        // (What is dropped below holds no running time.)
        DWORD src = saveWorld(key, printersKey, w, stored, cache, due.has_value());
        RegCloseKey(printersKey);
        RegCloseKey(key);
        if (src == ERROR_SUCCESS) {
            cache.left = std::move(w.printers);
            g_cache = std::move(cache);
        }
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

LONG look(const std::function<LONG(const World&)>& body) {
    LONG result = kOk;
    DWORD err = inkw::registry::snapshot([&]() -> DWORD {
        World w;
        HKEY key = nullptr, printersKey = nullptr;
        LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key);
        if (rc == ERROR_SUCCESS) rc = RegOpenKeyExA(key, kPrintersKey, 0, KEY_READ, &printersKey);
        if (rc == ERROR_FILE_NOT_FOUND) {
            // Nothing was ever stored: the empty world.
            if (key) RegCloseKey(key);
            result = body(w);
            return ERROR_SUCCESS;
        }
        if (rc != ERROR_SUCCESS) {
            if (key) RegCloseKey(key);
            return DWORD(rc);
        }
        Stored stored;
        // A cache of its own: the process's one belongs to the transaction running meanwhile.
        Cache cache;
        DWORD lrc = loadWorld(key, printersKey, w, stored, cache);
        RegCloseKey(printersKey);
        RegCloseKey(key);
        if (lrc != ERROR_SUCCESS) return lrc;
        result = body(w);
        return ERROR_SUCCESS;
    });
    return err == ERROR_SUCCESS ? result : kErrMachine;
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
            // effect due, or when the clock is real again.
            if (!listener_)
                listener_ = inkw::clock::addListener([this] {
                    // Also when the clock went back to real time: the wait needs a timeout again.
                    if ((simNow() >= due_.load() || !inkw::clock::isManual()) && wake_) SetEvent(wake_);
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
