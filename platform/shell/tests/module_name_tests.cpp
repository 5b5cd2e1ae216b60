// The system's module names answer with the platform's own library.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

namespace {

TEST(ModuleNames, SystemLibrariesResolveToThePlatform) {
    HMODULE shell = LoadLibraryA("shell32.dll");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetDataFromIDListA")),
              reinterpret_cast<void*>(&SHGetDataFromIDListA));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(shell, "SHGetDesktopFolder")),
              reinterpret_cast<void*>(&SHGetDesktopFolder));
    for (const char* name :
         {"kernel32.dll", "USER32.DLL", "gdi32", "advapi32.dll", "ole32.dll", "comctl32.dll", "winspool.drv",
          "mpr.dll", "winmm.dll", "version.dll", "shlwapi.dll", "Shell32"}) {
        EXPECT_EQ(LoadLibraryA(name), shell) << name;
        EXPECT_EQ(GetModuleHandleA(name), shell) << name;
    }
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")),
              reinterpret_cast<void*>(&LoadLibraryA));
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(shell, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));

    // Freeing a system library leaves it in place.
    EXPECT_TRUE(FreeLibrary(shell));
    EXPECT_EQ(GetModuleHandleA("shell32.dll"), shell);

    // Other names are still looked for, and winspool is no .dll.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA("nosuchlib.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandleA("winspool.dll"), nullptr);
}

}  // namespace
