// The Win32 resource functions over the compiled resources of this test program and of a small
// library loaded at run time: strings in CP932, lookup by number, name and language, the errors of
// a missing resource, and version information.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "lib/resource.h"
#include "resource.h"

namespace {

HINSTANCE self() { return GetModuleHandleA(nullptr); }

// The module holding an address, as GetModuleHandleExA names it.
HMODULE moduleAt(const void* address) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &module);
    return module;
}

// A module's file, empty when the handle names no module.
std::string fileOf(HMODULE module) {
    char buf[4096];
    DWORD n = GetModuleFileNameA(module, buf, sizeof(buf));
    return std::string(buf, n);
}

std::string loadA(HINSTANCE module, UINT id, int size, int* result = nullptr) {
    std::vector<char> buffer(static_cast<size_t>(size) + 8, 'Z');
    int n = LoadStringA(module, id, buffer.data(), size);
    if (result) *result = n;
    return std::string(buffer.data(), std::strlen(buffer.data()));
}

TEST(LoadStringA, HandsOutCp932Bytes) {
    struct Case {
        UINT id;
        const char* bytes;
    } cases[] = {
        {IDS_KATAKANA, "\xB1\xB2\xB3\xB4\xB5"},
        {IDS_SO_HYO, "\x83\x5C\x95\x5C\x8E\xA6"},
        {IDS_MIXED, "\x41\x95\x5C\x42"},
        {IDS_MNEMONIC, "\x8A\x4A\x82\xAD\x1E\x28\x26\x4F\x29\x1F"},
        {IDS_ESCAPES,
         "tab\there"
         "AA"},
        {IDS_LONG, "\x95\x5C\x8E\xA6\x83\x5C\x83\x74\x83\x67"},
        {IDS_FAR, "\x89\x93\x82\xA2\x83\x75\x83\x8D\x83\x62\x83\x4E"},
    };
    for (const Case& c : cases) {
        int n = -1;
        EXPECT_EQ(loadA(self(), c.id, 100, &n), c.bytes) << "string " << c.id;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.bytes))) << "string " << c.id;
    }
}

TEST(LoadStringA, TruncatesToTheBufferWithoutSplittingADoubleByteCharacter) {
    struct Case {
        UINT id;
        int size;
        const char* bytes;
    } cases[] = {
        {IDS_SO_HYO, 1, ""},
        {IDS_SO_HYO, 2, ""},
        {IDS_SO_HYO, 3, "\x83\x5C"},
        {IDS_SO_HYO, 4, "\x83\x5C"},
        {IDS_SO_HYO, 5, "\x83\x5C\x95\x5C"},
        {IDS_SO_HYO, 6, "\x83\x5C\x95\x5C"},
        {IDS_SO_HYO, 7, "\x83\x5C\x95\x5C\x8E\xA6"},
        {IDS_MIXED, 2, "\x41"},
        {IDS_MIXED, 3, "\x41"},
        {IDS_MIXED, 4, "\x41\x95\x5C"},
        {IDS_MIXED, 5, "\x41\x95\x5C\x42"},
        {IDS_KATAKANA, 3, "\xB1\xB2"},
    };
    for (const Case& c : cases) {
        int n = -1;
        EXPECT_EQ(loadA(self(), c.id, c.size, &n), c.bytes) << "string " << c.id << " size " << c.size;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.bytes))) << "string " << c.id << " size " << c.size;
    }
}

TEST(LoadStringA, ANumberWithoutTextYieldsZeroAndAnEmptyBuffer) {
    for (UINT id : {UINT(IDS_EMPTY), 5u, 4999u, 0xFFFFu}) {
        char buffer[16];
        std::memset(buffer, 'Z', sizeof buffer);
        SetLastError(0);
        EXPECT_EQ(LoadStringA(self(), id, buffer, sizeof buffer), 0) << id;
        EXPECT_EQ(buffer[0], '\0') << id;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << id;
    }
}

TEST(LoadStringW, CopiesUtf16OrPointsIntoTheResourceForAZeroSize) {
    WCHAR buffer[8];
    EXPECT_EQ(LoadStringW(self(), IDS_SO_HYO, buffer, 8), 3);
    EXPECT_EQ(std::u16string(buffer), u"ソ表示");
    EXPECT_EQ(LoadStringW(self(), IDS_SO_HYO, buffer, 3), 2);
    EXPECT_EQ(std::u16string(buffer), u"ソ表");

    // The pointer form points into the block itself: what follows the string is not a
    // terminator but the length word of the next one (IDS_MIXED, 3 characters).
    const WCHAR* direct = nullptr;
    EXPECT_EQ(LoadStringW(self(), IDS_SO_HYO, reinterpret_cast<LPWSTR>(&direct), 0), 3);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(std::u16string(direct, 3), u"ソ表示");
    EXPECT_EQ(direct[3], 3);
}

TEST(FindResourceA, FindsByNumberNameAndTypeAndFailsWithTheDocumentedErrors) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD error;  // 0: found
    } cases[] = {
        {MAKEINTRESOURCEA(IDR_DATA), RT_RCDATA, 0},
        {"#600", RT_RCDATA, 0},
        {MAKEINTRESOURCEA(IDR_DATA), "#10", 0},
        {"NAMEDDATA", RT_RCDATA, 0},
        {"nameddata", RT_RCDATA, 0},
        {MAKEINTRESOURCEA(IDR_BLOB), "InkwBlob", 0},
        {MAKEINTRESOURCEA(IDD_PLAIN), RT_DIALOG, 0},
        {MAKEINTRESOURCEA(IDM_MAINEX), RT_MENU, 0},
        {MAKEINTRESOURCEA(1), RT_VERSION, 0},
        {MAKEINTRESOURCEA(IDR_DATA), MAKEINTRESOURCEA(99), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCEA(IDR_DATA), "NOSUCHTYPE", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCEA(999), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"NOSUCHNAME", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"#601", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(IDD_PLAIN), RT_MENU, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        HRSRC found = FindResourceA(self(), c.name, c.type);
        std::string what =
            IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<ULONG_PTR>(c.name)) : c.name;
        if (c.error == 0) {
            EXPECT_NE(found, nullptr) << what;
        } else {
            EXPECT_EQ(found, nullptr) << what;
            EXPECT_EQ(GetLastError(), c.error) << what;
        }
    }
}

std::string dataOf(HMODULE module, HRSRC found) {
    HGLOBAL loaded = LoadResource(module, found);
    const char* p = static_cast<const char*>(LockResource(loaded));
    return p ? std::string(p, SizeofResource(module, found)) : std::string();
}

TEST(FindResourceExA, ChoosesTheLanguageAndDefaultsToJapanese) {
    // The Japanese data as compiled: a word, a long, a narrow string with its terminator, then a
    // wide one.
    const std::string japanese("\x34\x12\x07\x00\x00\x00\x61\x62\x00\xBD\x30", 11);
    EXPECT_EQ(dataOf(self(), FindResourceA(self(), MAKEINTRESOURCEA(IDR_DATA), RT_RCDATA)), japanese);
    EXPECT_EQ(dataOf(self(), FindResourceExA(self(), RT_RCDATA, MAKEINTRESOURCEA(IDR_DATA), 0x0411)),
              japanese);
    EXPECT_EQ(dataOf(self(), FindResourceExA(self(), RT_RCDATA, MAKEINTRESOURCEA(IDR_DATA), 0x0409)),
              "english");
    EXPECT_EQ(dataOf(self(), FindResourceExA(self(), RT_RCDATA, MAKEINTRESOURCEA(IDR_DATA), 0)), japanese);
    SetLastError(0);
    EXPECT_EQ(FindResourceExA(self(), RT_RCDATA, MAKEINTRESOURCEA(IDR_DATA), 0x0407), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
}

TEST(LoadResource, ServesTheDataAndRefusesAForeignHandle) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_BLOB), "INKWBLOB");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), 4u);
    EXPECT_EQ(dataOf(nullptr, found), std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(FreeResource(LoadResource(nullptr, found)), FALSE);

    int notAResource = 0;
    SetLastError(0);
    EXPECT_EQ(LoadResource(self(), reinterpret_cast<HRSRC>(&notAResource)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(self(), nullptr), 0u);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST(ModuleTable, NameTheProgramAndThePlatformByTheirLoadBase) {
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(moduleAt(reinterpret_cast<const void*>(&self)), program);
    HMODULE platform = moduleAt(reinterpret_cast<const void*>(&LoadStringA));
    EXPECT_NE(platform, program);
    EXPECT_FALSE(fileOf(platform).empty());
    EXPECT_NE(fileOf(platform).find("libinkwplatform"), std::string::npos);
    EXPECT_NE(fileOf(program).find("platform_resource_tests"), std::string::npos);
    EXPECT_EQ(moduleAt(nullptr), nullptr);
    EXPECT_TRUE(fileOf(reinterpret_cast<HMODULE>(&program)).empty());

    // The platform itself has no resources linked in.
    SetLastError(0);
    EXPECT_EQ(FindResourceA(platform, MAKEINTRESOURCEA(1), RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    int notAModule = 0;
    EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(&notAModule + 1), MAKEINTRESOURCEA(1), RT_STRING),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ModuleTable, ALibraryServesItsOwnResourcesUntilItIsUnloaded) {
    void* lib = dlopen(INKW_RES_TESTLIB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    HMODULE module = moduleAt(dlsym(lib, "InkwResTestlibAnchor"));
    ASSERT_NE(module, nullptr);
    EXPECT_NE(module, self());

    EXPECT_EQ(loadA(module, IDS_LIB_NAME, 100), "\xD7\xB2\xCC\xDE\xD7\xD8\x95\x5C");
    EXPECT_EQ(loadA(module, IDS_LIB_ONLY, 100), "\x83\x89\x83\x43\x83\x75\x83\x89\x83\x8A\x82\xBE\x82\xAF");
    // The same numbers in the program name the program's own strings.
    EXPECT_EQ(loadA(self(), IDS_LIB_NAME, 100), "\xB1\xB2\xB3\xB4\xB5");
    SetLastError(0);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(IDD_PLAIN), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));

    std::string path = fileOf(module);
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00090008u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    ASSERT_EQ(dlclose(lib), 0);
    SetLastError(0);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(1), RT_STRING), nullptr);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST(ModuleTable, LookupsStaySafeWhileALibraryComesAndGoes) {
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < 40; ++i) {
            void* lib = dlopen(INKW_RES_TESTLIB, RTLD_NOW | RTLD_LOCAL);
            if (!lib) break;
            HMODULE module = moduleAt(dlsym(lib, "InkwResTestlibAnchor"));
            EXPECT_EQ(loadA(module, IDS_LIB_NAME, 100), "\xD7\xB2\xCC\xDE\xD7\xD8\x95\x5C");
            dlclose(lib);
        }
        done = true;
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!done) {
                EXPECT_EQ(loadA(self(), IDS_SO_HYO, 100), "\x83\x5C\x95\x5C\x8E\xA6");
                EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_PLAIN), RT_DIALOG), nullptr);
            }
        });
    }
    loader.join();
    for (auto& r : readers) r.join();
}

class VersionInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = fileOf(self());
        DWORD handle = 77;
        DWORD size = GetFileVersionInfoSizeA(path_.c_str(), &handle);
        ASSERT_GT(size, 0u);
        EXPECT_EQ(handle, 0u);
        info_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path_.c_str(), 0, size, info_.data()));
    }
    std::string text(const char* sub, UINT* length = nullptr) {
        char* p = nullptr;
        UINT n = 0;
        if (!VerQueryValueA(info_.data(), sub, reinterpret_cast<void**>(&p), &n)) return "(none)";
        if (length) *length = n;
        return p;
    }
    std::string path_;
    std::vector<BYTE> info_;
};

TEST_F(VersionInfoTest, FixedInfoCarriesTheCompiledNumbers) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info_.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00050006u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00070008u);
    EXPECT_EQ(fixed->dwFileFlags, static_cast<DWORD>(VS_FF_PRERELEASE));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // The pointer lies inside the caller's buffer.
    EXPECT_GE(reinterpret_cast<BYTE*>(fixed), info_.data());
    EXPECT_LE(reinterpret_cast<BYTE*>(fixed) + length, info_.data() + info_.size());
}

TEST_F(VersionInfoTest, StringsComeOutInCp932WithTheirLengthInCharacters) {
    struct Case {
        const char* path;
        const char* bytes;
    } cases[] = {
        {"\\StringFileInfo\\041104b0\\CompanyName", "\x83\x5D\x83\x62\x83\x4E\x95\x5C\x8E\xA6"},
        {"\\StringFileInfo\\041104b0\\FileDescription",
         "\xC3\xBD\xC4\x97\x70\x83\x8A\x83\x5C\x81\x5B\x83\x58"},
        {"\\StringFileInfo\\041104b0\\FileVersion", "1.2.3.4"},
        {"\\StringFileInfo\\041104B0\\fileversion", "1.2.3.4"},
        {"\\StringFileInfo\\040904b0\\FileVersion", "1.2.3.4 (English)"},
        {"\\StringFileInfo\\041104b0\\ProductName", "(none)"},
        {"\\StringFileInfo\\041204b0\\FileVersion", "(none)"},
        {"\\NoSuchBlock", "(none)"},
    };
    for (const Case& c : cases) {
        UINT length = 0;
        EXPECT_EQ(text(c.path, &length), c.bytes) << c.path;
        if (std::strcmp(c.bytes, "(none)") != 0) {
            EXPECT_EQ(length, std::strlen(c.bytes) + 1) << c.path;
        }
    }
    UINT* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info_.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 8u);
    EXPECT_EQ(translation[0], 0x04B00411u);
    EXPECT_EQ(translation[1], 0x04B00409u);
}

TEST_F(VersionInfoTest, AShortBufferKeepsWhatFitsAndNeverReadsPastIt) {
    // Room for the root and its fixed information only: the texts are cut away.
    std::vector<BYTE> small(100);
    ASSERT_TRUE(GetFileVersionInfoA(path_.c_str(), 0, static_cast<DWORD>(small.size()), small.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(small.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    void* p = nullptr;
    EXPECT_FALSE(VerQueryValueA(small.data(), "\\StringFileInfo\\041104b0\\FileVersion", &p, &length));
}

TEST(GetFileVersionInfoA, ReadsAFileOfOursThatIsNotLoaded) {
    // The test library's file, read from disk: nothing in this test loads it.
    DWORD size = GetFileVersionInfoSizeA(INKW_RES_TESTLIB, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(INKW_RES_TESTLIB, 0, size, info.data()));
    char* text = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\041104b0\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_STREQ(text, "9.8.7.6");
}

TEST(GetFileVersionInfoSizeA, FailsForAMissingFileOrAFileWithoutResources) {
    struct Case {
        std::string path;
        DWORD error;
    } cases[] = {
        {"/nonexistent/inkw/file.dll", ERROR_FILE_NOT_FOUND},
        {fileOf(moduleAt(reinterpret_cast<const void*>(&LoadStringA))), ERROR_RESOURCE_DATA_NOT_FOUND},
        {"/proc/self/status", ERROR_RESOURCE_DATA_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        DWORD handle = 5;
        EXPECT_EQ(GetFileVersionInfoSizeA(c.path.c_str(), &handle), 0u) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
        EXPECT_EQ(handle, 0u) << c.path;
    }
}

}  // namespace
