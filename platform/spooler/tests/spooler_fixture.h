// A fresh machine with what a Windows NT installation brings (local ports, winprint) and the
// drivers, monitor and print processor the suite's printers use.
#pragma once
#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <string>
#include <vector>

#include <inkw/spooler.h>
#include <inkw_test/fresh_machine.h>

namespace spooler_test {

class SpoolerMachine : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        chooseVersion();
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        for (const char* driver : {"ZOK Quillmark 450", "Generic Text"}) {
            inkw::spooler::DriverSpec d;
            d.name = driver;
            d.driverPath = "RASDD.DLL";
            d.dataFile = "QM450.DLL";
            d.configFile = "RASDDUI.DLL";
            d.helpFile = "RASDDUI.HLP";
            d.dependentFiles = {"A.DLL", "B.DLL"};
            ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
        }
        ASSERT_TRUE(inkw::spooler::addMonitor("ZOK Network Port", "zoknp.dll").ok());
        ASSERT_TRUE(inkw::spooler::addPort("ZOK Network Port", "ZNP_10.0.0.5").ok());
        ASSERT_TRUE(inkw::spooler::addPrintProcessor("ZOKPDD", "zokpdd.dll", {"RAW"}).ok());
        cookie_ = inkw::spooler::addChangeListener([this](const char* s) { notices.emplace_back(s); });
    }
    void TearDown() override {
        inkw::spooler::removeChangeListener(cookie_);
        FreshMachine::TearDown();
    }

    // The machine's Windows version, set before anything is installed (default: NT 4.0).
    virtual void chooseVersion() {}

    // AddPrinterA at level 2 with the usual fields; the handle is closed. Answers the error code.
    static DWORD add(const char* name, const char* driver = "ZOK Quillmark 450",
                     const char* port = "LPT1:", const char* processor = "winprint",
                     DWORD attributes = PRINTER_ATTRIBUTE_LOCAL, const char* location = "2F") {
        PRINTER_INFO_2A p{};
        p.pPrinterName = const_cast<LPSTR>(name);
        p.pDriverName = const_cast<LPSTR>(driver);
        p.pPortName = const_cast<LPSTR>(port);
        p.pPrintProcessor = const_cast<LPSTR>(processor);
        p.pDatatype = const_cast<LPSTR>("RAW");
        p.pLocation = const_cast<LPSTR>(location);
        p.pComment = const_cast<LPSTR>("comment");
        p.Attributes = attributes;
        p.Priority = 1;
        SetLastError(0);
        HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
        if (!h) return GetLastError();
        ClosePrinter(h);
        return ERROR_SUCCESS;
    }

    std::vector<std::string> notices;

private:
    int cookie_ = 0;
};

// EnumPrintersA twice (size, then data), as the suite calls it.
template <typename T>
std::vector<T> enumPrinters(DWORD flags, DWORD level, std::vector<BYTE>* storage) {
    DWORD needed = 0, returned = 0;
    EnumPrintersA(flags, nullptr, level, nullptr, 0, &needed, &returned);
    storage->assign(needed, 0xCD);
    if (!EnumPrintersA(flags, nullptr, level, storage->data(), needed, &needed, &returned)) return {};
    auto* first = reinterpret_cast<T*>(storage->data());
    return std::vector<T>(first, first + returned);
}

inline std::string str(LPCSTR s) { return s ? s : "<null>"; }

inline std::string regString(HKEY root, const std::string& path, const char* value) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
    char buf[512] = {};
    DWORD size = sizeof buf - 1, type = 0;
    LONG rc = RegQueryValueExA(k, value, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS ? std::string(buf) : "<no value>";
}

}  // namespace spooler_test
