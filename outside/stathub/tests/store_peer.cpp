// A process of the store's concurrency test: changes its own share of the printers ROUNDS times,
// one transaction each, and in every transaction compares each printer the store handed it with
// that printer's value read straight from the registry in the same transaction. Exits with the
// number of printers it found not as stored (at most 100), or 101 when a transaction failed.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <inkw/registry.h>

#include "store.h"
#include "world.h"

int main(int argc, char** argv) {
    if (argc < 4) return 102;
    const int rounds = std::atoi(argv[1]), share = std::atoi(argv[2]), shares = std::atoi(argv[3]);
    int stale = 0;
    for (int r = 0; r < rounds; ++r) {
        LONG rc = stathub::transact([&](stathub::World& w) -> LONG {
            HKEY key = nullptr;
            std::vector<inkw::registry::Value> values;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Inkwarden Platform\\Printer Simulator\\Printers",
                              0, KEY_READ, &key) != ERROR_SUCCESS ||
                inkw::registry::readValues(key, &values) != ERROR_SUCCESS)
                ++stale;
            if (key) RegCloseKey(key);
            for (const inkw::registry::Value& v : values) {
                std::optional<stathub::Printer> stored =
                    stathub::deserializePrinter(std::vector<BYTE>(v.data.begin(), v.data.end()));
                const DWORD slot = DWORD(std::strtoul(v.name.c_str(), nullptr, 16));
                for (const stathub::Printer& p : w.printers)
                    if (p.slot == slot && stored) {
                        stored->slot = slot;
                        stale += !(*stored == p);
                    }
            }
            for (std::size_t i = std::size_t(share); i < w.printers.size(); i += std::size_t(shares))
                w.printers[i].location = "round " + std::to_string(r);
            // Now and then a printer of another share, so that two processes change one printer.
            if (r % 5 == 0 && !w.printers.empty())
                ++w.printers[std::size_t(r + share) % w.printers.size()].pageCount;
            return 0;
        });
        if (rc != 0) return 101;
    }
    return stale > 100 ? 100 : stale;
}
