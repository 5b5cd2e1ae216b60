// The profile: values, defaults, lists of keys and sections, truncation, and where the mapped
// sections live in the registry.
#include <windows.h>
#include <winreg.h>

#include <cstring>
#include <string>

#include <inkw_test/fresh_machine.h>

namespace {

class Profile : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        ASSERT_TRUE(WriteProfileStringA("windows", "device", "Laser A,winspool,LPT1:"));
        ASSERT_TRUE(WriteProfileStringA("windows", "Beep", "yes"));
        ASSERT_TRUE(WriteProfileStringA("windows", "Count", "12abc"));
    }
    // The raw bytes written, with a guard byte after the buffer.
    static std::string call(LPCSTR app, LPCSTR key, LPCSTR def, DWORD size, DWORD* result) {
        char buf[64];
        std::memset(buf, 'x', sizeof buf);
        *result = GetProfileStringA(app, key, def, buf, size);
        return std::string(buf, size + 1);
    }
};

TEST_F(Profile, ValuesDefaultsAndTruncation) {
    struct Case {
        const char* key;
        const char* def;
        DWORD size;
        DWORD result;
        std::string bytes;  // size bytes and the guard
    } cases[] = {
        {"device", "", 40, 22, std::string("Laser A,winspool,LPT1:\0", 23)},
        {"DEVICE", "", 8, 7, std::string("Laser A\0x", 9)},  // names without regard to case; cut at size - 1
        {"missing", "fallback  ", 12, 8,
         std::string("fallback\0", 9)},  // the default loses its trailing blanks
        {"missing", nullptr, 4, 0, std::string("\0", 1)},
        {"missing", "fallback", 4, 3, std::string("fal\0x", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        DWORD result = 0;
        std::string got = call("windows", c.key, c.def, c.size, &result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(got.substr(0, c.bytes.size()), c.bytes);
    }
    DWORD result = 0;
    call("no such section", "device", "d", 10, &result);
    EXPECT_EQ(result, 1u);
}

TEST_F(Profile, NullKeyListsTheKeysAndCutsWithTwoTerminators) {
    DWORD result = 0;
    std::string all = call("windows", nullptr, "", 40, &result);
    EXPECT_EQ(result, 18u);
    EXPECT_EQ(all.substr(0, 20), std::string("device\0Beep\0Count\0\0x", 20));
    std::string cut = call("windows", nullptr, "", 10, &result);
    EXPECT_EQ(result, 8u);
    EXPECT_EQ(cut, std::string("device\0B\0\0x", 11));
    std::string tiny = call("windows", nullptr, "", 2, &result);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(tiny, std::string("\0\0x", 3));

    ASSERT_TRUE(WriteProfileStringA("Ports", "VPT1:", ""));
    std::string sections = call(nullptr, nullptr, "", 40, &result);
    EXPECT_EQ(sections.substr(0, result + 1), std::string("windows\0Ports\0\0", 15));
}

TEST_F(Profile, MappedSectionsAreRegistryKeys) {
    struct Case {
        const char* section;
        HKEY root;
        const char* path;
    } cases[] = {
        {"windows", HKEY_CURRENT_USER, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows"},
        {"devices", HKEY_CURRENT_USER, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Devices"},
        {"PrinterPorts", HKEY_CURRENT_USER, "Software\\Microsoft\\Windows NT\\CurrentVersion\\PrinterPorts"},
        {"Ports", HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Ports"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        ASSERT_TRUE(WriteProfileStringA(c.section, "probe", "value"));
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyExA(c.root, c.path, 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
        char buf[16] = {};
        DWORD size = sizeof buf;
        EXPECT_EQ(RegQueryValueExA(k, "probe", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
                  ERROR_SUCCESS);
        EXPECT_STREQ(buf, "value");
        RegSetValueExA(k, "fromkey", 0, REG_SZ, reinterpret_cast<const BYTE*>("seen"), 5);
        RegCloseKey(k);
        char got[16] = {};
        GetProfileStringA(c.section, "fromkey", "", got, sizeof got);
        EXPECT_STREQ(got, "seen");
    }
}

TEST_F(Profile, DeletingKeysAndSections) {
    ASSERT_TRUE(WriteProfileStringA("windows", "Beep", nullptr));
    char got[16];
    GetProfileStringA("windows", "Beep", "gone", got, sizeof got);
    EXPECT_STREQ(got, "gone");
    GetProfileStringA("windows", "Count", "gone", got, sizeof got);
    EXPECT_STREQ(got, "12abc");
    ASSERT_TRUE(WriteProfileStringA("MyApp", "a", "1"));
    ASSERT_TRUE(WriteProfileStringA("MyApp", nullptr, nullptr));
    GetProfileStringA("MyApp", "a", "gone", got, sizeof got);
    EXPECT_STREQ(got, "gone");
    ASSERT_TRUE(WriteProfileStringA("windows", nullptr, nullptr));
    GetProfileStringA("windows", "device", "gone", got, sizeof got);
    EXPECT_STREQ(got, "gone");
    EXPECT_FALSE(WriteProfileStringA(nullptr, "a", "b"));
}

TEST_F(Profile, Integers) {
    struct Case {
        const char* text;
        UINT value;
    } cases[] = {{"12abc", 12}, {"  7", 7}, {"abc", 0}, {"0x1F", 31}, {"-5", 0u - 5u}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteProfileStringA("windows", "n", c.text));
        EXPECT_EQ(GetProfileIntA("windows", "n", 99), c.value);
    }
    EXPECT_EQ(GetProfileIntA("windows", "missing", 99), 99u);
}

}  // namespace
