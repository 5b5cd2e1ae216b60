// This process's watchers of the printers it reads over IPP: one thread per printer while the
// process has connections to it. A watcher takes the printer's events where it offers them
// (Create-Printer-Subscriptions and Get-Notifications), otherwise it looks again after an
// interval that adapts: short while something changes or a job is at the printer, longer while a
// window shows the printer, longest when idle. Every change it finds is one transaction on the
// machine's printers, so the registered windows are told as for a simulated printer.
#pragma once
#include <cstdint>
#include <string>

namespace stathub::ipp {

// How often a watcher looks, in milliseconds.
struct Intervals {
    int changing = 200;  // for a few seconds after a change, and while jobs are at the printer
    int shown = 500;     // while a window of this process shows the printer
    int idle = 1000;
    int timeout = 2000;  // each request
};
inline constexpr Intervals kIntervals{};

void watchAcquire(const std::string& printer, const std::string& uri);
void watchRelease(const std::string& printer);
// A window of this process began (+1) or ended (-1) showing the printer.
void watchShown(const std::string& printer, int delta);
// Look again at once (after a job command).
void watchNow(const std::string& printer);

// One look at the printer now, its answer written to the machine's printers (printer-sim show).
void lookOnce(const std::string& printer, const std::string& uri);

// Counters of this process's watcher of a printer, for tests and benchmarks: looks made, events
// received, waits for events begun and changes found.
struct WatchCounts {
    uint64_t brief = 0, full = 0, events = 0, waits = 0, changes = 0;
};
WatchCounts watchCounts(const std::string& printer);

}  // namespace stathub::ipp
