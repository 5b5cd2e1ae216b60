// The loader: the search order inside the machine, names without regard to case, reference
// counts, exports, module names and the attach/detach hook.
#include <gtest/gtest.h>
#include <windows.h>

#include <inkw/machine.h>
#include <inkw/machine_settings.h>
#include <inkw_test/fresh_machine.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string machineFolder(UINT (*query)(LPSTR, UINT)) {
    char buf[MAX_PATH] = {};
    query(buf, sizeof buf);
    return buf;
}

class Modules : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        previousFolder_ = fs::current_path();
        log_ = root() + "/dllmain.log";
        ::setenv("KERNEL_DLLMAIN_LOG", log_.c_str(), 1);
        ::unsetenv("KERNEL_DLLMAIN_NO_THREADS");
        if (const char* p = std::getenv("PATH")) previousPath_ = p;
    }
    void TearDown() override {
        fs::current_path(previousFolder_);
        ::setenv("PATH", previousPath_.c_str(), 1);
        FreshMachine::TearDown();
    }
    // Copies a test library into a DOS folder of the machine under `name`; returns its host path.
    // Folders that do not exist yet are made with the case given.
    std::string place(const std::string& dosFolder, const std::string& name,
                      const char* library = KERNEL_TESTLIB) {
        std::string dir = root() + "/drive_c";
        for (const std::string& part : split(dosFolder.substr(3))) {
            std::string existing =
                inkw::machine::hostPathFromDos(inkw::machine::dosPathFromHost(dir) + "\\" + part);
            dir = fs::exists(existing) ? existing : dir + "/" + part;
        }
        fs::create_directories(dir);
        std::string to = dir + "/" + name;
        fs::copy_file(library, to, fs::copy_options::overwrite_existing);
        return to;
    }
    static std::vector<std::string> split(const std::string& dos) {
        std::vector<std::string> parts;
        std::string cur;
        for (char c : dos + "\\") {
            if (c != '\\') {
                cur += c;
            } else if (!cur.empty()) {
                parts.push_back(cur);
                cur.clear();
            }
        }
        return parts;
    }
    std::string loadedFrom(HMODULE m) {
        char buf[MAX_PATH] = {};
        GetModuleFileNameA(m, buf, sizeof buf);
        return buf;
    }
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    std::string log_;
    fs::path previousFolder_;
    std::string previousPath_;
};

// The search order of 95/98 and of NT, whose 16-bit system folder comes between its system and
// Windows folders.
TEST_F(Modules, SearchOrderIsCurrentSystemWindowsThenPath) {
    for (auto version :
         {inkw::machine::WindowsVersion::Windows95, inkw::machine::WindowsVersion::WindowsNT40}) {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(version).ok());
        const bool nt = inkw::machine::isWindowsNT(version);
        SCOPED_TRACE(nt ? "NT" : "95");
        std::string system = machineFolder(GetSystemDirectoryA);
        std::string windows = machineFolder(GetWindowsDirectoryA);
        std::vector<std::string> placed = {place("C:\\WORK", "order.dll"), place(system, "ORDER.DLL")};
        if (nt) placed.push_back(place(windows + "\\SYSTEM", "Order.dll"));
        placed.push_back(place(windows, "Order.Dll"));
        placed.push_back(place("C:\\TOOLS", "ORDER.DLL"));
        fs::current_path(inkw::machine::hostPathFromDos("C:\\WORK"));
        ::setenv("PATH", (inkw::machine::hostPathFromDos("C:\\TOOLS") + ":" + previousPath_).c_str(), 1);

        for (const std::string& expected : placed) {
            HMODULE m = LoadLibraryA("Order");  // no extension: ".DLL" is added
            ASSERT_NE(m, nullptr) << "expected " << expected << ", error " << GetLastError();
            EXPECT_EQ(loadedFrom(m), inkw::machine::dosPathFromHost(expected));
            ASSERT_TRUE(FreeLibrary(m));
            fs::remove(expected);
        }
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA("ORDER.DLL"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
}

TEST_F(Modules, PathsAreTakenAsGivenWithoutRegardToCase) {
    place("C:\\Program Files\\Inkwarden", "STATHUB.DLL");
    HMODULE m = LoadLibraryA("c:\\program files\\INKWARDEN\\stathub.dll");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(loadedFrom(m), "C:\\Program Files\\Inkwarden\\STATHUB.DLL");
    // A named module in memory already is the one handed out, from any folder.
    EXPECT_EQ(GetModuleHandleA("stathub"), m);
    HMODULE again = LoadLibraryA("STATHUB.DLL");
    EXPECT_EQ(again, m);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(FreeLibrary(m));
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("STATHUB.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    // A relative path is looked for below the folders of the search order.
    place("C:\\WINDOWS\\Plugins", "LAMPWIN.DLL");
    HMODULE relative = LoadLibraryA("plugins\\lampwin.dll");
    ASSERT_NE(relative, nullptr);
    EXPECT_STRCASEEQ(loadedFrom(relative).c_str(), "C:\\WINDOWS\\Plugins\\LAMPWIN.DLL");
    EXPECT_TRUE(FreeLibrary(relative));

    // A full path names one place only.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("C:\\Program Files\\Elsewhere\\STATHUB.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(Modules, FailuresAnswerTheDocumentedCodes) {
    place("C:\\WORK", "TESTLIB.DLL");
    fs::current_path(inkw::machine::hostPathFromDos("C:\\WORK"));
    std::ofstream(inkw::machine::hostPathFromDos("C:\\WORK") + "/NOTELF.DLL") << "MZ not a shared object";
    // Damaged copies of a real library: cut short (so the loader would map pages the file does
    // not have), its section table cut off, and marked as another class or machine.
    std::ifstream in(KERNEL_TESTLIB, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(image.size(), 4096u);
    auto write = [](const std::string& name, const std::string& bytes) {
        std::ofstream(inkw::machine::hostPathFromDos("C:\\WORK") + "/" + name, std::ios::binary) << bytes;
    };
    write("HALF.DLL", image.substr(0, image.size() / 2));
    write("SHORT.DLL", image.substr(0, image.size() - 16));
    write("HEADER.DLL", image.substr(0, 40));
    std::string other = image;
    other[4] = 1;  // EI_CLASS: ELFCLASS32
    write("CLASS32.DLL", other);
    other = image;
    other[18] = 40;  // e_machine: EM_ARM
    write("ARM.DLL", other);

    struct Case {
        const char* name;
        DWORD error;
    } cases[] = {{"NOSUCH.DLL", ERROR_MOD_NOT_FOUND},
                 {"", ERROR_MOD_NOT_FOUND},
                 {"C:\\NOWHERE\\TESTLIB.DLL", ERROR_MOD_NOT_FOUND},
                 {"NOTELF.DLL", ERROR_BAD_EXE_FORMAT},
                 {"HALF.DLL", ERROR_BAD_EXE_FORMAT},
                 {"SHORT.DLL", ERROR_BAD_EXE_FORMAT},
                 {"HEADER.DLL", ERROR_BAD_EXE_FORMAT},
                 {"CLASS32.DLL", ERROR_BAD_EXE_FORMAT},
                 {"ARM.DLL", ERROR_BAD_EXE_FORMAT}};
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(c.name), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }

    HMODULE m = LoadLibraryA("testlib");
    ASSERT_NE(m, nullptr);
    auto answer = reinterpret_cast<int(WINAPI*)()>(GetProcAddress(m, "KernelTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // The handle is the one the module table (and so the resource functions) knows the module by.
    HMODULE holder = nullptr;
    EXPECT_TRUE(GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(answer), &holder));
    EXPECT_EQ(holder, m);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(m, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // The platform's exports are the platform's, not the library's, though the library links it.
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(m, "LoadLibraryA"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // By ordinal: the number its definition file gives it; any other number names nothing.
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(7)), reinterpret_cast<FARPROC>(answer));
    for (WORD ordinal : {0, 1, 8}) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(ordinal)), nullptr) << ordinal;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    EXPECT_TRUE(FreeLibrary(m));

    HMODULE bogus = reinterpret_cast<HMODULE>(0x12340000);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(bogus, "KernelTestAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(bogus));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    char buf[MAX_PATH];
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(bogus, buf, sizeof buf), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(Modules, ModuleFileNameTruncatesWithItsTerminator) {
    place("C:\\INKW", "NAMED.DLL");
    HMODULE m = LoadLibraryA("C:\\INKW\\NAMED.DLL");
    ASSERT_NE(m, nullptr);
    const std::string full = "C:\\INKW\\NAMED.DLL";
    char buf[64];
    EXPECT_EQ(GetModuleFileNameA(m, buf, sizeof buf), full.size());
    EXPECT_EQ(std::string(buf), full);

    struct Case {
        DWORD size;
        DWORD answer;
        DWORD error;
        const char* text;
    } cases[] = {
        {DWORD(full.size() + 1), DWORD(full.size()), ERROR_SUCCESS, "C:\\INKW\\NAMED.DLL"},
        {DWORD(full.size()), DWORD(full.size()), ERROR_INSUFFICIENT_BUFFER, "C:\\INKW\\NAMED.DL"},
        {5, 5, ERROR_INSUFFICIENT_BUFFER, "C:\\I"},
        {1, 1, ERROR_INSUFFICIENT_BUFFER, ""},
    };
    for (const Case& c : cases) {
        std::memset(buf, 'X', sizeof buf);
        SetLastError(0xDEAD);
        EXPECT_EQ(GetModuleFileNameA(m, buf, c.size), c.answer) << c.size;
        EXPECT_EQ(GetLastError(), c.error) << c.size;
        EXPECT_STREQ(buf, c.text) << c.size;
    }
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(m, buf, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_TRUE(FreeLibrary(m));

    // The program itself lies outside the machine: its name is its host path, as long as the
    // checkout's folder makes it.
    std::vector<char> self(8192);
    DWORD n = GetModuleFileNameA(nullptr, self.data(), static_cast<DWORD>(self.size()));
    ASSERT_GT(n, 0u);
    ASSERT_LT(n, self.size());
    EXPECT_EQ(self[0], '/');
    // A trailing dot means "no extension", so ".DLL" is not added.
    std::string bare = fs::path(self.data()).filename().string() + ".";
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(bare.c_str()));
    EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
}

TEST_F(Modules, AttachOnFirstLoadDetachOnLastFree) {
    place("C:\\WORK", "HOOKED.DLL");
    fs::current_path(inkw::machine::hostPathFromDos("C:\\WORK"));
    HMODULE first = LoadLibraryA("HOOKED.DLL");
    ASSERT_NE(first, nullptr);
    HMODULE second = LoadLibraryA("hooked");
    EXPECT_EQ(second, first);
    EXPECT_EQ(calls(), std::vector<std::string>{"attach"});

    // A thread made by CreateThread announces itself to attached libraries.
    HANDLE t = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return 7; }, nullptr, 0, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(t);

    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(calls(), (std::vector<std::string>{"attach", "thread attach", "thread detach"}));
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(calls(), (std::vector<std::string>{"attach", "thread attach", "thread detach", "detach"}));
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// A library freed for the last time is no longer loaded, even where the dynamic loader keeps it
// mapped: its name is looked for again, found in the new place, and attached anew.
TEST_F(Modules, ALibraryFreedForTheLastTimeIsLoadedAnewFromWhereItIsNow) {
    std::string first = place("C:\\ONE", "KEPT.DLL", KERNEL_TESTLIB_KEPT);
    fs::current_path(inkw::machine::hostPathFromDos("C:\\ONE"));
    HMODULE m = LoadLibraryA("KEPT.DLL");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(FreeLibrary(m));
    EXPECT_EQ(GetModuleHandleA("KEPT.DLL"), nullptr);
    fs::remove(first);
    std::string second = place("C:\\TWO", "KEPT.DLL", KERNEL_TESTLIB_KEPT);
    fs::current_path(inkw::machine::hostPathFromDos("C:\\TWO"));
    HMODULE again = LoadLibraryA("KEPT.DLL");
    ASSERT_NE(again, nullptr) << GetLastError();
    EXPECT_EQ(lstrcmpiA(loadedFrom(again).c_str(), inkw::machine::dosPathFromHost(second).c_str()), 0)
        << loadedFrom(again);
    EXPECT_EQ(calls(), (std::vector<std::string>{"attach", "detach", "attach"}));
    EXPECT_TRUE(FreeLibrary(again));
}

TEST_F(Modules, DisabledThreadCallsStayQuiet) {
    place("C:\\WORK", "QUIET.DLL");
    ::setenv("KERNEL_DLLMAIN_NO_THREADS", "1", 1);
    HMODULE m = LoadLibraryA("C:\\WORK\\QUIET.DLL");
    ASSERT_NE(m, nullptr);
    HANDLE t = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
    WaitForSingleObject(t, 5000);
    CloseHandle(t);
    EXPECT_TRUE(FreeLibrary(m));
    EXPECT_EQ(calls(), (std::vector<std::string>{"attach", "detach"}));
}

TEST_F(Modules, RefusedAttachFailsTheLoad) {
    place("C:\\WORK", "REFUSE.DLL", KERNEL_TESTLIB_REFUSE);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("C:\\WORK\\REFUSE.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(calls(), (std::vector<std::string>{"attach", "detach"}));
    EXPECT_EQ(GetModuleHandleA("REFUSE.DLL"), nullptr);
}

}  // namespace

namespace {

class CurrentFolder : public inkw_test::FreshMachine {};

TEST_F(CurrentFolder, FollowsTheMachineInDosForm) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, sizeof windows);
    ASSERT_TRUE(SetCurrentDirectoryA(windows));
    char now[MAX_PATH] = {};
    EXPECT_EQ(GetCurrentDirectoryA(sizeof now, now), static_cast<DWORD>(std::strlen(windows)));
    EXPECT_STRCASEEQ(now, windows);
    EXPECT_EQ(GetCurrentDirectoryA(3, now), static_cast<DWORD>(std::strlen(windows) + 1))
        << "too small: the size needed with the terminator";
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), static_cast<DWORD>(std::strlen(windows) + 1));

    ASSERT_TRUE(SetCurrentDirectoryA("SYSTEM32")) << "relative to the current folder";
    GetCurrentDirectoryA(sizeof now, now);
    EXPECT_STRCASEEQ(now, (std::string(windows) + "\\SYSTEM32").c_str());

    SetLastError(0);
    EXPECT_FALSE(SetCurrentDirectoryA("C:\\WINDOWS\\NOSUCH"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryA("C:\\NOSUCH\\DEEPER"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryA(""));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
