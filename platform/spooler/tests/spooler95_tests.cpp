// The spooler on Windows 95/98: no printer security, no connections, level 4 unknown, the default
// printer set through its attribute, WIN.INI's own characters refused in names, and the drivers
// of the "Windows 4.0" environment.
#include "spooler_fixture.h"

#include <inkw/machine_settings.h>

using namespace spooler_test;

namespace {

class Spooler95 : public SpoolerMachine {
protected:
    void chooseVersion() override {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::Windows95).ok());
    }
};

TEST_F(Spooler95, DriversLiveInTheWindows40Environment) {
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "System\\CurrentControlSet\\control\\Print\\Environments\\Windows 4.0\\Drivers\\"
                            "ZOK Quillmark 450",
                            0, KEY_READ, &k),
              ERROR_SUCCESS);
    RegCloseKey(k);
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Laser A"), &h, nullptr));
    DWORD needed = 0;
    GetPrinterDriverA(h, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(GetPrinterDriverA(h, nullptr, 2, buf.data(), needed, &needed));
    auto* d = reinterpret_cast<DRIVER_INFO_2A*>(buf.data());
    EXPECT_EQ(str(d->pEnvironment), "Windows 4.0");
    EXPECT_EQ(str(d->pDriverPath), "RASDD.DLL");
    EXPECT_EQ(d->cVersion, 0u);
    ClosePrinter(h);
}

TEST_F(Spooler95, DefaultThroughTheAttributeAndNoSecurity) {
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    char device[128] = {};
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Laser A,ZOK Quillmark 450,LPT1:") << "95 names the driver, not winspool";

    // The group printer of the suite is added with PRINTER_ATTRIBUTE_DEFAULT: on 95 it takes the mark.
    ASSERT_EQ(add("Group", "ZOK Quillmark 450", "LPT2:", "ZOKPDD", 0x844), ERROR_SUCCESS);
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Group,ZOK Quillmark 450,LPT2:");
    std::vector<BYTE> buf;
    auto list = enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_LOCAL, 2, &buf);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT);   // Group
    EXPECT_FALSE(list[1].Attributes & PRINTER_ATTRIBUTE_DEFAULT);  // Laser A

    // Default access may change the printer: 95 has no printer security.
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Laser A"), &h, nullptr));
    DWORD needed = 0;
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> rec(needed);
    ASSERT_TRUE(GetPrinterA(h, 2, rec.data(), needed, &needed));
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(rec.data());
    info->pLocation = const_cast<LPSTR>("");
    info->Attributes |= PRINTER_ATTRIBUTE_WORK_OFFLINE;
    ASSERT_TRUE(SetPrinterA(h, 2, rec.data(), 0));
    ClosePrinter(h);
    list = enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_LOCAL, 2, &buf);
    EXPECT_EQ(str(list[1].pLocation), "");
    EXPECT_TRUE(list[1].Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE);
}

TEST_F(Spooler95, WhatNtOnlyHas) {
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    DWORD needed = 0, returned = 0;
    SetLastError(0);
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_LEVEL));
    // The suite asks for local printers and connections on every system: 95 answers the local ones.
    std::vector<BYTE> buf;
    EXPECT_EQ(enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 2, &buf).size(),
              1u);
    EXPECT_FALSE(AddPrinterConnectionA(const_cast<LPSTR>("\\\\S\\P")));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    for (const char* name : {"A;B", "A=B"}) EXPECT_EQ(add(name), DWORD(ERROR_INVALID_PRINTER_NAME)) << name;
    EXPECT_EQ(add("A!B"), DWORD(ERROR_SUCCESS));
}

TEST_F(Spooler95, NetworkPrinterIsALocalPrinterOnTheSharesName) {
    ASSERT_TRUE(inkw::spooler::enableNetwork("OFFICE").ok());
    ASSERT_TRUE(inkw::spooler::addNetworkServer("OFFICE", "PRTSRV").ok());
    inkw::spooler::SharedPrinter shared;
    shared.driver = "ZOK Quillmark 450";
    ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "qm450", "", &shared).ok());
    EXPECT_EQ(add("Net QM", "ZOK Quillmark 450", "\\\\PRTSRV\\nothing"), DWORD(ERROR_UNKNOWN_PORT));
    ASSERT_EQ(add("Net QM", "ZOK Quillmark 450", "\\\\PRTSRV\\qm450"), DWORD(ERROR_SUCCESS));
    std::vector<BYTE> buf;
    auto list = enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_LOCAL, 2, &buf);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(str(list[0].pPortName), "\\\\PRTSRV\\qm450");
    EXPECT_EQ(list[0].pServerName, nullptr);
}

}  // namespace
