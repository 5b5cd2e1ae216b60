// Registration of the printer folder extension through the regsvr tool.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <inkw_test/text.h>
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
    using inkw_test::cp932;
    // Every key and value the three scripts write, in the dump's order (subkeys by name, values
    // in the order written).
    struct Class {
        std::string key, description, iconIndex;
        bool shellFolder;
    } classes[] = {
        {kRoot, cp932("Inkwarden プリンタ一覧"), "0", true},
        {kLocal, cp932("Inkwarden ローカル プリンタ"), "1", false},
        {kNetwork, cp932("Inkwarden ネットワーク プリンタ"), "2", false},
    };
    std::string expected = "CLSID\n";
    for (const Class& c : classes) {
        expected += c.key + "\n" + c.key + "||1|" + sz(c.description) + "\n";
        expected +=
            c.key + "\\DefaultIcon\n" + c.key + "\\DefaultIcon||1|" + sz(module + "," + c.iconIndex) + "\n";
        expected += c.key + "\\InprocServer32\n" + c.key + "\\InprocServer32||1|" + sz(module) + "\n" +
                    c.key + "\\InprocServer32|ThreadingModel|1|" + sz("both") + "\n";
        if (c.shellFolder)
            expected +=
                c.key + "\\ShellFolder\n" + c.key + "\\ShellFolder|Attributes|4|" + dword(0xA0000000) + "\n";
    }
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "CLSID"), expected);

    struct Element {
        std::string clsid, name, comment;
        DWORD id;
    } elements[] = {
        {"{3ABC00D0-D775-11D1-8A8F-E4040AC10000}", cp932("利用可能なプリンタ"),
         cp932("このコンピュータにインストールされたプリンタ"), 1},
        {"{3ABC00E0-D775-11D1-8A8F-E4040AC10000}", cp932("ネットワーク共有プリンタ"),
         cp932("ほかのユーザーと共有するプリンタ"), 2},
    };
    expected = kNameSpace + "\n";
    for (const Element& e : elements) {
        std::string key = kNameSpace + "\\" + e.clsid;
        expected += key + "\n" + key + "||1|" + sz(e.name) + "\n" + key + "|ID|4|" + dword(e.id) + "\n" +
                    key + "|COMMENT|1|" + sz(e.comment) + "\n";
    }
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, kNameSpace), expected) << "the root is no element";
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
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "CLSID") +
                  inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, kNameSpace),
              first)
        << "one set of keys with the same values; the extension element is gone";

    ASSERT_EQ(regsvr(true), 0);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, kNameSpace), kNameSpace + "\n")
        << "NameSpace stays, empty";
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "CLSID"), "CLSID\n") << "the CLSID branch stays";
    ASSERT_EQ(regsvr(true), 0) << "removal ignores missing keys";
}

}  // namespace
