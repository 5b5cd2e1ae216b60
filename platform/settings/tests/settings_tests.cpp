// Machine settings as the kernel functions report them, and where they are kept.
#include <inkw/machine_settings.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <cstring>

using inkw::machine::WindowsVersion;

class MachineSettings : public inkw_test::FreshMachine {};

TEST_F(MachineSettings, AFreshMachineIsWindowsNT40) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 1381u);
}

TEST_F(MachineSettings, EachVersionReportsItsNumbersAndFolders) {
    struct Case {
        WindowsVersion version;
        DWORD platform, major, minor, build, getVersion;
        const char* systemDir;
    } cases[] = {
        {WindowsVersion::Windows95, 1, 4, 0, 0x040003B6, 0xC0000004, "C:\\WINDOWS\\SYSTEM"},
        {WindowsVersion::Windows98, 1, 4, 10, 0x040A07CE, 0xC0000A04, "C:\\WINDOWS\\SYSTEM"},
        {WindowsVersion::WindowsNT351, 2, 3, 51, 1057, 0x04213303, "C:\\WINDOWS\\SYSTEM32"},
        {WindowsVersion::WindowsNT40, 2, 4, 0, 1381, 0x05650004, "C:\\WINDOWS\\SYSTEM32"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(c.version).ok());
        EXPECT_EQ(inkw::machine::windowsVersion(), c.version);
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof(info);
        ASSERT_TRUE(GetVersionExA(&info));
        EXPECT_EQ(info.dwPlatformId, c.platform);
        EXPECT_EQ(info.dwMajorVersion, c.major);
        EXPECT_EQ(info.dwMinorVersion, c.minor);
        EXPECT_EQ(info.dwBuildNumber, c.build);
        EXPECT_EQ(GetVersion(), c.getVersion);
        char dir[MAX_PATH];
        EXPECT_EQ(GetSystemDirectoryA(dir, sizeof(dir)), std::strlen(c.systemDir));
        EXPECT_STREQ(dir, c.systemDir);
    }
}

TEST_F(MachineSettings, TheVersionIsKeptWhereWindowsKeepsIt) {
    ASSERT_TRUE(inkw::machine::setWindowsVersion(WindowsVersion::Windows98).ok());
    HKEY key;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    char buf[32];
    DWORD size = sizeof(buf);
    EXPECT_EQ(RegQueryValueExA(key, "VersionNumber", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buf, "4.10.1998");
    RegCloseKey(key);
    // Another program (an installer) writing the NT value makes the machine NT.
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", &key),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "CurrentVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>("3.51"), 5),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(inkw::machine::windowsVersion(), WindowsVersion::WindowsNT351);
}

TEST_F(MachineSettings, FolderBuffersFollowTheSizeRule) {
    char small[4] = "xyz";
    UINT need = GetWindowsDirectoryA(small, sizeof(small));
    EXPECT_EQ(need, sizeof("C:\\WINDOWS"));
    EXPECT_STREQ(small, "xyz");
    char exact[sizeof("C:\\WINDOWS")];
    EXPECT_EQ(GetWindowsDirectoryA(exact, sizeof(exact)), sizeof(exact) - 1);
    EXPECT_STREQ(exact, "C:\\WINDOWS");
}

TEST_F(MachineSettings, UserAndComputerNamesFollowTheirBufferRules) {
    char buf[64];
    DWORD size = sizeof(buf);
    ASSERT_TRUE(GetUserNameA(buf, &size));
    EXPECT_STREQ(buf, "user");
    EXPECT_EQ(size, 5u);  // counts the terminator

    ASSERT_TRUE(inkw::machine::setUserName("\x8E\x52\x93\x63").ok());  // 山田 in CP932
    size = 2;
    SetLastError(0);
    EXPECT_FALSE(GetUserNameA(buf, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, 5u);
    size = 5;
    ASSERT_TRUE(GetUserNameA(buf, &size));
    EXPECT_STREQ(buf, "\x8E\x52\x93\x63");

    size = sizeof(buf);
    ASSERT_TRUE(GetComputerNameA(buf, &size));
    EXPECT_STREQ(buf, "INKWARDEN");
    EXPECT_EQ(size, 9u);  // does not count the terminator
    ASSERT_TRUE(inkw::machine::setComputerName("PC-0042").ok());
    size = 3;
    EXPECT_FALSE(GetComputerNameA(buf, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(size, 8u);

    EXPECT_EQ(inkw::machine::setComputerName("MUCH-TOO-LONG-NAME").error(),
              static_cast<DWORD>(ERROR_INVALID_COMPUTERNAME));
    EXPECT_EQ(inkw::machine::setUserName("dom\\user").error(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(inkw::machine::setUserName("").error(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(inkw::machine::computerName(), "PC-0042");
}

TEST_F(MachineSettings, TheCurrentUserKeyIsTheUsersBranch) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\First", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_USERS, "user\\Software\\First", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Another user has a branch of its own.
    ASSERT_TRUE(inkw::machine::setUserName("hanako").ok());
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Test", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_USERS, "hanako\\Software\\Test", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\First", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(MachineSettings, ScreenSize) {
    SIZE s = inkw::machine::screenSize();
    EXPECT_EQ(s.cx, 1024);
    EXPECT_EQ(s.cy, 768);
    ASSERT_TRUE(inkw::machine::setScreenSize({640, 480}).ok());
    s = inkw::machine::screenSize();
    EXPECT_EQ(s.cx, 640);
    EXPECT_EQ(s.cy, 480);
    EXPECT_FALSE(inkw::machine::setScreenSize({0, 480}).ok());
}
