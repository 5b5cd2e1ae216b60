// The registry functions as a program sees them, on a fresh machine per test. Where the
// documentation leaves a rule open, the expected answers are what a black-box program showed
// under real Win32 libraries (noted as "observed").
#include <inkw/machine_settings.h>
#include <inkw/registry.h>
#include <inkw_test/fresh_machine.h>
#include <shlwapi.h>
#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

using inkw::machine::WindowsVersion;

namespace {

const BYTE* bytes(const char* s) { return reinterpret_cast<const BYTE*>(s); }

class Registry : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        FreshMachine::TearDown();
    }
    HKEY make(const char* path) {
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyA(key_, path, &k), ERROR_SUCCESS) << path;
        return k;
    }
    std::vector<std::string> subkeys(HKEY k) {
        std::vector<std::string> names;
        char name[256];
        for (DWORD i = 0; RegEnumKeyA(k, i, name, sizeof(name)) == ERROR_SUCCESS; ++i) names.push_back(name);
        return names;
    }
    HKEY key_ = nullptr;
};

}  // namespace

TEST_F(Registry, KeysAndValuesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    RegCloseKey(make("MixedCase"));
    HKEY k;
    ASSERT_EQ(RegOpenKeyExA(key_, "MIXEDCASE", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    DWORD disp = 0;
    ASSERT_EQ(RegCreateKeyExA(key_, "mixedcase", 0, nullptr, 0, KEY_READ, nullptr, &k, &disp), ERROR_SUCCESS);
    EXPECT_EQ(disp, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(k);
    EXPECT_EQ(subkeys(key_), std::vector<std::string>{"MixedCase"});

    ASSERT_EQ(RegSetValueExA(key_, "Val", 0, REG_SZ, bytes("1"), 2), ERROR_SUCCESS);
    DWORD v = 7;
    ASSERT_EQ(RegSetValueExA(key_, "VAL", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    char name[16];
    DWORD cch = sizeof(name), type = 0;
    ASSERT_EQ(RegEnumValueA(key_, 0, name, &cch, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Val");
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(RegEnumValueA(key_, 1, name, &cch, nullptr, &type, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(Registry, SubkeysEnumerateInNtOrder) {
    // Windows NT orders subkeys by their upper-case form, so '_' and '[' follow the letters and
    // '~' comes last. (Wine folds to lower case instead and puts '_' before 'A'.)
    for (const char* n : {"b", "A", "_x", "a1", "Z", "[", "abc", "ABD", "~", "\x83\x41"})
        RegCloseKey(make(n));
    EXPECT_EQ(subkeys(key_),
              (std::vector<std::string>{"A", "a1", "abc", "ABD", "b", "Z", "[", "_x", "~", "\x83\x41"}));
}

TEST_F(Registry, EnumerationByIndexFollowsEveryChangeBetweenItsCalls) {
    // A walk is read in one pass and kept; whatever changes the key's children afterwards, in this
    // process, inside a batch, in a rolled-back batch or in another process, shows at the next call.
    for (const char* n : {"b", "d"}) RegCloseKey(make(n));
    char name[256];
    ASSERT_EQ(RegEnumKeyA(key_, 0, name, sizeof(name)), ERROR_SUCCESS);
    RegCloseKey(make("a"));
    ASSERT_EQ(RegEnumKeyA(key_, 0, name, sizeof(name)), ERROR_SUCCESS);
    EXPECT_STREQ(name, "a");
    ASSERT_EQ(inkw::registry::batch([&]() -> DWORD {
                  RegCloseKey(make("c"));
                  EXPECT_EQ(subkeys(key_), (std::vector<std::string>{"a", "b", "c", "d"}));
                  EXPECT_EQ(RegDeleteKeyA(key_, "a"), ERROR_SUCCESS);
                  EXPECT_EQ(subkeys(key_), (std::vector<std::string>{"b", "c", "d"}));
                  return ERROR_SUCCESS;
              }),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(subkeys(key_), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(inkw::registry::batch([&]() -> DWORD {
                  RegCloseKey(make("e"));
                  EXPECT_EQ(subkeys(key_).size(), 4u);
                  return ERROR_CANCELLED;
              }),
              static_cast<DWORD>(ERROR_CANCELLED));
    EXPECT_EQ(subkeys(key_), (std::vector<std::string>{"b", "c", "d"}));

    pid_t child = fork();
    if (child == 0) {
        HKEY k = nullptr;
        bool ok = RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", &k) == ERROR_SUCCESS &&
                  RegDeleteKeyA(k, "c") == ERROR_SUCCESS && RegCreateKeyA(k, "f", &k) == ERROR_SUCCESS;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(subkeys(key_), (std::vector<std::string>{"b", "d", "f"}));

    // Values alike.
    ASSERT_EQ(RegSetValueExA(key_, "one", 0, REG_SZ, bytes("1"), 2), ERROR_SUCCESS);
    DWORD cch = sizeof(name);
    ASSERT_EQ(RegEnumValueA(key_, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key_, "two", 0, REG_SZ, bytes("2"), 2), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(key_, "one"), ERROR_SUCCESS);
    cch = sizeof(name);
    ASSERT_EQ(RegEnumValueA(key_, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "two");
    cch = sizeof(name);
    EXPECT_EQ(RegEnumValueA(key_, 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(Registry, SubkeysWithTheirValuesReadInOnePassAsTheWalkReadsThem) {
    // What readSubKeyValues hands out is what RegEnumKeyExA and RegEnumValueA walk: subkeys in
    // their order, each one's values in theirs, a subkey without values, nothing from further down.
    for (const char* n : {"b", "A", "_x", "\x83\x41"}) RegCloseKey(make(n));
    auto set = [&](const char* sub, const char* name, DWORD type, std::string data) {
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyA(key_, sub, &k), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(k, name, 0, type, bytes(data.c_str()), DWORD(data.size())), ERROR_SUCCESS);
        RegCloseKey(k);
    };
    set("b", "zeta", REG_SZ, std::string("z\0", 2));
    set("b", "", REG_BINARY, "");
    set("b", "Alpha", REG_DWORD, std::string("\x01\x02\x03\x04", 4));
    set("\x83\x41", "\x83\x41", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
    set("_x", "v", REG_SZ, "under");
    RegCloseKey(make("_x\\deeper"));
    set("_x\\deeper", "not", REG_SZ, "here");

    auto walk = [&] {
        std::string out;
        for (const std::string& sub : subkeys(key_)) {
            out += "[" + sub + "]";
            HKEY k = nullptr;
            EXPECT_EQ(RegOpenKeyA(key_, sub.c_str(), &k), ERROR_SUCCESS);
            char name[64];
            BYTE data[64];
            for (DWORD i = 0;; ++i) {
                DWORD cch = sizeof name, cb = sizeof data, type = 0;
                if (RegEnumValueA(k, i, name, &cch, nullptr, &type, data, &cb) != ERROR_SUCCESS) break;
                out += std::string(name, cch) + "=" + std::to_string(type) + ":" +
                       std::string(reinterpret_cast<char*>(data), cb) + ";";
            }
            RegCloseKey(k);
        }
        return out;
    };
    auto onePass = [&](HKEY k, std::string* out) {
        return inkw::registry::readSubKeyValues(
            k, [&](std::string_view sub) { *out += "[" + std::string(sub) + "]"; },
            [&](std::string_view name, DWORD type, std::string_view data) {
                *out += std::string(name) + "=" + std::to_string(type) + ":" + std::string(data) + ";";
            });
    };
    std::string read;
    ASSERT_EQ(onePass(key_, &read), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(read, walk());
    EXPECT_EQ(read.substr(0, 8), "[A][b]ze") << read;

    HKEY empty = make("A"), enumOnly = nullptr, valuesOnly = nullptr, doomed = make("Doomed");
    read.clear();
    EXPECT_EQ(onePass(empty, &read), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(read, "");
    ASSERT_EQ(RegOpenKeyExA(key_, "", 0, KEY_ENUMERATE_SUB_KEYS, &enumOnly), ERROR_SUCCESS);
    EXPECT_EQ(onePass(enumOnly, &read), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(RegOpenKeyExA(key_, "", 0, KEY_QUERY_VALUE, &valuesOnly), ERROR_SUCCESS);
    EXPECT_EQ(onePass(valuesOnly, &read), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ASSERT_EQ(RegDeleteKeyA(key_, "Doomed"), ERROR_SUCCESS);
    EXPECT_EQ(onePass(doomed, &read), static_cast<DWORD>(ERROR_KEY_DELETED));
    for (HKEY k : {empty, enumOnly, valuesOnly, doomed}) RegCloseKey(k);
}

TEST_F(Registry, MachineSettingsFollowEveryChangeOfTheMachine) {
    // The machine's own values are kept between calls; a change here, one rolled back, and one
    // made by another process all show at the next call.
    ASSERT_TRUE(inkw::machine::setWindowsVersion(WindowsVersion::WindowsNT40).ok());
    EXPECT_EQ(inkw::machine::windowsVersion(), WindowsVersion::WindowsNT40);
    ASSERT_TRUE(inkw::machine::setWindowsVersion(WindowsVersion::Windows95).ok());
    EXPECT_EQ(inkw::machine::windowsVersion(), WindowsVersion::Windows95);
    EXPECT_EQ(inkw::registry::batch([&]() -> DWORD {
                  EXPECT_TRUE(inkw::machine::setWindowsVersion(WindowsVersion::Windows98).ok());
                  EXPECT_EQ(inkw::machine::windowsVersion(), WindowsVersion::Windows98);
                  return ERROR_CANCELLED;
              }),
              static_cast<DWORD>(ERROR_CANCELLED));
    EXPECT_EQ(inkw::machine::windowsVersion(), WindowsVersion::Windows95);
    pid_t child = fork();
    if (child == 0) _exit(inkw::machine::setWindowsVersion(WindowsVersion::WindowsNT351).ok() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(inkw::machine::windowsVersion(), WindowsVersion::WindowsNT351);
}

TEST_F(Registry, ValuesEnumerateInTheOrderTheyWereMade) {
    for (const char* n : {"zeta", "Alpha", "mid", ""})
        ASSERT_EQ(RegSetValueExA(key_, n, 0, REG_SZ, bytes("x"), 2), 0);
    ASSERT_EQ(RegSetValueExA(key_, "ALPHA", 0, REG_SZ, bytes("again"), 6), ERROR_SUCCESS);  // keeps its place
    std::vector<std::string> names;
    char name[16];
    for (DWORD i = 0;; ++i) {
        DWORD cch = sizeof(name);
        if (RegEnumValueA(key_, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        EXPECT_EQ(cch, std::strlen(name));
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "Alpha", "mid", ""}));
}

TEST_F(Registry, QueryBufferRulesForEveryKindOfData) {
    // Stored bytes, the size offered, and what comes back: code, reported size, buffer bytes.
    // Observed: text stored without its terminator gets one when the buffer has room, but the
    // size reported stays the stored size; a short buffer is left untouched.
    struct Case {
        const char* what;
        DWORD type;
        std::string stored;
        DWORD offered;
        LONG code;
        DWORD size;
        std::string buffer;
    } cases[] = {
        {"text fits", REG_SZ, std::string("abc", 4), 4, ERROR_SUCCESS, 4, std::string("abc", 4)},
        {"text short", REG_SZ, std::string("abc", 4), 3, ERROR_MORE_DATA, 4, "\xEE\xEE\xEE"},
        {"unterminated, room", REG_SZ, "abc", 4, ERROR_SUCCESS, 3, std::string("abc", 4)},
        {"unterminated, exact", REG_SZ, "abc", 3, ERROR_SUCCESS, 3, "abc\xEE"},
        {"empty text", REG_SZ, "", 4, ERROR_SUCCESS, 0, "\xEE"},
        {"expand", REG_EXPAND_SZ, std::string("%X%", 4), 3, ERROR_MORE_DATA, 4, "\xEE\xEE\xEE"},
        {"multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5), 5, ERROR_SUCCESS, 5, std::string("a\0b\0\0", 5)},
        {"multi, one terminator", REG_MULTI_SZ, std::string("a\0b", 3), 8, ERROR_SUCCESS, 3,
         std::string("a\0b\0", 4)},
        {"dword", REG_DWORD, "\x78\x56\x34\x12", 4, ERROR_SUCCESS, 4, "\x78\x56\x34\x12"},
        {"short dword kept", REG_DWORD, "\x78\x56", 8, ERROR_SUCCESS, 2, "\x78\x56\xEE"},
        {"binary", REG_BINARY, std::string("\0\1\2", 3), 3, ERROR_SUCCESS, 3, std::string("\0\1\2", 3)},
        {"binary short", REG_BINARY, std::string("\0\1\2", 3), 2, ERROR_MORE_DATA, 3, "\xEE\xEE"},
        {"none", REG_NONE, "", 2, ERROR_SUCCESS, 0, "\xEE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(
            RegSetValueExA(key_, "v", 0, c.type, bytes(c.stored.data()), static_cast<DWORD>(c.stored.size())),
            ERROR_SUCCESS);
        // The size alone.
        DWORD type = 99, size = 12345;
        ASSERT_EQ(RegQueryValueExA(key_, "v", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.stored.size());
        // Into a buffer.
        BYTE buf[16];
        std::memset(buf, 0xEE, sizeof(buf));
        size = c.offered;
        EXPECT_EQ(RegQueryValueExA(key_, "v", nullptr, &type, buf, &size), c.code);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), c.buffer.size()), c.buffer);
    }
}

TEST_F(Registry, QueryAndSetArgumentErrors) {
    ASSERT_EQ(RegSetValueExA(key_, "s", 0, REG_SZ, bytes("abc"), 4), ERROR_SUCCESS);
    BYTE buf[8];
    DWORD type = 0, size = sizeof(buf), reserved = 0;
    EXPECT_EQ(RegQueryValueExA(key_, "s", nullptr, &type, buf, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key_, "s", &reserved, &type, buf, &size), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key_, "s", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(RegQueryValueExA(key_, "missing", nullptr, &type, buf, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetValueExA(key_, "n", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
    EXPECT_EQ(RegSetValueExA(key_, "n", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key_, "", nullptr, &type, buf, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(key_, "missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueA(key_, "S"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key_, "s", nullptr, &type, buf, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, OpenAndCreatePathRules) {
    HKEY k = nullptr;
    struct Case {
        const char* path;
        LONG open;
        LONG create;
    } cases[] = {
        {"\\lead", ERROR_BAD_PATHNAME, ERROR_BAD_PATHNAME},
        {"trail\\", ERROR_FILE_NOT_FOUND, ERROR_SUCCESS},
        {"a\\b\\c", ERROR_FILE_NOT_FOUND, ERROR_SUCCESS},
        {"A\\B\\C", ERROR_SUCCESS, ERROR_SUCCESS},
        {"\x83\x5C\\x", ERROR_FILE_NOT_FOUND, ERROR_SUCCESS},  // a trail byte 0x5C is no separator
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegOpenKeyExA(key_, c.path, 0, KEY_READ, &k), c.open) << c.path;
        if (k) RegCloseKey(k);
        EXPECT_EQ(RegCreateKeyA(key_, c.path, &k), c.create) << c.path;
        if (c.create == ERROR_SUCCESS) RegCloseKey(k);
    }
    EXPECT_EQ(subkeys(key_), (std::vector<std::string>{"a", "trail", "\x83\x5C"}));

    // RegOpenKeyA hands back the same handle for an empty name; the Ex form opens a new one.
    HKEY same = nullptr;
    EXPECT_EQ(RegOpenKeyA(key_, nullptr, &same), ERROR_SUCCESS);
    EXPECT_EQ(same, key_);
    EXPECT_EQ(RegOpenKeyA(key_, "", &same), ERROR_SUCCESS);
    EXPECT_EQ(same, key_);
    EXPECT_EQ(RegOpenKeyExA(key_, "", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_NE(k, key_);
    RegCloseKey(k);
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, nullptr, &k), ERROR_SUCCESS);
    EXPECT_EQ(k, HKEY_LOCAL_MACHINE);

    EXPECT_EQ(RegOpenKeyExA(key_, "a", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(reinterpret_cast<HKEY>(0x1234), "a", 0, KEY_READ, &k), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    HKEY twice = make("twice");
    EXPECT_EQ(RegCloseKey(twice), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(twice), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, ClassStringAndKeyInformation) {
    HKEY k;
    char cls[] = "Printer";
    ASSERT_EQ(RegCreateKeyExA(key_, "Classy", 0, cls, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(make("Classy\\LongerName"));
    RegCloseKey(make("Classy\\x"));
    ASSERT_EQ(RegSetValueExA(k, "Name", 0, REG_SZ, bytes("twelve bytes"), 13), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k, "LongValueName", 0, REG_BINARY, bytes("ab"), 2), ERROR_SUCCESS);

    char buf[32];
    DWORD cch = sizeof(buf), subs = 0, maxSub = 0, maxCls = 0, vals = 0, maxName = 0, maxData = 0;
    FILETIME ft{};
    ASSERT_EQ(RegQueryInfoKeyA(k, buf, &cch, nullptr, &subs, &maxSub, &maxCls, &vals, &maxName, &maxData,
                               nullptr, &ft),
              ERROR_SUCCESS);
    EXPECT_STREQ(buf, "Printer");
    EXPECT_EQ(cch, 7u);
    EXPECT_EQ(subs, 2u);
    EXPECT_EQ(maxSub, 10u);
    EXPECT_EQ(maxCls, 0u);
    EXPECT_EQ(vals, 2u);
    EXPECT_EQ(maxName, 13u);
    EXPECT_EQ(maxData, 13u);
    EXPECT_NE(ft.dwHighDateTime, 0u);
    cch = 3;
    EXPECT_EQ(RegQueryInfoKeyA(k, buf, &cch, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_MORE_DATA);
    RegCloseKey(k);

    // The class comes with the key in RegEnumKeyExA; opening an existing key does not change it.
    char other[] = "Other";
    ASSERT_EQ(RegCreateKeyExA(key_, "Classy", 0, other, 0, KEY_READ, nullptr, &k, nullptr), ERROR_SUCCESS);
    RegCloseKey(k);
    char name[16], klass[16];
    DWORD cchName = sizeof(name), cchClass = sizeof(klass);
    ASSERT_EQ(RegEnumKeyExA(key_, 0, name, &cchName, nullptr, klass, &cchClass, &ft), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Classy");
    EXPECT_STREQ(klass, "Printer");
    EXPECT_EQ(cchClass, 7u);
}

TEST_F(Registry, EnumerationBufferRules) {
    RegCloseKey(make("LongName"));
    RegCloseKey(make("Z"));
    ASSERT_EQ(RegSetValueExA(key_, "ValueName", 0, REG_SZ, bytes("abc"), 4), ERROR_SUCCESS);
    char name[16];
    std::memset(name, 'x', sizeof(name));
    // Observed: a name that does not fit (with its terminator) leaves buffer and count alone.
    DWORD cch = 8;
    EXPECT_EQ(RegEnumKeyExA(key_, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(cch, 8u);
    EXPECT_EQ(name[0], 'x');
    EXPECT_EQ(RegEnumKeyA(key_, 0, name, 8), ERROR_MORE_DATA);
    cch = 9;
    EXPECT_EQ(RegEnumKeyExA(key_, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(cch, 8u);
    EXPECT_STREQ(name, "LongName");
    cch = 9;
    EXPECT_EQ(RegEnumKeyExA(key_, 2, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    // Observed: a short name or data buffer gives ERROR_MORE_DATA with the type and data size,
    // and leaves the name alone.
    BYTE data[8];
    DWORD type = 0, cb = sizeof(data);
    std::memset(name, 'x', sizeof(name));
    cch = 9;
    EXPECT_EQ(RegEnumValueA(key_, 0, name, &cch, nullptr, &type, data, &cb), ERROR_MORE_DATA);
    EXPECT_EQ(cch, 9u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(cb, 4u);
    cch = 10;
    cb = 2;
    EXPECT_EQ(RegEnumValueA(key_, 0, name, &cch, nullptr, &type, data, &cb), ERROR_MORE_DATA);
    EXPECT_EQ(cb, 4u);
    EXPECT_EQ(name[0], 'x');
    cb = 2;
    EXPECT_EQ(RegEnumValueA(key_, 0, name, &cch, nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
    EXPECT_EQ(cch, 9u);
    EXPECT_EQ(cb, 4u);
    cch = 10;
    EXPECT_EQ(RegEnumValueA(key_, 1, name, &cch, nullptr, &type, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(Registry, AccessRightsOfAHandleAreChecked) {
    RegCloseKey(make("sub"));
    ASSERT_EQ(RegSetValueExA(key_, "v", 0, REG_SZ, bytes("x"), 2), ERROR_SUCCESS);
    HKEY ro, wo, none;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", 0, KEY_READ, &ro), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", 0, KEY_SET_VALUE, &wo), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", 0, 0, &none), ERROR_SUCCESS);
    DWORD d = 1, cb = 4;
    BYTE buf[8];
    char name[8];
    DWORD cch = sizeof(name);
    struct Case {
        const char* what;
        LONG ro, wo, none;
    };
    auto run = [&](HKEY k, int op) -> LONG {
        cb = sizeof(buf);
        cch = sizeof(name);
        switch (op) {
            case 0:
                return RegQueryValueExA(k, "v", nullptr, nullptr, buf, &cb);
            case 1:
                return RegSetValueExA(k, "w", 0, REG_DWORD, reinterpret_cast<BYTE*>(&d), 4);
            case 2:
                return RegDeleteValueA(k, "nothere");
            case 3:
                return RegEnumKeyA(k, 0, name, sizeof(name));
            case 4:
                return RegEnumValueA(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr);
            case 5:
                return RegQueryInfoKeyA(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
        }
        return -1;
    };
    Case cases[] = {
        {"query", ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {"set", ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
        {"delete value", ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED},
        {"enum keys", ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {"enum values", ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {"query info", ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
    };
    for (int op = 0; op < 6; ++op) {
        SCOPED_TRACE(cases[op].what);
        EXPECT_EQ(run(ro, op), cases[op].ro);
        EXPECT_EQ(run(wo, op), cases[op].wo);
        EXPECT_EQ(run(none, op), cases[op].none);
    }
    // Creating and opening subkeys is checked against the key, not the handle's rights.
    HKEY k;
    EXPECT_EQ(RegCreateKeyExA(ro, "made", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(RegOpenKeyExA(wo, "sub", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    for (HKEY h : {ro, wo, none}) RegCloseKey(h);
}

TEST_F(Registry, AHandleToADeletedKeyAnswersKeyDeleted) {
    HKEY doomed = make("Doomed");
    HKEY other;
    ASSERT_EQ(RegOpenKeyExA(key_, "Doomed", 0, KEY_ALL_ACCESS, &other), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyA(key_, "Doomed"), ERROR_SUCCESS);
    DWORD d = 1, cb = 4;
    BYTE buf[4];
    char name[8];
    DWORD cch = sizeof(name);
    HKEY k;
    EXPECT_EQ(RegSetValueExA(doomed, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&d), 4), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueExA(doomed, "x", nullptr, nullptr, buf, &cb), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteValueA(doomed, "x"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumKeyA(doomed, 0, name, sizeof(name)), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumValueA(doomed, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryInfoKeyA(doomed, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyA(doomed, "G", &k), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyA(doomed, "G", &k), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyA(other, ""), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(doomed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(other), ERROR_SUCCESS);
    // A key made again under the same name is a new key; the old handle does not reach it.
    HKEY again = make("Doomed");
    EXPECT_NE(again, nullptr);
    RegCloseKey(again);
}

TEST_F(Registry, DeletingAKeyFollowsTheEmulatedVersion) {
    struct Case {
        WindowsVersion version;
        LONG withSubkeys;
    } cases[] = {
        {WindowsVersion::Windows95, ERROR_SUCCESS},
        {WindowsVersion::Windows98, ERROR_SUCCESS},
        {WindowsVersion::WindowsNT351, ERROR_ACCESS_DENIED},
        {WindowsVersion::WindowsNT40, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(c.version).ok());
        HKEY leaf = make("P\\C\\D");
        ASSERT_EQ(RegSetValueExA(leaf, "v", 0, REG_SZ, bytes("x"), 2), ERROR_SUCCESS);
        RegCloseKey(leaf);
        EXPECT_EQ(RegDeleteKeyA(key_, "P"), c.withSubkeys);
        HKEY k = nullptr;
        LONG left = RegOpenKeyExA(key_, "P\\C\\D", 0, KEY_READ, &k);
        EXPECT_EQ(left, c.withSubkeys == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
        if (k) RegCloseKey(k);
        // SHDeleteKeyA takes the whole subtree on every version.
        if (c.withSubkeys != ERROR_SUCCESS) {
            EXPECT_EQ(SHDeleteKeyA(key_, "P"), static_cast<DWORD>(ERROR_SUCCESS));
        }
        EXPECT_EQ(RegOpenKeyExA(key_, "P", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    }
    EXPECT_EQ(RegDeleteKeyA(key_, "missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(key_, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SHDeleteKeyA(key_, "missing"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // An empty name deletes the key the handle stands for.
    HKEY self = make("Self");
    EXPECT_EQ(RegDeleteKeyA(self, ""), ERROR_SUCCESS);
    RegCloseKey(self);
    HKEY k;
    EXPECT_EQ(RegOpenKeyExA(key_, "Self", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);
}

TEST_F(Registry, SixteenBitStyleDefaultValues) {
    char buf[32];
    LONG cb = sizeof(buf);
    // Observed: a key without a default value answers with empty text.
    RegCloseKey(make("b"));
    EXPECT_EQ(RegQueryValueA(key_, "b", buf, &cb), ERROR_SUCCESS);
    EXPECT_EQ(cb, 1);
    EXPECT_STREQ(buf, "");
    cb = sizeof(buf);
    EXPECT_EQ(RegQueryValueA(key_, "missing", buf, &cb), ERROR_FILE_NOT_FOUND);

    // The length comes from the text, not from cbData; missing keys are made.
    EXPECT_EQ(RegSetValueA(key_, "new\\deep", REG_SZ, "hello", 2), ERROR_SUCCESS);
    cb = sizeof(buf);
    EXPECT_EQ(RegQueryValueA(key_, "NEW\\deep", buf, &cb), ERROR_SUCCESS);
    EXPECT_EQ(cb, 6);
    EXPECT_STREQ(buf, "hello");
    cb = 3;
    EXPECT_EQ(RegQueryValueA(key_, "new\\deep", buf, &cb), ERROR_MORE_DATA);
    EXPECT_EQ(cb, 6);
    cb = 0;
    EXPECT_EQ(RegQueryValueA(key_, "new\\deep", nullptr, &cb), ERROR_SUCCESS);
    EXPECT_EQ(cb, 6);
    EXPECT_EQ(RegSetValueA(key_, "b", REG_DWORD, "x", 2), ERROR_INVALID_PARAMETER);

    // The default value is the value with the empty name.
    EXPECT_EQ(RegSetValueA(key_, nullptr, REG_SZ, "top", 0), ERROR_SUCCESS);
    DWORD size = sizeof(buf);
    EXPECT_EQ(RegQueryValueExA(key_, "", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buf, "top");
    // Observed: default text stored without its terminator comes back with one, counted.
    HKEY b;
    ASSERT_EQ(RegOpenKeyA(key_, "b", &b), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(b, nullptr, 0, REG_SZ, bytes("ab"), 2), ERROR_SUCCESS);
    RegCloseKey(b);
    cb = sizeof(buf);
    std::memset(buf, 'A', sizeof(buf));
    EXPECT_EQ(RegQueryValueA(key_, "b", buf, &cb), ERROR_SUCCESS);
    EXPECT_EQ(cb, 3);
    EXPECT_STREQ(buf, "ab");
}

TEST_F(Registry, PredefinedKeysStandForTheirBranches) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, ".txt", &k), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.txt", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\ZOK", &k), ERROR_SUCCESS);
    RegCloseKey(k);
    std::string user = inkw::machine::userName();
    EXPECT_EQ(RegOpenKeyExA(HKEY_USERS, (user + "\\Software\\ZOK").c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(RegOpenKeyExA(HKEY_DYN_DATA, "x", 0, KEY_READ, &k), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, TextIsKeptAsTheCallersBytes) {
    // "プリンタ" in CP932, with a trail byte that is a backslash in "ソ" (0x83 0x5C).
    const char text[] = "\x83\x76\x83\x8A\x83\x93\x83\x5E\x83\x5C";
    ASSERT_EQ(RegSetValueExA(key_, "\x96\xBC\x91\x4F", 0, REG_SZ, bytes(text), sizeof(text)), ERROR_SUCCESS);
    char buf[32];
    DWORD size = sizeof(buf);
    ASSERT_EQ(
        RegQueryValueExA(key_, "\x96\xBC\x91\x4F", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof(text));
    EXPECT_STREQ(buf, text);
}

TEST_F(Registry, ThreadsShareTheConnection) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                HKEY k;
                std::string path = "SOFTWARE\\ZOK\\Test\\T" + std::to_string(t);
                ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, path.c_str(), &k), ERROR_SUCCESS);
                DWORD v = static_cast<DWORD>(i);
                ASSERT_EQ(RegSetValueExA(k, "n", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
                          ERROR_SUCCESS);
                DWORD got = 0, cb = 4;
                ASSERT_EQ(RegQueryValueExA(k, "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &cb),
                          ERROR_SUCCESS);
                ASSERT_EQ(got, v);
                RegCloseKey(k);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(subkeys(key_).size(), 4u);
}

TEST_F(Registry, ChangesByAnotherProcessAreSeenAtOnce) {
    // What this process read is not kept past another process's write.
    DWORD v = 1;
    ASSERT_EQ(RegSetValueExA(key_, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(make("Sub"));
    HKEY sub;
    ASSERT_EQ(RegOpenKeyExA(key_, "Sub", 0, KEY_ALL_ACCESS, &sub), ERROR_SUCCESS);
    auto read = [&] {
        DWORD got = 0, cb = 4;
        EXPECT_EQ(RegQueryValueExA(key_, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &cb),
                  ERROR_SUCCESS);
        return got;
    };
    // The child is made first and told to go after the parent has read, so that nothing but the
    // child's write can tell the parent its reading is out of date (a fork alone reopens the
    // parent's connection).
    auto inChild = [&](auto body) {
        int go[2];
        if (::pipe(go) != 0) return -2;
        pid_t pid = ::fork();
        if (pid == 0) {
            char c;
            ::close(go[1]);
            if (::read(go[0], &c, 1) != 1) ::_exit(99);
            ::_exit(body());
        }
        ::close(go[0]);
        read();
        read();
        (void)!::write(go[1], "g", 1);
        ::close(go[1]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(read(), 1u);
    ASSERT_EQ(inChild([] {
                  HKEY k;
                  DWORD two = 2;
                  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", 0, KEY_ALL_ACCESS, &k))
                      return 1;
                  if (RegSetValueExA(k, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 4)) return 2;
                  return RegDeleteKeyA(k, "Sub") ? 3 : 0;
              }),
              0);
    EXPECT_EQ(read(), 2u);
    DWORD d = 0;
    EXPECT_EQ(RegSetValueExA(sub, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&d), 4), ERROR_KEY_DELETED);
    HKEY k;
    EXPECT_EQ(RegOpenKeyExA(key_, "Sub", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    RegCloseKey(sub);

    // A process killed in the middle of a write leaves nothing half done, and the others keep
    // seeing every later change.
    ASSERT_EQ(inChild([] {
                  inkw::registry::batch([] {
                      HKEY k;
                      DWORD nine = 9;
                      RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", 0, KEY_ALL_ACCESS, &k);
                      RegSetValueExA(k, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&nine), 4);
                      ::raise(SIGKILL);
                      return static_cast<DWORD>(ERROR_SUCCESS);
                  });
                  return 0;
              }),
              -1);
    EXPECT_EQ(read(), 2u);
    ASSERT_EQ(inChild([] {
                  HKEY k;
                  DWORD three = 3;
                  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", 0, KEY_ALL_ACCESS, &k))
                      return 1;
                  return RegSetValueExA(k, "v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&three), 4) ? 2 : 0;
              }),
              0);
    EXPECT_EQ(read(), 3u);
    EXPECT_EQ(read(), 3u);
}

TEST_F(Registry, NamesOverTheLimitsOrNotCp932TextAreRefused) {
    struct Case {
        std::string name;
        bool key, accepted;
    } cases[] = {
        {std::string(255, 'k'), true, true},
        {std::string(256, 'k'), true, false},
        {std::string(16383, 'v'), false, true},
        {std::string(16384, 'v'), false, false},
        // A lone lead byte at the end of a key name would swallow the backslash after it.
        {"abc\x81", true, false},
        {"abc\x81", false, false},
        // A lead byte before an invalid trail byte, and a pair without a character.
        {"a\x81\x7F", false, false},
        {"\x85\x40", true, false},
        // "≒" has two codes; only the one Windows writes back is a name.
        {"\x87\x90", false, false},
        {"\x81\xE0", false, true},
        // The pair whose trail byte is a backslash ("ソ") is one character of one key name.
        {"\x83\x5C", true, true},
        {"line\nbreak", false, false},
        {"\xB1\xB2\xB3 half-width", true, true},
    };
    for (const Case& c : cases) {
        LONG r;
        if (c.key) {
            HKEY k = nullptr;
            r = RegCreateKeyExA(key_, c.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
            if (r == ERROR_SUCCESS) {
                EXPECT_EQ(subkeys(key_).back().size(), c.name.size());
                RegCloseKey(k);
                EXPECT_EQ(RegDeleteKeyA(key_, c.name.c_str()), ERROR_SUCCESS);
            }
            // The same component at the end of a longer path, through the 16-bit form.
            HKEY deeper = nullptr;
            LONG rd = RegCreateKeyA(key_, ("Deep\\" + c.name).c_str(), &deeper);
            EXPECT_EQ(rd, r) << c.name.size();
            if (rd == ERROR_SUCCESS) RegCloseKey(deeper);
            SHDeleteKeyA(key_, "Deep");
        } else {
            r = RegSetValueExA(key_, c.name.c_str(), 0, REG_SZ, bytes("x"), 2);
            if (r == ERROR_SUCCESS) {
                EXPECT_EQ(RegDeleteValueA(key_, c.name.c_str()), ERROR_SUCCESS);
            }
        }
        EXPECT_EQ(r, c.accepted ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER)
            << (c.key ? "key " : "value ") << c.name.size();
    }
    EXPECT_TRUE(subkeys(key_).empty());
}

TEST_F(Registry, ATransactionStaysOnTheMachineItBeganOnWhenTheRootChanges) {
    // INKWARDEN_ROOT names another machine while a transaction runs: the rest of the
    // transaction, its commit and the release of the machine's write lock stay with the first
    // machine, and the second one sees nothing of it.
    const std::string first = root();
    const std::string second = inkw_test::makeTempRoot();
    auto setDword = [](const char* name, DWORD v) {
        HKEY k;
        DWORD rc = RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", &k);
        if (rc) return rc;
        rc = RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
        RegCloseKey(k);
        return rc;
    };
    auto getDword = [](const char* name, DWORD* v) {
        HKEY k;
        DWORD rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Test", 0, KEY_READ, &k);
        if (rc) return rc;
        DWORD cb = 4;
        rc = RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(v), &cb);
        RegCloseKey(k);
        return rc;
    };
    EXPECT_EQ(inkw::registry::batch([&]() -> DWORD {
                  if (DWORD rc = setDword("before", 1)) return rc;
                  ::setenv("INKWARDEN_ROOT", second.c_str(), 1);
                  return setDword("after", 2);
              }),
              static_cast<DWORD>(ERROR_SUCCESS));
    DWORD v = 0;
    EXPECT_EQ(getDword("after", &v), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The second machine is usable at once.
    EXPECT_EQ(setDword("other", 3), static_cast<DWORD>(ERROR_SUCCESS));

    ::setenv("INKWARDEN_ROOT", first.c_str(), 1);
    EXPECT_EQ(getDword("before", &v), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(getDword("after", &v), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(getDword("other", &v), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The first machine's write lock was let go: this thread, which held it, and another process
    // both write there.
    EXPECT_EQ(setDword("again", 4), static_cast<DWORD>(ERROR_SUCCESS));
    pid_t child = fork();
    if (child == 0) _exit(static_cast<int>(setDword("child", 5)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    inkw_test::removeTree(second);
}
