#include "inkw_test/printers.h"

#include <winspool.h>

namespace inkw_test {

::testing::AssertionResult addPrinter(const std::string& name, const std::string& driver,
                                      const std::string& port, const std::string& processor,
                                      DWORD attributes) {
    std::string n = name, d = driver, p = port, pp = processor, dt = "RAW";
    PRINTER_INFO_2A info{};
    info.pPrinterName = n.data();
    info.pDriverName = d.data();
    info.pPortName = p.data();
    info.pPrintProcessor = pp.data();
    info.pDatatype = dt.data();
    info.Attributes = attributes;
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (!h)
        return ::testing::AssertionFailure()
               << "AddPrinterA(" << name << ") failed, error " << GetLastError();
    ClosePrinter(h);
    return ::testing::AssertionSuccess();
}

}  // namespace inkw_test
