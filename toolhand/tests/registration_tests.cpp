// Registration of the tool launcher through the regsvr tool: the handler's class, its place among
// the local printer folder's elements and its type library; unregistration takes them away again
// and leaves the keys they live in.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <windows.h>
#include <oleauto.h>

#include <string>

#include "guids.h"

namespace {

// Runs regsvr on the launcher's library and compares the registry with exact dumps, so an extra
// value fails a test as surely as a missing one. The element's key lies under the folder's own,
// which lets the unregistration test tell the launcher's entry from the parent that must stay.
const std::string kClass = "CLSID\\{3ABC0160-D775-11D1-8A8F-E4040AC10000}";
const std::string kElements = "SOFTWARE\\ZOK\\Inkwarden\\NameSpace\\{3ABC00D0-D775-11D1-8A8F-E4040AC10000}";
const std::string kElement = kElements + "\\{3ABC0160-D775-11D1-8A8F-E4040AC10000}";
const std::string kTypeLib = "TypeLib\\{3ABC016F-D775-11D1-8A8F-E4040AC10000}";

std::string libraryPath() { return inkw_test::builtBinaryDir() + "/libtoolhand.so"; }

int regsvr(bool unregister) {
    return unregister ? inkw_test::runBuiltProgram("regsvr", {"/u", libraryPath()})
                      : inkw_test::runBuiltProgram("regsvr", {libraryPath()});
}

// Asks the system for the library's path as it spells it, because InprocServer32 is compared with
// that spelling and not with libraryPath().
std::string moduleName() {
    HMODULE m = LoadLibraryA(libraryPath().c_str());
    char path[MAX_PATH] = {};
    GetModuleFileNameA(m, path, MAX_PATH);
    FreeLibrary(m);
    return path;
}

// Registry strings are dumped with their closing zero. It is added as a counted character, since
// appending the literal "\0" would add nothing.
std::string sz(const std::string& s) { return s + std::string(1, '\0'); }
// The value's four bytes as they lie in memory: on a little-endian machine 3 becomes 03 00 00 00.
std::string dword(DWORD v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

bool keyExists(HKEY root, const std::string& path) {
    HKEY k = nullptr;
    // Any failure to open counts as "not there", not just a missing key.
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

class Registration : public inkw_test::FreshMachine {};

TEST_F(Registration, WritesTheHandlerItsElementEntryAndTheTypeLibrary) {
    // A stale entry under the class goes with the rewrite.
    HKEY stale = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, (kClass + "\\LocalServer32").c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &stale, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(stale);
    ASSERT_EQ(regsvr(false), 0);
    const std::string module = moduleName();
    // In the dump a key has a line of its own, and a value follows as key|name|type|data. The
    // default value has an empty name, and type 1 is REG_SZ. A LocalServer32 key left behind would
    // appear as an extra line.
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, kClass),
              kClass + "\n" + kClass + "||1|" + sz("Inkwarden Transactor") + "\n" + kClass +
                  "\\InprocServer32\n" + kClass + "\\InprocServer32||1|" + sz(module) + "\n" + kClass +
                  "\\InprocServer32|ThreadingModel|1|" + sz("Apartment") + "\n");
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, "CLSID\\{D470DD8B-D9F0-11D1-B0B1-00004C13C73F}"))
        << "the view extension is not registered";
    // Shown in every mode (bit 1) and without an order, so after the ordered elements.
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, kElement),
              kElement + "\n" + kElement + "||1|" + sz("Inkwarden Transactor") + "\n" + kElement +
                  "|Attributes|4|" + dword(3) + "\n");

    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadRegTypeLib(toolhand::LIBID_TLRLib, 1, 0, 0, &library), S_OK);
    BSTR doc = nullptr;
    // Index -1 asks for the library's own description instead of that of one of its types.
    ASSERT_EQ(library->GetDocumentation(-1, nullptr, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(doc)), u"TLR 1.0 Type Library");
    SysFreeString(doc);
    ITypeInfo* info = nullptr;
    // The type library describes the view extension although its class is not registered.
    EXPECT_EQ(library->GetTypeInfoOfGuid(toolhand::CLSID_TLRViewExt, &info), S_OK);
    if (info) info->Release();
    library->Release();
}

TEST_F(Registration, UnregisteringRemovesItsOwnKeysAndLeavesTheirParents) {
    ASSERT_EQ(regsvr(false), 0);
    ASSERT_EQ(regsvr(true), 0);
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, kClass));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kElement));
    // Checks the version's key, not the library's key above it.
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, kTypeLib + "\\1.0"));
    EXPECT_TRUE(keyExists(HKEY_CLASSES_ROOT, "CLSID"));
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, kElements));
    // Registering again after that works as the first time.
    ASSERT_EQ(regsvr(false), 0);
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, kElement));
}

}  // namespace
