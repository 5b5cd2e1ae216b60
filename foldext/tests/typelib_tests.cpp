// The type library FLDLib in the printer folder extension's resources: what it describes, and that
// registering the server leaves it unregistered.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <ole2.h>
#include <windows.h>

#include <string>

namespace {

constexpr GUID folderGuid(uint32_t first) {
    return GUID{first, 0xD775, 0x11D1, {0x8A, 0x8F, 0xE4, 0x04, 0x0A, 0xC1, 0x00, 0x00}};
}

std::string foldextPath() { return inkw_test::builtBinaryDir() + "/libfoldext.so"; }

std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string nameOf(ITypeInfo* info) {
    BSTR name = nullptr;
    if (FAILED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr))) return u"?";
    std::u16string out(name, SysStringLen(name));
    SysFreeString(name);
    return out;
}

std::string ascii(const std::u16string& s) { return std::string(s.begin(), s.end()); }

struct ClassRow {
    const char16_t* name;
    uint32_t clsid;
    uint32_t iid;
};
const ClassRow kClasses[] = {
    {u"FLDFolder", 0x3ABC00C0, 0x3ABC00C8},         {u"FLDEnum", 0x3ABC00C1, 0x3ABC00C9},
    {u"FLDIcon", 0x3ABC00C2, 0x3ABC00CA},           {u"FLDView", 0x3ABC00C3, 0x3ABC00CB},
    {u"FLDMenu", 0x3ABC00C4, 0x3ABC00CC},           {u"FLDLocalFolder", 0x3ABC00D0, 0x3ABC00D8},
    {u"FLDLocalEnum", 0x3ABC00D1, 0x3ABC00D9},      {u"FLDLocalIcon", 0x3ABC00D2, 0x3ABC00DA},
    {u"FLDLocalView", 0x3ABC00D3, 0x3ABC00DB},      {u"FLDLocalMenu", 0x3ABC00D4, 0x3ABC00DC},
    {u"FLDLocalBrowser", 0x3ABC00D5, 0x3ABC00DD},   {u"FLDNetworkFolder", 0x3ABC00E0, 0x3ABC00E8},
    {u"FLDNetworkEnum", 0x3ABC00E1, 0x3ABC00E9},    {u"FLDNetworkIcon", 0x3ABC00E2, 0x3ABC00EA},
    {u"FLDNetworkView", 0x3ABC00E3, 0x3ABC00EB},    {u"FLDNetworkMenu", 0x3ABC00E4, 0x3ABC00EC},
    {u"FLDNetworkBrowser", 0x3ABC00E5, 0x3ABC00ED}, {u"IconProvider", 0x3ABC00F0, 0x3ABC00F8},
    {u"MenuProvider", 0x3ABC00F1, 0x3ABC00F9},
};

class FLDLibrary : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        std::u16string path = wide(foldextPath());
        ASSERT_EQ(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib_), S_OK);
    }
    void TearDown() override {
        if (lib_) lib_->Release();
        FreshMachine::TearDown();
    }
    ITypeLib* lib_ = nullptr;
};

TEST_F(FLDLibrary, NamesItselfWithItsIdentityVersionAndHelpText) {
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib_->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, folderGuid(0x3ABC00FF));
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    lib_->ReleaseTLibAttr(attr);
    BSTR name = nullptr, doc = nullptr;
    ASSERT_EQ(lib_->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(name), u"FLDLib");
    EXPECT_EQ(std::u16string(doc), u"FLD 1.0 Type Library");
    SysFreeString(name);
    SysFreeString(doc);
    EXPECT_EQ(lib_->GetTypeInfoCount(), 2 * std::size(kClasses))
        << "a coclass and its interface per class, no more";
}

// Each class is a coclass whose one, default interface is "I" + its name, an interface that adds
// no methods to IUnknown.
TEST_F(FLDLibrary, DescribesEveryClassWithItsDummyInterface) {
    for (const ClassRow& row : kClasses) {
        SCOPED_TRACE(ascii(row.name));
        ITypeInfo* coclass = nullptr;
        ASSERT_EQ(lib_->GetTypeInfoOfGuid(folderGuid(row.clsid), &coclass), S_OK);
        EXPECT_EQ(nameOf(coclass), row.name);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->typekind, TKIND_COCLASS);
        EXPECT_EQ(attr->cImplTypes, 1);
        coclass->ReleaseTypeAttr(attr);

        INT flags = 0;
        HREFTYPE ref = 0;
        ITypeInfo* dummy = nullptr;
        ASSERT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
        EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
        ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &ref), S_OK);
        ASSERT_EQ(coclass->GetRefTypeInfo(ref, &dummy), S_OK);
        EXPECT_EQ(nameOf(dummy), std::u16string(u"I") + row.name);
        ASSERT_EQ(dummy->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->guid, folderGuid(row.iid));
        EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
        EXPECT_EQ(attr->cFuncs, 0);
        EXPECT_EQ(attr->cbSizeVft, 3 * sizeof(void*)) << "IUnknown's three methods only";
        dummy->ReleaseTypeAttr(attr);

        ITypeInfo* byGuid = nullptr;
        ASSERT_EQ(lib_->GetTypeInfoOfGuid(folderGuid(row.iid), &byGuid), S_OK);
        EXPECT_EQ(nameOf(byGuid), std::u16string(u"I") + row.name);
        byGuid->Release();
        dummy->Release();
        coclass->Release();
    }
}

TEST_F(FLDLibrary, RegisteringTheServerLeavesTheLibraryUnregistered) {
    ASSERT_EQ(inkw_test::runBuiltProgram("regsvr", {foldextPath()}), 0);
    ASSERT_NE(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "CLSID\\{3ABC00C0-D775-11D1-8A8F-E4040AC10000}"), "")
        << "the server registered its classes";
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "TypeLib\\{3ABC00FF-D775-11D1-8A8F-E4040AC10000}"),
              "");
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, "Interface\\{3ABC00C8-D775-11D1-8A8F-E4040AC10000}"),
              "");
    BSTR path = nullptr;
    EXPECT_EQ(QueryPathOfRegTypeLib(folderGuid(0x3ABC00FF), 1, 0, 0, &path), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(path, nullptr);
}

}  // namespace
