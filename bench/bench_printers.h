// Spooler printers for the benchmarks: local printers on LPT1: with the plain print processor.
#pragma once
#include <windows.h>
#include <winspool.h>

#include <cstdio>

namespace bench {

inline bool addLocalPrinter(const char* name, const char* driver) {
    PRINTER_INFO_2A p{};
    p.pPrinterName = const_cast<LPSTR>(name);
    p.pDriverName = const_cast<LPSTR>(driver);
    p.pPortName = const_cast<LPSTR>("LPT1:");
    p.pPrintProcessor = const_cast<LPSTR>("winprint");
    p.pDatatype = const_cast<LPSTR>("RAW");
    p.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
    if (!h) return false;
    ClosePrinter(h);
    return true;
}

// Adds "Bench 00000", "Bench 00001", ... until `have` reaches `count`.
inline bool growTo(int& have, int count, const char* driver) {
    for (; have < count; ++have) {
        char name[32];
        std::snprintf(name, sizeof name, "Bench %05d", have);
        if (!addLocalPrinter(name, driver)) return false;
    }
    return true;
}

}  // namespace bench
