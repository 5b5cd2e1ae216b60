// The machine's root folder and the mapping of DOS paths into it.
#include <inkw/machine.h>
#include <inkw_test/fresh_machine.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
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

TEST_F(Machine, RootFollowsEveryWayTheEnvironmentChanges) {
    // The root is kept between calls; each step changes the environment the way a test or a tool
    // may and asks again, on this thread and on one that asked before the change.
    std::string other = inkw_test::makeTempRoot(), data = inkw_test::makeTempRoot();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::optional<std::string> xdgBefore = xdg ? std::optional<std::string>(xdg) : std::nullopt;
    std::string asked;
    bool ask = false, done = false;
    std::mutex m;
    std::condition_variable cv;
    std::thread follower([&] {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            cv.wait(lock, [&] { return ask || done; });
            if (done) return;
            asked = inkw::machine::root();
            ask = false;
            cv.notify_all();
        }
    });
    auto onThread = [&] {
        std::unique_lock<std::mutex> lock(m);
        ask = true;
        cv.notify_all();
        cv.wait(lock, [&] { return !ask; });
        return asked;
    };
    static char own[4096];  // putenv keeps this buffer itself as the entry
    std::string ownFirst = "INKWARDEN_ROOT=" + other, ownThen = "INKWARDEN_ROOT=" + root();
    ASSERT_LT(std::max(ownFirst.size(), ownThen.size()), sizeof own);
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string expected;
    } steps[] = {
        {"as the fixture set it", [] {}, root()},
        {"set to another machine", [&] { ::setenv("INKWARDEN_ROOT", other.c_str(), 1); }, other},
        {"set back", [&] { ::setenv("INKWARDEN_ROOT", root().c_str(), 1); }, root()},
        {"other variables added and removed",
         [&] {
             for (int i = 0; i < 64; ++i) ::setenv(("INKW_TEST_FILLER_" + std::to_string(i)).c_str(), "x", 1);
             for (int i = 0; i < 64; i += 2) ::unsetenv(("INKW_TEST_FILLER_" + std::to_string(i)).c_str());
         },
         root()},
        {"removed, the data folder named",
         [&] {
             ::setenv("XDG_DATA_HOME", data.c_str(), 1);
             ::unsetenv("INKWARDEN_ROOT");
         },
         data + "/inkwarden/machine"},
        {"the data folder moved", [&] { ::setenv("XDG_DATA_HOME", (data + "/moved").c_str(), 1); },
         data + "/moved/inkwarden/machine"},
        {"added again", [&] { ::setenv("INKWARDEN_ROOT", other.c_str(), 1); }, other},
        {"set empty", [&] { ::setenv("INKWARDEN_ROOT", "", 1); }, data + "/moved/inkwarden/machine"},
        {"put as a buffer of the program's",
         [&] {
             std::strcpy(own, ownFirst.c_str());
             ::putenv(own);
         },
         other},
        {"that buffer written in place", [&] { std::strcpy(own, ownThen.c_str()); }, root()},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(inkw::machine::root(), step.expected) << step.what;
        EXPECT_EQ(inkw::machine::root(), step.expected) << step.what << " (asked again)";
        EXPECT_EQ(onThread(), step.expected) << step.what << " (another thread)";
    }
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
        cv.notify_all();
    }
    follower.join();
    ::setenv("INKWARDEN_ROOT", root().c_str(), 1);  // no longer the program's buffer
    for (int i = 1; i < 64; i += 2) ::unsetenv(("INKW_TEST_FILLER_" + std::to_string(i)).c_str());
    if (xdgBefore)
        ::setenv("XDG_DATA_HOME", xdgBefore->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    inkw_test::removeTree(other);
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
