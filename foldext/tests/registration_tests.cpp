// Registration of the printer folder extension through the regsvr tool.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <windows.h>

#include <string>

namespace {

const std::string kRoot = "CLSID\\{3ABC00C0-D775-11D1-8A8F-E4040AC10000}";
const std::string kLocal = "CLSID\\{3ABC00D0-D775-11D1-8A8F-E4040AC10000}";
const std::string kNetwork = "CLSID\\{3ABC00E0-D775-11D1-8A8F-E4040AC10000}";
const std::string kNameSpace = "SOFTWARE\\ZOK\\Inkwarden\\NameSpace";

std::string foldextPath() { return inkw_test::builtBinaryDir() + "/libfoldext.so"; }

int regsvr(bool unregister) {
    return unregister ? inkw_test::runBuiltProgram("regsvr", {"/u", foldextPath()})
                      : inkw_test::runBuiltProgram("regsvr", {foldextPath()});
}

std::string moduleName() {
    HMODULE m = LoadLibraryA(foldextPath().c_str());
    char path[MAX_PATH] = {};
    GetModuleFileNameA(m, path, MAX_PATH);
    FreeLibrary(m);
    return path;
}

std::string sz(const std::string& s) { return s + std::string(1, '\0'); }
std::string dword(DWORD v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

class Registration : public inkw_test::FreshMachine {};

TEST_F(Registration, WritesTheClassesAndTheTwoElementsExactly) {
    ASSERT_EQ(regsvr(false), 0);
    const std::string module = moduleName();
    auto key = [](const std::string& k) { return "HKCR\\" + k; };
    // Texts in code page 932.
    const std::string rootDescription = "Inkwarden \x83\x76\x83\x8a\x83\x93\x83\x5e\x88\xea\x97\x97";
    std::string expected = kRoot + "\n" + kRoot + "||1|" + sz(rootDescription) + "\n";
    expected += kRoot + "\\DefaultIcon\n" + kRoot + "\\DefaultIcon||1|" + sz(module + ",0") + "\n";
    expected += kRoot + "\\InprocServer32\n" + kRoot + "\\InprocServer32||1|" + sz(module) + "\n" + kRoot +
                "\\InprocServer32|ThreadingModel|1|" + sz("both") + "\n";
    expected += kRoot + "\\ShellFolder\n" + kRoot + "\\ShellFolder|Attributes|4|" + dword(0xA0000000) + "\n";
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kRoot), expected);
    (void)key;

    char value[MAX_PATH] = {};
    LONG size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, (kLocal + "\\DefaultIcon").c_str(), value, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(value), module + ",1");
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kLocal + "\\ShellFolder"), "") << "only the root states attributes";

    const std::string network = kNameSpace + "\\{3ABC00E0-D775-11D1-8A8F-E4040AC10000}";
    // ネットワーク共有プリンタ / ほかのユーザーと共有するプリンタ
    const std::string networkName =
        "\x83\x6c\x83\x62\x83\x67\x83\x8f\x81\x5b\x83\x4e\x8b\xa4\x97\x4c\x83\x76\x83\x8a\x83\x93\x83\x5e";
    const std::string networkComment =
        "\x82\xd9\x82\xa9\x82\xcc\x83\x86\x81\x5b\x83\x55\x81\x5b\x82\xc6\x8b\xa4\x97\x4c\x82\xb7\x82\xe9\x83\x76\x83\x8a"
        "\x83\x93\x83\x5e";
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, network),
              network + "\n" + network + "||1|" + sz(networkName) + "\n" + network + "|ID|4|" + dword(2) + "\n" +
                  network + "|COMMENT|1|" + sz(networkComment) + "\n");
    DWORD id = 0, idSize = sizeof id;
    HKEY local = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kNameSpace + "\\{3ABC00D0-D775-11D1-8A8F-E4040AC10000}").c_str(), 0,
                            KEY_READ, &local),
              ERROR_SUCCESS);
    ASSERT_EQ(RegQueryValueExA(local, "ID", nullptr, nullptr, reinterpret_cast<BYTE*>(&id), &idSize), ERROR_SUCCESS);
    EXPECT_EQ(id, 1u);
    RegCloseKey(local);
}

TEST_F(Registration, ReRegistrationWipesExtensionsAndUnregistrationKeepsNameSpace) {
    ASSERT_EQ(regsvr(false), 0);
    std::string first = inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "CLSID") +
                        inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, kNameSpace);
    // An extension element registers itself under the local printer folder.
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              (kNameSpace + "\\{3ABC00D0-D775-11D1-8A8F-E4040AC10000}\\"
                                            "{3ABC0160-D775-11D1-8A8F-E4040AC10000}")
                                  .c_str(),
                              0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
    ASSERT_EQ(regsvr(false), 0);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "CLSID") + inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, kNameSpace),
              first)
        << "one set of keys with the same values; the extension element is gone";

    ASSERT_EQ(regsvr(true), 0);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, kNameSpace), kNameSpace + "\n") << "NameSpace stays, empty";
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "CLSID"), "CLSID\n") << "the CLSID branch stays";
    ASSERT_EQ(regsvr(true), 0) << "removal ignores missing keys";
}

}  // namespace
