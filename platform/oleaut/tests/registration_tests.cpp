// Registering and unregistering type libraries: the keys written under HKCR\TypeLib and
// HKCR\Interface, finding a registered library by version and locale, and removing exactly what
// was written.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "oleaut_test_util.h"

using oleaut_test::Bstr;
using oleaut_test::Ref;
using oleaut_test::wide;

namespace {

const GUID kLibId = {0x5A17E001, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x01}};
const std::string kLibKey = "TypeLib\\{5A17E001-0000-4000-8000-00000000A001}";
const std::string kThing = "Interface\\{5A17E001-0001-4000-8000-00000000A001}";
const std::string kThing2 = "Interface\\{5A17E001-0002-4000-8000-00000000A001}";
const std::string kPlain = "Interface\\{5A17E001-0003-4000-8000-00000000A001}";
const std::string kAutomationProxy = "{00020424-0000-0000-C000-000000000046}";

std::string sz(const std::string& s) { return s + std::string(1, '\0'); }

// A dump with its lines sorted, so the comparison does not hang on enumeration order.
std::string sortedDump(const std::string& path) {
    std::istringstream in(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

std::string sortedLines(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

std::string interfaceKeys(const std::string& key, const std::string& name) {
    return sortedLines({key, key + "||1|" + sz(name), key + "\\ProxyStubClsid",
                        key + "\\ProxyStubClsid||1|" + sz(kAutomationProxy), key + "\\ProxyStubClsid32",
                        key + "\\ProxyStubClsid32||1|" + sz(kAutomationProxy), key + "\\TypeLib",
                        key + "\\TypeLib||1|" + sz("{5A17E001-0000-4000-8000-00000000A001}"),
                        key + "\\TypeLib|Version|1|" + sz("2.3")});
}

class TypeLibRegistration : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        folder_ = root() + "/drive_c/lib";
        std::filesystem::create_directories(folder_);
        path_ = folder_ + "/sample.tlb";
        std::filesystem::copy_file(INKW_SAMPLE_TLB, path_);
        std::u16string w = wide(path_);
        ASSERT_EQ(LoadTypeLibEx(w.c_str(), REGKIND_NONE, lib_.put()), S_OK);
    }
    HRESULT registerSample(const char16_t* helpDir = nullptr) {
        std::u16string w = wide(path_);
        return RegisterTypeLib(lib_.get(), w.c_str(), helpDir);
    }
    std::string queryPath(WORD major, WORD minor, LCID lcid, HRESULT* hr) {
        Bstr path;
        *hr = QueryPathOfRegTypeLib(kLibId, major, minor, lcid, path.put());
        return oleaut_test::narrowAscii(path.text());
    }

    std::string folder_, path_;
    Ref<ITypeLib> lib_;
};

TEST_F(TypeLibRegistration, WritesTheLibraryAndItsAutomationInterfacesExactly) {
    ASSERT_EQ(registerSample(), S_OK);
    const std::string v = kLibKey + "\\2.3";
    EXPECT_EQ(sortedDump(kLibKey),
              sortedLines({kLibKey, v, v + "||1|" + sz("Sample 2.3 Type Library"), v + "\\0",
                           v + "\\0\\win32", v + "\\0\\win32||1|" + sz(path_), v + "\\FLAGS",
                           v + "\\FLAGS||1|" + sz("0"), v + "\\HELPDIR", v + "\\HELPDIR||1|" + sz(folder_)}));
    // The oleautomation interface and the dual one; a plain vtable interface and the coclass are
    // not written.
    EXPECT_EQ(sortedDump(kThing), interfaceKeys(kThing, "IThing"));
    EXPECT_EQ(sortedDump(kThing2), interfaceKeys(kThing2, "IThing2"));
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kPlain), "");
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "CLSID\\{5A17E001-0005-4000-8000-00000000A001}"),
              "");

    // A help folder given is the one written; registering again leaves one set of keys.
    ASSERT_EQ(registerSample(u"C:\\HELP"), S_OK);
    char value[MAX_PATH] = {};
    LONG size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, (v + "\\HELPDIR").c_str(), value, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(value), "C:\\HELP");
    EXPECT_EQ(sortedDump(kThing), interfaceKeys(kThing, "IThing"));
    EXPECT_EQ(RegisterTypeLib(nullptr, u"x", nullptr), E_INVALIDARG);
    EXPECT_EQ(RegisterTypeLib(lib_.get(), nullptr, nullptr), E_INVALIDARG);
}

TEST_F(TypeLibRegistration, ARegisteredLibraryIsFoundByMajorVersionMinimumMinorAndLocale) {
    ASSERT_EQ(registerSample(), S_OK);
    struct {
        WORD major, minor;
        LCID lcid;
        HRESULT result;
    } const cases[] = {
        {2, 0, 0, S_OK},
        {2, 3, 0, S_OK},
        {2, 3, 0x411, S_OK},  // a locale falls back to neutral
        {2, 3, 0x11, S_OK},
        {2, 4, 0, TYPE_E_LIBNOTREGISTERED},
        {1, 0, 0, TYPE_E_LIBNOTREGISTERED},
        {3, 0, 0, TYPE_E_LIBNOTREGISTERED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << " lcid " << c.lcid);
        HRESULT hr = E_FAIL;
        std::string path = queryPath(c.major, c.minor, c.lcid, &hr);
        EXPECT_EQ(hr, c.result);
        EXPECT_EQ(path, c.result == S_OK ? path_ : "");
        Ref<ITypeLib> lib;
        EXPECT_EQ(LoadRegTypeLib(kLibId, c.major, c.minor, c.lcid, lib.put()), c.result);
        EXPECT_EQ(static_cast<bool>(lib), c.result == S_OK);
    }
    // The highest minor version of the major asked for wins.
    ASSERT_EQ(
        RegSetValueA(HKEY_CLASSES_ROOT, (kLibKey + "\\2.a\\0\\win32").c_str(), REG_SZ, "C:\\NEWER.TLB", 12),
        ERROR_SUCCESS);
    HRESULT hr = E_FAIL;
    EXPECT_EQ(queryPath(2, 0, 0, &hr), "C:\\NEWER.TLB");
    EXPECT_EQ(hr, S_OK);
    Bstr none;
    EXPECT_EQ(QueryPathOfRegTypeLib(kLibId, 2, 0, 0, nullptr), E_INVALIDARG);
}

TEST_F(TypeLibRegistration, UnregistrationRemovesWhatRegistrationWroteAndNothingElse) {
    // Another version of the library and an interface key of someone else's.
    ASSERT_EQ(
        RegSetValueA(HKEY_CLASSES_ROOT, (kLibKey + "\\1.0\\0\\win32").c_str(), REG_SZ, "C:\\OLD.TLB", 10),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, (kPlain + "\\TypeLib").c_str(), REG_SZ, "{OTHER}", 7),
              ERROR_SUCCESS);
    const std::string before = inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kLibKey);
    const std::string plainBefore = inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kPlain);
    ASSERT_EQ(registerSample(), S_OK);
    // An interface that another library claimed after this one was registered stays with it.
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, (kThing2 + "\\TypeLib").c_str(), REG_SZ, "{OTHER}", 7),
              ERROR_SUCCESS);

    ASSERT_EQ(UnRegisterTypeLib(kLibId, 2, 3, 0, SYS_WIN32), S_OK);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kLibKey), before);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kThing), "");
    EXPECT_NE(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kThing2), "");
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kPlain), plainBefore);
    EXPECT_EQ(UnRegisterTypeLib(kLibId, 2, 3, 0, SYS_WIN32), TYPE_E_REGISTRYACCESS)
        << "nothing left to remove";

    // The last version gone, the library's key goes too.
    ASSERT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0, SYS_WIN32), S_OK);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kLibKey), "");
    EXPECT_NE(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "TypeLib"), "") << "the branch itself stays";
}

TEST_F(TypeLibRegistration, LoadingRegistersWhenAskedOrWhenGivenOnlyAFileName) {
    std::u16string full = wide(path_);
    Ref<ITypeLib> lib;
    ASSERT_EQ(LoadTypeLibEx(full.c_str(), REGKIND_NONE, lib.put()), S_OK);
    ASSERT_EQ(LoadTypeLib(full.c_str(), lib.put()), S_OK);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kLibKey), "") << "a path given: not registered";

    ASSERT_EQ(LoadTypeLibEx(full.c_str(), REGKIND_REGISTER, lib.put()), S_OK);
    HRESULT hr = E_FAIL;
    EXPECT_EQ(queryPath(2, 3, 0, &hr), path_);
    ASSERT_EQ(UnRegisterTypeLib(kLibId, 2, 3, 0, SYS_WIN32), S_OK);

    // A bare name is looked for in the current folder and registered where it was found.
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.c_str()));
    ASSERT_EQ(LoadTypeLib(u"sample.tlb", lib.put()), S_OK);
    std::string registered = queryPath(2, 3, 0, &hr);
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(registered, "C:\\lib\\sample.tlb");
    Ref<ITypeLib> again;
    EXPECT_EQ(LoadRegTypeLib(kLibId, 2, 3, 0, again.put()), S_OK);
    EXPECT_EQ(LoadTypeLib(u"absent.tlb", lib.put()), TYPE_E_CANTLOADLIBRARY);
}

// A server registers a library from its own module, by resource number when it is not the first;
// the registered path brings back that same resource.
TEST_F(TypeLibRegistration, AModuleResourceRegistersWithItsIndex) {
    const GUID second = {0x5A17E002, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x02}};
    const std::string module = inkw_test::builtBinaryDir() + "/libinkw_test_typelib.so\\2";
    std::u16string w = wide(module);
    Ref<ITypeLib> lib;
    ASSERT_EQ(LoadTypeLibEx(w.c_str(), REGKIND_REGISTER, lib.put()), S_OK);
    Bstr path;
    ASSERT_EQ(QueryPathOfRegTypeLib(second, 1, 0, 0, path.put()), S_OK);
    EXPECT_EQ(oleaut_test::narrowAscii(path.text()), module);
    Ref<ITypeLib> again;
    ASSERT_EQ(LoadRegTypeLib(second, 1, 0, 0, again.put()), S_OK);
    Bstr name;
    ASSERT_EQ(again->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(name.text(), u"SecondLib");
    ASSERT_EQ(UnRegisterTypeLib(second, 1, 0, 0, SYS_WIN32), S_OK);
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "TypeLib\\{5A17E002-0000-4000-8000-00000000A002}"),
              "");
}

}  // namespace
