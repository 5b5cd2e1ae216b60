// The watchers of printers read over IPP. A look is a small request for the printer's state
// (printer-state, reasons, acceptance, queued jobs); only when that moved, when jobs are at the
// printer, now and then for the paper levels, or when asked, the full look follows (trays, media,
// markers, jobs). What the full look finds is written only when it differs from the last one.
#include "ipp_watch.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "codes.h"
#include "ipp_client.h"
#include "ipp_status.h"
#include "store.h"

namespace stathub::ipp {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kChangingFor = std::chrono::seconds(3);  // fast looks after a change
constexpr int kBriefLooksPerFull = 10;                  // the paper levels at least this often
constexpr int kLeaseSeconds = 3600;
constexpr auto kSubscribeRetry = std::chrono::seconds(60);
constexpr int kEventWaitMs = 30000;

struct Watch {
    std::string printer, uri;
    int users = 0;
    std::atomic<int> shown{0};
    std::atomic<bool> stop{false}, wake{false};
    std::mutex lock;
    std::condition_variable cv;
    std::thread thread;
    std::atomic<uint64_t> brief{0}, full{0}, events{0}, waits{0}, changes{0};
};

void publish(const std::string& printer, const std::string& uri, const Observation& o) {
    transact([&](World& w) -> LONG {
        Printer* p = w.find(printer);
        if (p && p->ipp.uri == uri) applyObservation(*p, o);
        return kOk;
    });
}

bool briefDiffers(const Observation& a, const Observation& b) {
    return a.presence != b.presence || a.state != b.state || a.reasons != b.reasons ||
           a.accepting != b.accepting || a.queuedJobs != b.queuedJobs;
}

// INKW_STATHUB_IPP_POLL_MS: a fixed poll instead of the adaptive watch, for comparison in the
// benchmarks: every that many milliseconds all the printer's attributes and its jobs.
int fixedPollMs() {
    const char* v = std::getenv("INKW_STATHUB_IPP_POLL_MS");
    return v ? std::clamp(std::atoi(v), 0, 3600000) : 0;
}

void runFixed(Watch& w, int periodMs) {
    IppClient client(w.uri, kIntervals.timeout, &w.stop, &w.wake);
    Observation last;
    bool have = false;
    while (!w.stop) {
        Observation o = client.lookFully(true);
        ++w.full;
        if (w.stop) break;
        if (!have || !o.sameAs(last)) {
            publish(w.printer, w.uri, o);
            ++w.changes;
        }
        last = o;
        have = true;
        std::unique_lock<std::mutex> l(w.lock);
        w.cv.wait_for(l, milliseconds(periodMs), [&] { return w.stop.load() || w.wake.exchange(false); });
    }
}

void run(Watch& w) {
    if (int fixed = fixedPollMs()) return runFixed(w, fixed);
    IppClient client(w.uri, kIntervals.timeout, &w.stop, &w.wake);
    Observation last;
    bool have = false;
    auto lastChange = Clock::now() - std::chrono::hours(1);
    int briefLooks = 0;
    int subscription = 0;
    auto subscribeAt = Clock::now();
    bool eventArrived = false;
    while (!w.stop) {
        const bool asked = w.wake.exchange(false) || eventArrived;
        eventArrived = false;
        bool full = !have || asked || briefLooks >= kBriefLooksPerFull || !last.jobs.empty() ||
                    last.presence != Presence::Answering;
        Observation o;
        if (!full) {
            o = client.lookBriefly();
            ++w.brief;
            ++briefLooks;
            full = briefDiffers(o, last);
        }
        if (full && !w.stop) {
            o = client.lookFully();
            ++w.full;
            // One missed answer from a printer that was there is asked again before it counts.
            if (o.presence != Presence::Answering && have && last.presence == Presence::Answering &&
                !w.stop) {
                o = client.lookFully();
                ++w.full;
            }
            if (w.stop) break;  // an answer cut short by the stop says nothing of the printer
            briefLooks = 0;
            if (!have || !o.sameAs(last)) {
                publish(w.printer, w.uri, o);
                ++w.changes;
                lastChange = Clock::now();
            }
            last = o;
            have = true;
        }

        const auto now = Clock::now();
        int interval = w.shown > 0 ? kIntervals.shown : kIntervals.idle;
        if (now - lastChange < kChangingFor || !last.jobs.empty()) interval = kIntervals.changing;

        // Where the printer sends events, wait for them instead of looking again; a look still
        // follows each wait, so a lost event costs no more than the wait.
        if (last.presence == Presence::Answering && last.notifications) {
            if (!subscription && now >= subscribeAt) {
                subscription = client.subscribe(kLeaseSeconds);
                if (!subscription) subscribeAt = now + kSubscribeRetry;
            }
            if (subscription && interval != kIntervals.changing) {
                ++w.waits;
                int r = client.waitForEvents(subscription, kEventWaitMs);
                if (r > 0) {
                    ++w.events;
                    eventArrived = true;
                } else if (r < 0 && !w.stop) {
                    subscription = 0;
                    subscribeAt = Clock::now() + kSubscribeRetry;
                }
                continue;
            }
        }
        std::unique_lock<std::mutex> l(w.lock);
        w.cv.wait_for(l, milliseconds(interval), [&] { return w.stop.load() || w.wake.load(); });
    }
    if (subscription) {
        w.stop = false;  // the last request: let it be made
        client.unsubscribe(subscription);
    }
}

class Watches {
public:
    ~Watches() {
        std::map<std::string, std::unique_ptr<Watch>> all;
        {
            std::lock_guard<std::mutex> l(lock_);
            all.swap(watches_);
        }
        for (auto& [name, w] : all) stop(*w);
    }
    void acquire(const std::string& printer, const std::string& uri) {
        std::lock_guard<std::mutex> l(lock_);
        std::unique_ptr<Watch>& w = watches_[printer];
        if (!w) {
            w = std::make_unique<Watch>();
            w->printer = printer;
            w->uri = uri;
            Watch* raw = w.get();
            w->thread = std::thread([raw] { run(*raw); });
        }
        ++w->users;
    }
    void release(const std::string& printer) {
        std::unique_ptr<Watch> ended;
        {
            std::lock_guard<std::mutex> l(lock_);
            auto it = watches_.find(printer);
            if (it == watches_.end() || --it->second->users > 0) return;
            ended = std::move(it->second);
            watches_.erase(it);
        }
        stop(*ended);
    }
    template <typename F>
    void with(const std::string& printer, F f) {
        std::lock_guard<std::mutex> l(lock_);
        auto it = watches_.find(printer);
        if (it != watches_.end()) f(*it->second);
    }

private:
    static void stop(Watch& w) {
        {
            std::lock_guard<std::mutex> l(w.lock);
            w.stop = true;
        }
        w.cv.notify_all();
        if (w.thread.joinable()) w.thread.join();
    }
    std::mutex lock_;
    std::map<std::string, std::unique_ptr<Watch>> watches_;
};

Watches& watches() {
    static Watches w;
    return w;
}

}  // namespace

void watchAcquire(const std::string& printer, const std::string& uri) { watches().acquire(printer, uri); }
void watchRelease(const std::string& printer) { watches().release(printer); }

void watchShown(const std::string& printer, int delta) {
    watches().with(printer, [&](Watch& w) {
        w.shown += delta;
        w.wake = true;  // a window that opens wants the printer as it is now
        w.cv.notify_all();
    });
}

void watchNow(const std::string& printer) {
    watches().with(printer, [](Watch& w) {
        {
            std::lock_guard<std::mutex> l(w.lock);
            w.wake = true;
        }
        w.cv.notify_all();
    });
}

void lookOnce(const std::string& printer, const std::string& uri) {
    IppClient client(uri, kIntervals.timeout);
    publish(printer, uri, client.lookFully());
}

WatchCounts watchCounts(const std::string& printer) {
    WatchCounts c;
    watches().with(printer, [&](Watch& w) {
        c = {w.brief.load(), w.full.load(), w.events.load(), w.waits.load(), w.changes.load()};
    });
    return c;
}

}  // namespace stathub::ipp
