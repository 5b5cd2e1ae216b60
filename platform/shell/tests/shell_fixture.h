// A fresh machine with the drivers and printers the shell's folders show, and small helpers
// that read folders the way the suite does.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <winspool.h>

#include <string>
#include <vector>

#include <inkw/spooler.h>
#include <inkw_test/fresh_machine.h>

namespace shell_test {

// AddPrinterA at level 2; answers the error code.
inline DWORD addPrinter(const char* name, DWORD attributes = PRINTER_ATTRIBUTE_LOCAL,
                        const char* share = nullptr) {
    PRINTER_INFO_2A p{};
    p.pPrinterName = const_cast<LPSTR>(name);
    p.pShareName = const_cast<LPSTR>(share);
    p.pDriverName = const_cast<LPSTR>("ZOK Quillmark 450");
    p.pPortName = const_cast<LPSTR>("LPT1:");
    p.pPrintProcessor = const_cast<LPSTR>("winprint");
    p.pDatatype = const_cast<LPSTR>("RAW");
    p.Attributes = attributes;
    p.Priority = 1;
    SetLastError(0);
    HANDLE h = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
    if (!h) return GetLastError();
    ClosePrinter(h);
    return ERROR_SUCCESS;
}

inline DWORD deletePrinter(const char* name) {
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    if (!OpenPrinterA(const_cast<LPSTR>(name), &h, &access)) return GetLastError();
    BOOL ok = DeletePrinter(h);
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    ClosePrinter(h);
    return error;
}

class ShellMachine : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        inkw::spooler::DriverSpec d;
        d.name = "ZOK Quillmark 450";
        d.driverPath = "RASDD.DLL";
        d.dataFile = "QM450.DLL";
        d.configFile = "RASDDUI.DLL";
        ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
    }
    void TearDown() override {
        for (IShellFolder* f : folders_) f->Release();
        for (LPITEMIDLIST p : items_) ILFree(p);
        FreshMachine::TearDown();
    }

    IShellFolder* desktop() {
        IShellFolder* f = nullptr;
        EXPECT_EQ(SHGetDesktopFolder(&f), S_OK);
        if (f) folders_.push_back(f);
        return f;
    }
    IShellFolder* special(int csidl) {
        LPITEMIDLIST pidl = nullptr;
        EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, csidl, &pidl), S_OK);
        if (!pidl) return nullptr;
        items_.push_back(pidl);
        IShellFolder* f = nullptr;
        EXPECT_EQ(desktop()->BindToObject(pidl, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&f)),
                  S_OK);
        if (f) folders_.push_back(f);
        return f;
    }
    // Every item of one enumeration; the identifiers are freed with the test.
    std::vector<LPITEMIDLIST> enumerate(IShellFolder* folder, SHCONTF flags) {
        std::vector<LPITEMIDLIST> out;
        IEnumIDList* e = nullptr;
        EXPECT_EQ(folder->EnumObjects(nullptr, flags, &e), S_OK);
        if (!e) return out;
        LPITEMIDLIST item = nullptr;
        ULONG got = 0;
        while (e->Next(1, &item, &got) == S_OK) {
            EXPECT_EQ(got, 1u);
            out.push_back(item);
            items_.push_back(item);
        }
        e->Release();
        return out;
    }
    static std::string name(IShellFolder* folder, LPCITEMIDLIST item, SHGDNF flags = SHGDN_NORMAL) {
        STRRET s{};
        if (FAILED(folder->GetDisplayNameOf(item, flags, &s))) return "<failed>";
        char buffer[MAX_PATH];
        StrRetToBufA(&s, item, buffer, sizeof buffer);
        return buffer;
    }
    std::vector<std::string> names(IShellFolder* folder, SHCONTF flags, SHGDNF how = SHGDN_NORMAL) {
        std::vector<std::string> out;
        for (LPITEMIDLIST item : enumerate(folder, flags)) out.push_back(name(folder, item, how));
        return out;
    }
    LPITEMIDLIST keep(LPITEMIDLIST pidl) {
        if (pidl) items_.push_back(pidl);
        return pidl;
    }

private:
    std::vector<IShellFolder*> folders_;
    std::vector<LPITEMIDLIST> items_;
};

}  // namespace shell_test
