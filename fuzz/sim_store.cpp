// The printer simulator's world as a process reads it from the machine's registry: a header value
// and one value per printer, any bytes in each and any value names. A transaction over what was
// planted must succeed and leave the world stored in a form that a second transaction reads and
// leaves exactly as it was; a change made then is what the transaction after reads.
//
// An input is the header's length (two bytes, little-endian; 0xFFFF for no header at all) and its
// bytes, then any number of printer values, each its name's length (one byte), the name, the
// value's length (two bytes) and the value. A value cut short by the end of the input is kept
// with what there is of it.
#include <windows.h>
#include <shlwapi.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <inkw/clock.h>
#include <inkw/registry.h>

#include "codes.h"
#include "fuzz_machine.h"
#include "store.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\Inkwarden Platform\\Printer Simulator";

struct Planted {
    bool hasHeader = false;
    std::string header;
    std::vector<std::pair<std::string, std::string>> printers;  // value name, bytes
};

Planted split(const uint8_t* data, size_t size) {
    Planted p;
    size_t at = 0;
    auto take = [&](size_t n) {
        n = std::min(n, size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    };
    auto u16 = [&]() -> size_t {
        if (size - at < 2) {
            at = size;
            return 0;
        }
        size_t v = size_t(data[at]) | size_t(data[at + 1]) << 8;
        at += 2;
        return v;
    };
    size_t headerLength = u16();
    p.hasHeader = headerLength != 0xFFFF;
    if (p.hasHeader) p.header = take(headerLength);
    while (at < size) {
        std::string name = take(data[at++]);
        std::string value = take(u16());
        p.printers.emplace_back(std::move(name), std::move(value));
    }
    return p;
}

// What the machine holds: the header (with a mark for none) and every value of the printers' key.
struct Stored {
    std::string header;
    std::map<std::string, std::string> printers;
    bool operator==(const Stored&) const = default;
};

Stored readStored() {
    Stored s;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        fuzz::broken("the simulator's key is gone after a transaction");
    std::vector<inkw::registry::Value> values;
    if (inkw::registry::readValues(key, &values) != ERROR_SUCCESS)
        fuzz::broken("the key's values do not read");
    s.header = "(none)";
    for (inkw::registry::Value& v : values)
        if (v.name == "State") s.header = "=" + v.data;
    HKEY printers = nullptr;
    if (RegOpenKeyExA(key, "Printers", 0, KEY_READ, &printers) == ERROR_SUCCESS) {
        values.clear();
        if (inkw::registry::readValues(printers, &values) != ERROR_SUCCESS)
            fuzz::broken("the printers' values do not read");
        for (inkw::registry::Value& v : values) s.printers[v.name] = v.data;
        RegCloseKey(printers);
    }
    RegCloseKey(key);
    return s;
}

std::string hex(const std::string& bytes) {
    std::string out;
    char two[4];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

void tellDifference(const Stored& a, const Stored& b) {
    if (a.header != b.header)
        std::fprintf(stderr, "header:\n  %s\n  %s\n", hex(a.header).c_str(), hex(b.header).c_str());
    std::map<std::string, std::pair<std::string, std::string>> both;
    for (const auto& [name, value] : a.printers) both[name].first = "=" + value;
    for (const auto& [name, value] : b.printers) both[name].second = "=" + value;
    for (const auto& [name, values] : both)
        if (values.first != values.second)
            std::fprintf(stderr, "printer %s:\n  %s\n  %s\n", name.c_str(), hex(values.first).c_str(),
                         hex(values.second).c_str());
}

void plant(const Planted& p) {
    DWORD rc = inkw::registry::batch([&]() -> DWORD {
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
        HKEY key = nullptr, printers = nullptr;
        LONG r =
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (r != ERROR_SUCCESS) return DWORD(r);
        r = RegCreateKeyExA(key, "Printers", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &printers, nullptr);
        if (r == ERROR_SUCCESS && p.hasHeader)
            r = RegSetValueExA(key, "State", 0, REG_BINARY, reinterpret_cast<const BYTE*>(p.header.data()),
                               DWORD(p.header.size()));
        // A name the registry refuses (a lone lead byte, a NUL) is simply not planted.
        for (const auto& [name, value] : p.printers)
            if (r == ERROR_SUCCESS)
                RegSetValueExA(printers, name.c_str(), 0, REG_BINARY,
                               reinterpret_cast<const BYTE*>(value.data()), DWORD(value.size()));
        if (printers) RegCloseKey(printers);
        RegCloseKey(key);
        return DWORD(r);
    });
    if (rc != ERROR_SUCCESS) fuzz::broken("the planted world could not be written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::machineRoot();
    // Time stands still, so that two transactions in a row run no effect the first did not.
    static const bool manual = (inkw::clock::useManual(), true);
    (void)manual;
    plant(split(data, size));
    auto look = [](stathub::World&) -> LONG { return stathub::kOk; };
    if (stathub::transact(look) != stathub::kOk) fuzz::broken("a transaction over a planted world failed");
    Stored once = readStored();
    if (stathub::transact(look) != stathub::kOk) fuzz::broken("a transaction over a stored world failed");
    Stored twice = readStored();
    if (!(once == twice)) {
        tellDifference(once, twice);
        fuzz::broken("a world as a transaction stored it changed in the next one");
    }
    // A change made now is what the next transaction reads.
    std::map<DWORD, std::string> changed;
    stathub::transact([&](stathub::World& w) -> LONG {
        for (stathub::Printer& p : w.printers) {
            p.location = "moved " + std::to_string(p.slot);
            changed[p.slot] = p.location;
        }
        return stathub::kOk;
    });
    stathub::transact([&](stathub::World& w) -> LONG {
        for (const stathub::Printer& p : w.printers)
            if (changed.count(p.slot) && p.location != changed[p.slot]) {
                std::fprintf(stderr, "printer %08X: \"%s\"\n", unsigned(p.slot), p.location.c_str());
                fuzz::broken("a printer's change was not read back");
            }
        return stathub::kOk;
    });
    return 0;
}
