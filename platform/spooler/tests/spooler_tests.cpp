// The spooler seen from outside: enumeration and its buffer rules, printers added through the
// spooler and through the registry, connections, printer data, drivers, ports, change notices.
#include "spooler_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <inkw/registry.h>

#include <inkw/machine_settings.h>

using namespace spooler_test;

namespace {

constexpr const char* kPrinters = "System\\CurrentControlSet\\control\\Print\\Printers";

bool inside(const void* p, const std::vector<BYTE>& buf, size_t from) {
    auto* b = static_cast<const BYTE*>(p);
    return b >= buf.data() + from && b < buf.data() + buf.size();
}

class Spooler : public SpoolerMachine {};

std::vector<std::string> gHeard;
LRESULT CALLBACK watcherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_WININICHANGE) gHeard.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(Spooler, SizeQueryThenDataAtEveryLevel) {
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    ASSERT_EQ(add("Laser B", "Generic Text", "LPT2:"), ERROR_SUCCESS);
    struct Case {
        DWORD level;
        size_t record;
    } cases[] = {{1, sizeof(PRINTER_INFO_1A)},
                 {2, sizeof(PRINTER_INFO_2A)},
                 {4, sizeof(PRINTER_INFO_4A)},
                 {5, sizeof(PRINTER_INFO_5A)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        DWORD needed = 0, returned = 99;
        SetLastError(0);
        EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, c.level, nullptr, 0, &needed, &returned));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
        EXPECT_EQ(returned, 0u);
        ASSERT_GT(needed, 2 * c.record);
        // One byte short is still too small, and the needed size is reported again.
        std::vector<BYTE> buf(needed + 64, 0xCD);
        DWORD again = 0;
        EXPECT_FALSE(
            EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, c.level, buf.data(), needed - 1, &again, &returned));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
        EXPECT_EQ(again, needed);
        EXPECT_EQ(buf[0], 0xCD) << "nothing is written into a buffer that is too small";
        buf.resize(needed);
        ASSERT_TRUE(
            EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, c.level, buf.data(), needed, &again, &returned));
        EXPECT_EQ(returned, 2u);
        EXPECT_EQ(again, needed);
    }
}

TEST_F(Spooler, TextsArePackedBehindTheRecords) {
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    ASSERT_EQ(add("Laser B", "Generic Text", "LPT2:"), ERROR_SUCCESS);
    std::vector<BYTE> buf;
    auto list = enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_LOCAL, 2, &buf);
    ASSERT_EQ(list.size(), 2u);
    size_t texts = 2 * sizeof(PRINTER_INFO_2A);
    for (const auto& p : list) {
        EXPECT_EQ(p.pServerName, nullptr) << "a local printer has no server name";
        for (LPSTR s : {p.pPrinterName, p.pShareName, p.pPortName, p.pDriverName, p.pComment, p.pLocation,
                        p.pPrintProcessor, p.pDatatype})
            EXPECT_TRUE(inside(s, buf, texts)) << str(s);
    }
    EXPECT_EQ(str(list[0].pPrinterName), "Laser A");
    EXPECT_EQ(str(list[0].pDriverName), "ZOK Quillmark 450");
    EXPECT_EQ(str(list[1].pPortName), "LPT2:");
    EXPECT_EQ(str(list[1].pDriverName), "Generic Text");
    EXPECT_EQ(str(list[0].pPrintProcessor), "winprint");
    EXPECT_EQ(str(list[0].pLocation), "2F");
    EXPECT_TRUE(list[0].Attributes & PRINTER_ATTRIBUTE_LOCAL);

    auto one = enumPrinters<PRINTER_INFO_1A>(PRINTER_ENUM_LOCAL, 1, &buf);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(str(one[0].pDescription), "Laser A,ZOK Quillmark 450,2F");
    EXPECT_EQ(str(one[0].pName), "Laser A");
    EXPECT_EQ(one[0].Flags, DWORD(PRINTER_ENUM_ICON8));
    auto five = enumPrinters<PRINTER_INFO_5A>(PRINTER_ENUM_LOCAL, 5, &buf);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].DeviceNotSelectedTimeout, 15000u);
    EXPECT_EQ(five[0].TransmissionRetryTimeout, 45000u);
}

TEST_F(Spooler, EmptyMachineAndBadArguments) {
    DWORD needed = 7, returned = 7;
    EXPECT_TRUE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(returned, 0u);
    SetLastError(0);
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_LEVEL));

    HANDLE h = reinterpret_cast<HANDLE>(1);
    EXPECT_FALSE(OpenPrinterA(const_cast<LPSTR>("Nowhere"), &h, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(h, nullptr);
    EXPECT_FALSE(ClosePrinter(reinterpret_cast<HANDLE>(0x1234)));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(Spooler, AddedPrinterStandsUnderItsRegistryKey) {
    ASSERT_EQ(add("Laser A", "ZOK Quillmark 450", "ZNP_10.0.0.5", "ZOKPDD", 0x844), ERROR_SUCCESS);
    std::string key = std::string(kPrinters) + "\\Laser A";
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, key, "Name"), "Laser A");
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, key, "Printer Driver"), "ZOK Quillmark 450");
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, key, "Port"), "ZNP_10.0.0.5");
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, key, "Print Processor"), "ZOKPDD");
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, key, "Datatype"), "RAW");
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, key, "Location"), "2F");
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD attributes = 0, size = sizeof attributes, type = 0;
    EXPECT_EQ(RegQueryValueExA(k, "Attributes", nullptr, &type, reinterpret_cast<BYTE*>(&attributes), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    // The default mark is the profile's business on Windows NT, not the printer's.
    EXPECT_EQ(attributes, 0x840u);
    HKEY data = nullptr;
    EXPECT_EQ(RegOpenKeyExA(k, "PrinterDriverData", 0, KEY_READ, &data), ERROR_SUCCESS);
    RegCloseKey(data);
    RegCloseKey(k);
}

TEST_F(Spooler, PrinterNamesIgnoreTheCaseOfLettersButNotOfTrailBytes) {
    // "\x83\x41" (ア) and "\x83\x61" (ャ): their trail bytes look like 'A' and 'a'.
    ASSERT_EQ(add("Laser \x83\x41"), ERROR_SUCCESS);
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterA(const_cast<LPSTR>("LASER \x83\x41"), &h, nullptr));
    if (h) ClosePrinter(h);
    h = nullptr;
    EXPECT_FALSE(OpenPrinterA(const_cast<LPSTR>("Laser \x83\x61"), &h, nullptr));
    EXPECT_EQ(add("Laser \x83\x61"), ERROR_SUCCESS);
    EXPECT_EQ(add("laser \x83\x61"), DWORD(ERROR_PRINTER_ALREADY_EXISTS));
}

TEST_F(Spooler, PrinterWrittenUnderTheKeyIsSeenByTheSpooler) {
    HKEY k = nullptr;
    std::string key = std::string(kPrinters) + "\\Hand Made";
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    auto set = [&](const char* name, const char* value) {
        RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD(std::strlen(value) + 1));
    };
    set("Name", "Hand Made");
    set("Printer Driver", "ZOK Quillmark 450");
    set("Port", "LPT3:");
    set("Location", "3F");
    DWORD attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED;
    RegSetValueExA(k, "Attributes", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&attributes), 4);
    RegCloseKey(k);

    std::vector<BYTE> buf;
    auto list = enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_LOCAL, 2, &buf);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(str(list[0].pPrinterName), "Hand Made");
    EXPECT_EQ(str(list[0].pPortName), "LPT3:");
    EXPECT_EQ(list[0].Attributes, attributes);

    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("hand made"), &h, nullptr))
        << "names match without regard to case";
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterDriverA(h, nullptr, 1, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> drv(needed);
    ASSERT_TRUE(GetPrinterDriverA(h, nullptr, 1, drv.data(), needed, &needed));
    EXPECT_EQ(str(reinterpret_cast<DRIVER_INFO_1A*>(drv.data())->pName), "ZOK Quillmark 450");
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    ASSERT_TRUE(GetPrinterA(h, 2, info.data(), needed, &needed));
    EXPECT_EQ(str(reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pPrinterName), "Hand Made")
        << "the printer keeps its own spelling";
    ClosePrinter(h);
}

TEST_F(Spooler, TheListReadsEveryKindOfValueAsOnePrinterIsRead) {
    // The list reads all printers at once and one printer is read on its own: both give the same
    // fields for values of the wrong type or size, names in another case, text without its
    // terminator or with bytes after it, values in another order, and a key without values.
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    auto key = [&](const char* name) {
        HKEY k = nullptr;
        std::string path = std::string(kPrinters) + "\\" + name;
        EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, path.c_str(), &k), ERROR_SUCCESS);
        return k;
    };
    HKEY odd = key("Odd One");
    auto raw = [&](const char* name, DWORD type, const void* data, DWORD size) {
        EXPECT_EQ(RegSetValueExA(odd, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    };
    DWORD seven = 7, shared = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED;
    raw("txTimeout", REG_DWORD, &seven, 4);
    raw("Zebra", REG_SZ, "not a field", 12);
    raw("port", REG_SZ, "LPT3:", 5);
    raw("Location", REG_EXPAND_SZ, "3F\0after", 9);
    raw("Description", REG_BINARY, "bin", 3);
    raw("ATTRIBUTES", REG_DWORD, &shared, 4);
    raw("Priority", REG_DWORD, "\x05\x00\x00", 3);
    raw("StartTime", REG_SZ, "60", 3);
    raw("Share Name", REG_SZ, "odd", 4);
    raw("Printer Driver", REG_SZ, "ZOK Quillmark 450", 18);
    RegCloseKey(odd);
    RegCloseKey(key("Bare"));

    std::vector<BYTE> buf;
    auto list = enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_LOCAL, 2, &buf);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(str(list[0].pPrinterName), "Bare");
    EXPECT_EQ(str(list[1].pPrinterName), "Laser A");
    const PRINTER_INFO_2A& o = list[2];
    EXPECT_EQ(str(o.pPrinterName), "Odd One");
    EXPECT_EQ(str(o.pPortName), "LPT3:");
    EXPECT_EQ(str(o.pLocation), "3F");
    EXPECT_EQ(str(o.pComment), "");
    EXPECT_EQ(str(o.pShareName), "odd");
    EXPECT_EQ(str(o.pDriverName), "ZOK Quillmark 450");
    EXPECT_EQ(o.Attributes, shared);
    EXPECT_EQ(o.Priority, 1u) << "a number of three bytes is not a number";
    EXPECT_EQ(o.StartTime, 0u);
    EXPECT_EQ(list[0].Priority, 1u);
    EXPECT_EQ(str(list[0].pPortName), "");

    auto five = enumPrinters<PRINTER_INFO_5A>(PRINTER_ENUM_LOCAL, 5, &buf);
    ASSERT_EQ(five.size(), 3u);
    EXPECT_EQ(five[0].DeviceNotSelectedTimeout, 15000u);
    EXPECT_EQ(five[0].TransmissionRetryTimeout, 45000u);
    EXPECT_EQ(five[2].DeviceNotSelectedTimeout, 15000u);
    EXPECT_EQ(five[2].TransmissionRetryTimeout, 7u);

    list = enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_LOCAL, 2, &buf);
    for (const PRINTER_INFO_2A& e : list) {
        SCOPED_TRACE(str(e.pPrinterName));
        HANDLE h = nullptr;
        ASSERT_TRUE(OpenPrinterA(e.pPrinterName, &h, nullptr));
        DWORD needed = 0;
        GetPrinterA(h, 2, nullptr, 0, &needed);
        std::vector<BYTE> one(needed);
        ASSERT_TRUE(GetPrinterA(h, 2, one.data(), needed, &needed));
        ClosePrinter(h);
        const auto& g = *reinterpret_cast<PRINTER_INFO_2A*>(one.data());
        const std::pair<LPSTR, LPSTR> texts[] = {
            {e.pPrinterName, g.pPrinterName}, {e.pShareName, g.pShareName},
            {e.pPortName, g.pPortName},       {e.pDriverName, g.pDriverName},
            {e.pComment, g.pComment},         {e.pLocation, g.pLocation},
            {e.pSepFile, g.pSepFile},         {e.pPrintProcessor, g.pPrintProcessor},
            {e.pDatatype, g.pDatatype},       {e.pParameters, g.pParameters},
            {e.pServerName, g.pServerName},
        };
        for (const auto& [listed, alone] : texts) EXPECT_EQ(str(listed), str(alone));
        EXPECT_EQ(e.Attributes, g.Attributes);
        EXPECT_EQ(e.Priority, g.Priority);
        EXPECT_EQ(e.DefaultPriority, g.DefaultPriority);
        EXPECT_EQ(e.StartTime, g.StartTime);
        EXPECT_EQ(e.UntilTime, g.UntilTime);
        EXPECT_EQ(e.Status, g.Status);
    }
}

TEST_F(Spooler, WhatTheListKeepsIsNeverServedAfterAChange) {
    // The list keeps the printers it read for the next call while nothing changed. Each change
    // below comes after a size query and a full call (the second served from what the first
    // read), and the next calls show it: a change by another process (also one that lands between
    // the size query and the data call), by this process straight on the keys or in a batch that
    // is rolled back, and a switch to another machine.
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    ASSERT_EQ(add("Laser B"), ERROR_SUCCESS);
    auto listed = [] {
        std::vector<BYTE> buf;
        std::string out;
        for (const auto& p : enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_LOCAL, 2, &buf))
            out += str(p.pPrinterName) + "=" + str(p.pComment) + ";";
        return out;
    };
    auto inChild = [](auto body) {
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(body() ? 0 : 1);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    auto setComment = [](const char* printer, const char* comment) {
        HKEY k = nullptr;
        std::string path = std::string(kPrinters) + "\\" + printer;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
            return false;
        LONG rc = RegSetValueExA(k, "Description", 0, REG_SZ, reinterpret_cast<const BYTE*>(comment),
                                 DWORD(std::strlen(comment) + 1));
        RegCloseKey(k);
        return rc == ERROR_SUCCESS;
    };
    auto removePrinter = [](const char* printer) {
        HANDLE h = nullptr;
        PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (!OpenPrinterA(const_cast<LPSTR>(printer), &h, &all)) return false;
        BOOL ok = DeletePrinter(h);
        ClosePrinter(h);
        return ok != FALSE;
    };
    std::string second = inkw_test::makeTempRoot();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string expected;
    } steps[] = {
        {"another process changes a comment",
         [&] { EXPECT_TRUE(inChild([&] { return setComment("Laser A", "moved"); })); },
         "Laser A=moved;Laser B=comment;"},
        {"another process adds a printer", [&] { EXPECT_TRUE(inChild([&] { return add("Laser C") == 0; })); },
         "Laser A=moved;Laser B=comment;Laser C=comment;"},
        {"another process deletes one",
         [&] { EXPECT_TRUE(inChild([&] { return removePrinter("Laser B"); })); },
         "Laser A=moved;Laser C=comment;"},
        {"this process writes on a printer's key", [&] { EXPECT_TRUE(setComment("Laser C", "here")); },
         "Laser A=moved;Laser C=here;"},
        {"a batch of this process adds one and is rolled back",
         [&] {
             EXPECT_EQ(inkw::registry::batch([&]() -> DWORD {
                           EXPECT_EQ(add("Laser D"), ERROR_SUCCESS);
                           EXPECT_EQ(listed(), "Laser A=moved;Laser C=here;Laser D=comment;");
                           return ERROR_CANCELLED;
                       }),
                       static_cast<DWORD>(ERROR_CANCELLED));
         },
         "Laser A=moved;Laser C=here;"},
        {"another machine",
         [&] {
             ::setenv("INKWARDEN_ROOT", second.c_str(), 1);
             ASSERT_TRUE(inkw::spooler::installBase().ok());
             inkw::spooler::DriverSpec d;
             d.name = "ZOK Quillmark 450";
             d.driverPath = "RASDD.DLL";
             ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
             ASSERT_EQ(add("Elsewhere"), ERROR_SUCCESS);
         },
         "Elsewhere=comment;"},
        {"back on the first machine", [&] { ::setenv("INKWARDEN_ROOT", root().c_str(), 1); },
         "Laser A=moved;Laser C=here;"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        listed();
        listed();
        step.change();
        EXPECT_EQ(listed(), step.expected);
        EXPECT_EQ(listed(), step.expected);
    }

    // Between the size query and the data call another process makes a text longer: the data call
    // asks for more room instead of handing out the old records.
    DWORD needed = 0, returned = 0, again = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    ASSERT_TRUE(inChild([&] { return setComment("Laser A", "moved to the third floor"); }));
    std::vector<BYTE> buf(needed);
    SetLastError(0);
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), needed, &again, &returned));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(again, needed + std::strlen(" to the third floor"));
    inkw_test::removeTree(second);
}

TEST_F(Spooler, AddPrinterRefusals) {
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    struct Case {
        const char* name;
        const char* driver;
        const char* port;
        const char* processor;
        DWORD error;
    } cases[] = {
        {"Laser A", "ZOK Quillmark 450", "LPT1:", "winprint", ERROR_PRINTER_ALREADY_EXISTS},
        {"LASER a", "ZOK Quillmark 450", "LPT1:", "winprint", ERROR_PRINTER_ALREADY_EXISTS},
        {"Laser B", "No Such Driver", "LPT1:", "winprint", ERROR_UNKNOWN_PRINTER_DRIVER},
        {"Laser B", "ZOK Quillmark 450", "LPT9:", "winprint", ERROR_UNKNOWN_PORT},
        {"Laser B", "ZOK Quillmark 450", "LPT1:,LPT9:", "winprint", ERROR_UNKNOWN_PORT},
        {"Laser B", "ZOK Quillmark 450", "LPT1:", "nothing", ERROR_UNKNOWN_PRINTPROCESSOR},
        {"Laser,B", "ZOK Quillmark 450", "LPT1:", "winprint", ERROR_INVALID_PRINTER_NAME},
        {"Laser\\B", "ZOK Quillmark 450", "LPT1:", "winprint", ERROR_INVALID_PRINTER_NAME},
        {"", "ZOK Quillmark 450", "LPT1:", "winprint", ERROR_INVALID_PRINTER_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(add(c.name, c.driver, c.port, c.processor), c.error);
    }
    // "ソ" has 0x5C as its second byte: it is no backslash.
    EXPECT_EQ(add("\x83\x5C"
                  "Printer"),
              ERROR_SUCCESS);
    PRINTER_INFO_2A p{};
    SetLastError(0);
    EXPECT_EQ(AddPrinterA(nullptr, 1, reinterpret_cast<LPBYTE>(&p)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_LEVEL));
    std::vector<BYTE> buf;
    EXPECT_EQ(enumPrinters<PRINTER_INFO_4A>(PRINTER_ENUM_LOCAL, 4, &buf).size(), 2u)
        << "a refusal writes nothing";
}

TEST_F(Spooler, GetAndSetPrinterAtLevelTwo) {
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    HANDLE user = nullptr, admin = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Laser A"), &user, nullptr));
    PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Laser A"), &admin, &all));

    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterA(user, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(GetPrinterA(user, 2, buf.data(), needed, &needed));
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buf.data());
    EXPECT_EQ(str(info->pLocation), "2F");

    info->pLocation = const_cast<LPSTR>("\x8E\x96\x96\xB1\x8F\x8A");  // 事務所 in CP932
    SetLastError(0);
    EXPECT_FALSE(SetPrinterA(user, 2, buf.data(), 0)) << "changing a printer needs administer access on NT";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(SetPrinterA(admin, 2, buf.data(), 0));
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, std::string(kPrinters) + "\\Laser A", "Location"),
              "\x8E\x96\x96\xB1\x8F\x8A");
    std::vector<BYTE> again(needed + 16);
    ASSERT_TRUE(GetPrinterA(user, 2, again.data(), DWORD(again.size()), &needed));
    EXPECT_EQ(str(reinterpret_cast<PRINTER_INFO_2A*>(again.data())->pLocation), "\x8E\x96\x96\xB1\x8F\x8A");

    info->pPortName = const_cast<LPSTR>("LPT7:");
    EXPECT_FALSE(SetPrinterA(admin, 2, buf.data(), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_UNKNOWN_PORT));

    ASSERT_TRUE(SetPrinterA(admin, 0, nullptr, PRINTER_CONTROL_PAUSE));
    ASSERT_TRUE(GetPrinterA(user, 2, again.data(), DWORD(again.size()), &needed));
    EXPECT_TRUE(reinterpret_cast<PRINTER_INFO_2A*>(again.data())->Status & PRINTER_STATUS_PAUSED);
    ASSERT_TRUE(SetPrinterA(admin, 0, nullptr, PRINTER_CONTROL_RESUME));
    ASSERT_TRUE(GetPrinterA(user, 2, again.data(), DWORD(again.size()), &needed));
    EXPECT_FALSE(reinterpret_cast<PRINTER_INFO_2A*>(again.data())->Status & PRINTER_STATUS_PAUSED);
    ClosePrinter(user);
    ClosePrinter(admin);
}

TEST_F(Spooler, DefaultPrinterFollowsAddRenameAndDelete) {
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    char device[128] = {};
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Laser A,winspool,LPT1:") << "the first printer becomes the default";
    EXPECT_EQ(notices, (std::vector<std::string>{"devices", "windows"}));
    char devices[64] = {};
    GetProfileStringA("devices", "Laser A", "", devices, sizeof devices);
    EXPECT_STREQ(devices, "winspool,LPT1:");

    notices.clear();
    ASSERT_EQ(add("Laser B", "Generic Text", "LPT2:"), ERROR_SUCCESS);
    EXPECT_EQ(notices, std::vector<std::string>{"devices"});
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Laser A,winspool,LPT1:");

    // Renaming the default printer moves its key, its entries and the default mark.
    PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Laser A"), &h, &all));
    DWORD needed = 0;
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(GetPrinterA(h, 2, buf.data(), needed, &needed));
    auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buf.data());
    info->pPrinterName = const_cast<LPSTR>("Laser B");
    EXPECT_FALSE(SetPrinterA(h, 2, buf.data(), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PRINTER_ALREADY_EXISTS));
    notices.clear();
    info->pPrinterName = const_cast<LPSTR>("Laser C");
    ASSERT_TRUE(SetPrinterA(h, 2, buf.data(), 0));
    EXPECT_EQ(notices, (std::vector<std::string>{"devices", "windows"}));
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, std::string(kPrinters) + "\\Laser A", "Name"), "<no key>");
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, std::string(kPrinters) + "\\Laser C", "Location"), "2F");
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Laser C,winspool,LPT1:");
    EXPECT_EQ(GetProfileStringA("devices", "Laser A", "", devices, sizeof devices), 0u);

    // Deleting the default printer hands the mark on.
    notices.clear();
    ASSERT_TRUE(DeletePrinter(h));
    EXPECT_EQ(notices, (std::vector<std::string>{"devices", "windows"}));
    GetProfileStringA("windows", "device", "", device, sizeof device);
    EXPECT_STREQ(device, "Laser B,winspool,LPT2:");
    EXPECT_FALSE(GetPrinterA(h, 2, buf.data(), needed, &needed))
        << "the handle of a deleted printer is stale";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
    ClosePrinter(h);
    std::vector<BYTE> list;
    EXPECT_EQ(enumPrinters<PRINTER_INFO_4A>(PRINTER_ENUM_LOCAL, 4, &list).size(), 1u);
}

TEST_F(Spooler, TopLevelWindowsHearTheChange) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = watcherProc;
    wc.lpszClassName = "SpoolerWatcher";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND top = CreateWindowExA(0, "SpoolerWatcher", "watcher", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    gHeard.clear();
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    ASSERT_EQ(add("Laser B"), ERROR_SUCCESS);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"devices", "windows", "devices"}));
    EXPECT_EQ(gHeard, notices);
    DestroyWindow(top);
}

TEST_F(Spooler, DeleteNeedsDeleteAccess) {
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Laser A"), &h, nullptr));
    EXPECT_FALSE(DeletePrinter(h));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    ClosePrinter(h);
}

TEST_F(Spooler, PrinterDataLivesInPrinterDriverData) {
    ASSERT_EQ(add("Group"), ERROR_SUCCESS);
    PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Group"), &h, &all));
    const char names[] = "Laser A\0Laser B\0";
    ASSERT_EQ(SetPrinterDataA(h, const_cast<LPSTR>("PDD_PrinterNames"), REG_MULTI_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char*>(names)), sizeof names),
              DWORD(ERROR_SUCCESS));
    DWORD limit = 50;
    ASSERT_EQ(SetPrinterDataA(h, const_cast<LPSTR>("PDD_SpoolerLogMax"), REG_DWORD,
                              reinterpret_cast<LPBYTE>(&limit), 4),
              DWORD(ERROR_SUCCESS));
    // Readers of the key see what the spooler wrote...
    HKEY k = nullptr;
    std::string data = std::string(kPrinters) + "\\Group\\PrinterDriverData";
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, data.c_str(), 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
    char got[64];
    DWORD size = sizeof got, type = 0;
    ASSERT_EQ(RegQueryValueExA(k, "PDD_PrinterNames", nullptr, &type, reinterpret_cast<BYTE*>(got), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_MULTI_SZ));
    EXPECT_EQ(std::string(got, size), std::string(names, sizeof names));
    // ...and the spooler sees what they write.
    const char member[] = "Laser A";
    RegSetValueExA(k, "PDD_DefaultPrinter", 0, REG_SZ, reinterpret_cast<const BYTE*>(member), sizeof member);
    RegCloseKey(k);

    DWORD needed = 0;
    type = 0;
    EXPECT_EQ(GetPrinterDataA(h, const_cast<LPSTR>("PDD_DefaultPrinter"), &type, nullptr, 0, &needed),
              DWORD(ERROR_MORE_DATA));
    EXPECT_EQ(needed, sizeof member);
    EXPECT_EQ(type, DWORD(REG_SZ));
    char value[32] = {};
    EXPECT_EQ(GetPrinterDataA(h, const_cast<LPSTR>("PDD_DefaultPrinter"), &type,
                              reinterpret_cast<LPBYTE>(value), sizeof value, &needed),
              DWORD(ERROR_SUCCESS));
    EXPECT_STREQ(value, "Laser A");
    EXPECT_EQ(GetPrinterDataA(h, const_cast<LPSTR>("Nothing"), &type, reinterpret_cast<LPBYTE>(value),
                              sizeof value, &needed),
              DWORD(ERROR_FILE_NOT_FOUND));
    ClosePrinter(h);

    HANDLE user = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Group"), &user, nullptr));
    EXPECT_EQ(SetPrinterDataA(user, const_cast<LPSTR>("X"), REG_DWORD, reinterpret_cast<LPBYTE>(&limit), 4),
              DWORD(ERROR_ACCESS_DENIED));
    ClosePrinter(user);
}

TEST_F(Spooler, PortsComeFromTheProfileAndTheMonitors) {
    auto portNames = [] {
        std::vector<std::string> out;
        DWORD needed = 0, returned = 0;
        EnumPortsA(nullptr, 1, nullptr, 0, &needed, &returned);
        std::vector<BYTE> buf(needed);
        if (!EnumPortsA(nullptr, 1, buf.data(), needed, &needed, &returned)) return out;
        auto* p = reinterpret_cast<PORT_INFO_1A*>(buf.data());
        for (DWORD i = 0; i < returned; ++i) out.push_back(p[i].pName);
        return out;
    };
    auto before = portNames();
    EXPECT_EQ(before, (std::vector<std::string>{"LPT1:", "LPT2:", "LPT3:", "COM1:", "COM2:", "COM3:", "COM4:",
                                                "FILE:", "ZNP_10.0.0.5"}));
    // A group printer's virtual port: written into the profile, then known to the spooler.
    ASSERT_TRUE(WriteProfileStringA("Ports", "VPT1:", ""));
    auto after = portNames();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after[8], "VPT1:");
    EXPECT_EQ(add("Group", "ZOK Quillmark 450", "VPT1:", "ZOKPDD", 0x844), ERROR_SUCCESS);

    DWORD needed = 0, returned = 0;
    EXPECT_FALSE(EnumPortsA(nullptr, 2, nullptr, 0, &needed, &returned));
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(EnumPortsA(nullptr, 2, buf.data(), needed, &needed, &returned));
    auto* p2 = reinterpret_cast<PORT_INFO_2A*>(buf.data());
    EXPECT_EQ(str(p2[returned - 1].pMonitorName), "ZOK Network Port");
    EXPECT_EQ(str(p2[0].pMonitorName), "Local Port");
}

TEST_F(Spooler, DriverLevels) {
    ASSERT_EQ(add("Laser A"), ERROR_SUCCESS);
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Laser A"), &h, nullptr));
    DWORD needed = 0;
    GetPrinterDriverA(h, nullptr, 3, nullptr, 0, &needed);
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(GetPrinterDriverA(h, nullptr, 3, buf.data(), needed, &needed));
    auto* d = reinterpret_cast<DRIVER_INFO_3A*>(buf.data());
    EXPECT_EQ(d->cVersion, 2u);
    EXPECT_EQ(str(d->pEnvironment), "Windows NT x86");
    EXPECT_EQ(str(d->pDataFile), "QM450.DLL");
    EXPECT_EQ(std::string(d->pDependentFiles, 12), std::string("A.DLL\0B.DLL\0", 12));
    EXPECT_EQ(d->pDependentFiles[12], '\0');
    EXPECT_FALSE(
        GetPrinterDriverA(h, const_cast<LPSTR>("Windows NT Alpha_AXP"), 1, buf.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ENVIRONMENT));
    ClosePrinter(h);
}

class Connections : public SpoolerMachine {
protected:
    void SetUp() override {
        SpoolerMachine::SetUp();
        ASSERT_TRUE(inkw::spooler::enableNetwork("OFFICE").ok());
        ASSERT_TRUE(inkw::spooler::addNetworkServer("OFFICE", "PRTSRV", "print server").ok());
        inkw::spooler::SharedPrinter shared;
        shared.driver = "ZOK Quillmark 450";
        shared.location = "3F";
        ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "qm450", "shared", &shared).ok());
        ASSERT_TRUE(inkw::spooler::addNetworkShare("PRTSRV", "docs", "files", nullptr).ok());
        ASSERT_EQ(add("Local One"), ERROR_SUCCESS);
    }
};

TEST_F(Connections, ConnectionIsKeptForTheUserAndEnumerated) {
    EXPECT_FALSE(AddPrinterConnectionA(const_cast<LPSTR>("\\\\PRTSRV\\nothing")));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
    EXPECT_FALSE(AddPrinterConnectionA(const_cast<LPSTR>("\\\\PRTSRV\\docs")))
        << "a disk share is no printer";
    notices.clear();
    ASSERT_TRUE(AddPrinterConnectionA(const_cast<LPSTR>("\\\\prtsrv\\QM450")));
    EXPECT_EQ(notices, std::vector<std::string>{"devices"});
    EXPECT_EQ(regString(HKEY_CURRENT_USER, "Printers\\Connections\\,,PRTSRV,qm450", "Server"), "\\\\PRTSRV");
    char devices[64] = {};
    GetProfileStringA("devices", "\\\\PRTSRV\\qm450", "", devices, sizeof devices);
    EXPECT_STREQ(devices, "winspool,Ne00:") << "a connection prints through a network port of its own";

    std::vector<BYTE> buf;
    struct Case {
        DWORD flags;
        std::vector<std::string> names;
    } cases[] = {
        {PRINTER_ENUM_LOCAL, {"Local One"}},
        {PRINTER_ENUM_CONNECTIONS, {"\\\\PRTSRV\\qm450"}},
        {PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, {"Local One", "\\\\PRTSRV\\qm450"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        std::vector<std::string> names;
        for (const auto& p : enumPrinters<PRINTER_INFO_2A>(c.flags, 2, &buf))
            names.push_back(str(p.pPrinterName));
        EXPECT_EQ(names, c.names);
    }
    auto list = enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_CONNECTIONS, 2, &buf);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(str(list[0].pServerName), "\\\\PRTSRV");
    EXPECT_EQ(str(list[0].pShareName), "qm450");
    EXPECT_EQ(str(list[0].pDriverName), "ZOK Quillmark 450");
    EXPECT_EQ(str(list[0].pLocation), "3F");
    EXPECT_TRUE(list[0].Attributes & PRINTER_ATTRIBUTE_NETWORK);
    EXPECT_FALSE(list[0].Attributes & PRINTER_ATTRIBUTE_LOCAL);
    auto four = enumPrinters<PRINTER_INFO_4A>(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 4, &buf);
    ASSERT_EQ(four.size(), 2u);
    EXPECT_EQ(four[0].pServerName, nullptr);
    EXPECT_EQ(str(four[1].pServerName), "\\\\PRTSRV");

    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("\\\\PRTSRV\\qm450"), &h, nullptr));
    DWORD needed = 0;
    GetPrinterDriverA(h, nullptr, 1, nullptr, 0, &needed);
    std::vector<BYTE> drv(needed);
    ASSERT_TRUE(GetPrinterDriverA(h, nullptr, 1, drv.data(), needed, &needed));
    EXPECT_EQ(str(reinterpret_cast<DRIVER_INFO_1A*>(drv.data())->pName), "ZOK Quillmark 450");
    ClosePrinter(h);

    ASSERT_TRUE(DeletePrinterConnectionA(const_cast<LPSTR>("\\\\PRTSRV\\qm450")));
    EXPECT_TRUE(enumPrinters<PRINTER_INFO_2A>(PRINTER_ENUM_CONNECTIONS, 2, &buf).empty());
    EXPECT_EQ(GetProfileStringA("devices", "\\\\PRTSRV\\qm450", "", devices, sizeof devices), 0u);
    EXPECT_FALSE(DeletePrinterConnectionA(const_cast<LPSTR>("\\\\PRTSRV\\qm450")));
}

TEST_F(Connections, EnumerationByServerName) {
    ASSERT_TRUE(inkw::machine::setComputerName("PC01").ok());
    auto byName = [](const char* server, std::vector<std::string>* names) -> DWORD {
        DWORD needed = 0, returned = 0;
        EnumPrintersA(PRINTER_ENUM_NAME, const_cast<LPSTR>(server), 2, nullptr, 0, &needed, &returned);
        std::vector<BYTE> buf(needed);
        if (!EnumPrintersA(PRINTER_ENUM_NAME, const_cast<LPSTR>(server), 2, buf.data(), needed, &needed,
                           &returned))
            return GetLastError();
        auto* p = reinterpret_cast<PRINTER_INFO_2A*>(buf.data());
        for (DWORD i = 0; i < returned; ++i)
            names->push_back(str(p[i].pServerName) + " " + str(p[i].pPrinterName));
        return ERROR_SUCCESS;
    };
    std::vector<std::string> names;
    ASSERT_EQ(byName("\\\\pc01", &names), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(names, std::vector<std::string>{"\\\\pc01 \\\\pc01\\Local One"});
    names.clear();
    ASSERT_EQ(byName("\\\\PRTSRV", &names), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(names, std::vector<std::string>{"\\\\PRTSRV \\\\PRTSRV\\qm450"});
    EXPECT_EQ(byName("\\\\NOSUCH", &names), DWORD(ERROR_INVALID_NAME));
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("\\\\PC01\\Local One"), &h, nullptr));
    ClosePrinter(h);
}

TEST_F(Connections, ConnectionWrittenUnderTheUsersKeyIsEnumerated) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Printers\\Connections\\,,PRTSRV,qm450", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(k, "Server", 0, REG_SZ, reinterpret_cast<const BYTE*>("\\\\PRTSRV"), 9);
    RegCloseKey(k);
    std::vector<BYTE> buf;
    auto list = enumPrinters<PRINTER_INFO_1A>(PRINTER_ENUM_CONNECTIONS, 1, &buf);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(str(list[0].pName), "\\\\PRTSRV\\qm450");
    EXPECT_EQ(str(list[0].pDescription), "\\\\PRTSRV\\qm450,ZOK Quillmark 450,3F");
}

}  // namespace
