// What the program carries for its installation: the registry scripts of its two classes and the
// type library that describes them.
#include <gtest/gtest.h>
#include <inkw/comserver.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <ole2.h>
#include <windows.h>

#include <string>

#include "resource.h"

namespace {

// Checks the resources linked into the test program itself, so the scripts and the type library
// are taken from the running module.
class BrowserRegistration : public inkw_test::FreshMachine {
protected:
    // A null `name` reads the key's default value. A missing key and a missing value come back as
    // two different marks, so a failed comparison shows which it was, and the test after
    // unregistering can ask for the key itself to be gone.
    static std::string value(const std::string& key, const char* name = nullptr) {
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
            return "<no key>";
        char text[MAX_PATH] = {};
        // One byte of the zero-filled buffer is held back, so the text ends in a null even if the
        // stored data has none.
        DWORD size = sizeof text - 1;
        LONG rc = RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(k);
        return rc == ERROR_SUCCESS ? std::string(text) : "<no value>";
    }
};

TEST_F(BrowserRegistration, TheScriptsRegisterBothClassesAsLocalServersOfOneApplication) {
    const std::string program = "C:\\Program Files\\ZOK\\Inkwarden\\FOLDVIEW.EXE";
    HMODULE self = GetModuleHandleA(nullptr);
    // MODULE in the scripts is replaced by this made-up path, which is read back below from
    // LocalServer32.
    for (UINT script : {IDR_MAINWINDOW, IDR_EXPSHELLBROWSER})
        ASSERT_EQ(inkw::com::runRegistryResource(self, script, inkw::com::ScriptAction::Register,
                                                 {{"MODULE", program}}),
                  S_OK)
            << script;
    struct Class {
        const char* clsid;
        const char* description;
        const char* progId;
    } classes[] = {
        {"{8469719C-BCF4-11D1-B0B1-00004C13C73F}", "MainWindow Class", "FOLDVIEW.MainWindow"},
        {"{FAD81914-CAA4-11D1-A781-00600842099F}", "ExpSellBrowser Class", "FOLDVIEW.ExpSellBrowser"}};
    for (const Class& c : classes) {
        SCOPED_TRACE(c.progId);
        std::string key = std::string("CLSID\\") + c.clsid;
        EXPECT_EQ(value(key), c.description);
        EXPECT_EQ(value(key + "\\ProgID"), std::string(c.progId) + ".1");
        EXPECT_EQ(value(key + "\\VersionIndependentProgID"), c.progId);
        EXPECT_EQ(value(key, "AppID"), "{8469718F-BCF4-11D1-B0B1-00004C13C73F}");
        EXPECT_EQ(value(key + "\\LocalServer32"), program);
        // Both the bare name and the one ending in ".1" must lead to the same class, while the
        // class's ProgID names the numbered form and VersionIndependentProgID the bare one.
        for (std::string progId : {std::string(c.progId), std::string(c.progId) + ".1"}) {
            EXPECT_EQ(value(progId), c.description);
            EXPECT_EQ(value(progId + "\\CLSID"), c.clsid);
        }
    }
    EXPECT_EQ(value("AppID\\{8469718F-BCF4-11D1-B0B1-00004C13C73F}"), "FOLDVIEW");
    EXPECT_EQ(value("AppID\\FOLDVIEW.EXE", "AppID"), "{8469718F-BCF4-11D1-B0B1-00004C13C73F}");

    // Undone in the opposite order to the registration.
    for (UINT script : {IDR_EXPSHELLBROWSER, IDR_MAINWINDOW})
        EXPECT_EQ(inkw::com::runRegistryResource(self, script, inkw::com::ScriptAction::Unregister,
                                                 {{"MODULE", program}}),
                  S_OK);
    EXPECT_EQ(value("CLSID\\{8469719C-BCF4-11D1-B0B1-00004C13C73F}"), "<no key>");
    EXPECT_EQ(value("FOLDVIEW.ExpSellBrowser"), "<no key>");
}

TEST_F(BrowserRegistration, TheTypeLibraryDescribesTheTwoClassesAndTheirInterfaces) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string narrow(path);
    // Widens byte by byte, which gives the right path as long as it is plain ASCII.
    std::u16string wide(narrow.begin(), narrow.end());
    ITypeLib* lib = nullptr;
    // REGKIND_NONE loads the library without registering it, so the test leaves the registry
    // alone.
    ASSERT_EQ(LoadTypeLibEx(wide.c_str(), REGKIND_NONE, &lib), S_OK);
    BSTR name = nullptr, doc = nullptr;
    // Index -1 asks about the library itself rather than one of its types.
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name), u"FOLDVIEWLib");
    EXPECT_EQ(std::u16string(doc), u"FOLDVIEW 1.0 Type Library");
    SysFreeString(name);
    SysFreeString(doc);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    const GUID libraryId = {0x8469718E, 0xBCF4, 0x11D1, {0xB0, 0xB1, 0x00, 0x00, 0x4C, 0x13, 0xC7, 0x3F}};
    EXPECT_TRUE(IsEqualGUID(attr->guid, libraryId));
    // The attributes belong to the library object and go back through it before it is released;
    // the same holds for `type` and `info` below.
    lib->ReleaseTLibAttr(attr);
    // The count covers type descriptions of every kind, interfaces as well as classes.
    EXPECT_EQ(lib->GetTypeInfoCount(), 4u);
    const GUID browserClass = {0xFAD81914, 0xCAA4, 0x11D1, {0xA7, 0x81, 0x00, 0x60, 0x08, 0x42, 0x09, 0x9F}};
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(browserClass, &info), S_OK);
    TYPEATTR* type = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
    EXPECT_EQ(type->typekind, TKIND_COCLASS);
    info->ReleaseTypeAttr(type);
    info->Release();
    lib->Release();
}

}  // namespace
