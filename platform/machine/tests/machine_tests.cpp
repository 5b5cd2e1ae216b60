// The machine's root folder and the mapping of DOS paths into it.
#include <inkw/machine.h>
#include <inkw_test/fresh_machine.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using inkw::machine::dosPathFromHost;
using inkw::machine::hostPathFromDos;

class Machine : public inkw_test::FreshMachine {};

TEST_F(Machine, RootFollowsTheEnvironmentAndHoldsItsFolders) {
    EXPECT_EQ(inkw::machine::root(), root());
    EXPECT_TRUE(fs::is_directory(inkw::machine::runtimeDir()));
    EXPECT_EQ(inkw::machine::runtimeDir().rfind(root(), 0), 0u);
    EXPECT_TRUE(fs::is_directory(root() + "/drive_c/windows"));
}

TEST(MachineDefault, RootFallsBackToTheXdgDataFolderAndIsMadeOnFirstUse) {
    std::string data = inkw_test::makeTempRoot();
    ::unsetenv("INKWARDEN_ROOT");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_EQ(inkw::machine::root(), data + "/inkwarden/machine");
    EXPECT_TRUE(fs::is_directory(data + "/inkwarden/machine"));
    inkw_test::removeTree(data);
}

TEST_F(Machine, DosPathsMapIntoTheDriveFolders) {
    fs::create_directories(root() + "/drive_c/Program Files/ZOK");
    std::ofstream(root() + "/drive_c/Program Files/ZOK/Setup.INI") << "x";
    struct Case {
        const char* dos;
        std::string host;
    } cases[] = {
        {"C:\\WINDOWS\\SYSTEM\\X.DLL", root() + "/drive_c/windows/system/x.dll"},
        {"c:/windows/system", root() + "/drive_c/windows/system"},
        {"C:\\PROGRAM FILES\\zok\\setup.ini", root() + "/drive_c/Program Files/ZOK/Setup.INI"},
        {"C:\\Program Files\\ZOK\\New.TXT", root() + "/drive_c/Program Files/ZOK/new.txt"},
        {"C:\\WINDOWS\\..\\.\\Temp\\", root() + "/drive_c/temp"},
        {"C:\\", root() + "/drive_c"},
        {"D:\\DATA", root() + "/drive_d/data"},
        {"\\WINDOWS", root() + "/drive_c/windows"},
        {"/usr/share/x", "/usr/share/x"},
        {"relative\\name", ""},
        {"C:relative", ""},
        {"\\\\server\\share", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(hostPathFromDos(c.dos), c.host) << c.dos;
}

TEST_F(Machine, DoubleByteTrailBytesAreNeitherSeparatorsNorFolded) {
    // "ソ" is 0x83 0x5C: its trail byte is a backslash; "ア" (0x83 0x41) has an 'A' for a trail byte.
    std::string so =
        "C:\\\x83\x5C"
        "FT\\\x83\x41";
    EXPECT_EQ(hostPathFromDos(so), root() +
                                       "/drive_c/\x83\x5C"
                                       "ft/\x83\x41");
}

TEST_F(Machine, HostPathsInsideTheRootGoBackToDosForm) {
    EXPECT_EQ(dosPathFromHost(root() + "/drive_c/windows/system/x.dll"), "C:\\windows\\system\\x.dll");
    EXPECT_EQ(dosPathFromHost(root() + "/drive_c"), "C:\\");
    EXPECT_EQ(dosPathFromHost("/etc/passwd"), "/etc/passwd");
    EXPECT_EQ(dosPathFromHost(root() + "/drive_cx/a"), root() + "/drive_cx/a");
    std::string host = hostPathFromDos("C:\\Program Files\\ZOK");
    EXPECT_EQ(hostPathFromDos(dosPathFromHost(host)), host);
}
