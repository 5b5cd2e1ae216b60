// A server library built with the COM server helpers, registered and unregistered by the regsvr
// tool through its registry script, and created through CoCreateInstance.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <windows.h>
#include <objbase.h>

#include "test_server.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string binDir() { return inkw_test::builtBinaryDir(); }

std::string serverPath() { return binDir() + "/libinkw_test_comserver.so"; }

int regsvr(std::initializer_list<std::string> args) { return inkw_test::runBuiltProgram("regsvr", args); }

std::string dumpClassesRoot() { return inkw_test::dumpRegistry(HKEY_CLASSES_ROOT, ""); }

std::string defaultValue(const std::string& key) {
    char value[512];
    LONG size = sizeof value;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return "<missing>";
    return value;
}

class ComServer : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        // A class the server does not know about already stands under CLSID: unregistration
        // must leave it alone.
        HKEY h = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{00000000-1111-2222-3333-444444444444}", 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(h);
        before_ = dumpClassesRoot();
        ASSERT_NE(before_.find("{00000000-1111-2222-3333-444444444444}"), std::string::npos);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        CoUninitialize();
        FreshMachine::TearDown();
    }
    std::string before_;
};

TEST_F(ComServer, RegistersCreatesAndUnregistersExactly) {
    ASSERT_EQ(regsvr({serverPath()}), 0);
    const std::string clsid = "CLSID\\{6F1B2C10-0A4E-4C9B-9D1E-1A2B3C4D5E01}";
    EXPECT_EQ(defaultValue(clsid), "\x83\x65\x83\x58\x83\x67\x89\xc1\x8e\x5a")
        << "テスト加算 in code page 932";
    char expectedPath[MAX_PATH];
    HMODULE loaded = LoadLibraryA(serverPath().c_str());
    ASSERT_NE(loaded, nullptr);
    ASSERT_GT(GetModuleFileNameA(loaded, expectedPath, MAX_PATH), 0u);
    EXPECT_EQ(defaultValue(clsid + "\\InprocServer32"), expectedPath) << "%MODULE% is the module's own path";
    EXPECT_EQ(defaultValue("Inkwarden.TestAdder"), "It's the adder") << "'' stands for one quote";

    ITestCalc* adder = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCalc,
                               reinterpret_cast<void**>(&adder)),
              S_OK);
    ITestCalc* doubler = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestDoubler, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCalc,
                               reinterpret_cast<void**>(&doubler)),
              S_OK);
    LONG out = 0;
    ASSERT_EQ(adder->Apply(20, &out), S_OK);
    EXPECT_EQ(out, 21);
    ASSERT_EQ(doubler->Apply(20, &out), S_OK);
    EXPECT_EQ(out, 40);

    auto canUnload = reinterpret_cast<HRESULT (*)()>(GetProcAddress(loaded, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE) << "two objects alive";
    adder->Release();
    EXPECT_EQ(canUnload(), S_FALSE) << "one object alive";
    doubler->Release();
    EXPECT_EQ(canUnload(), S_OK);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestAdder, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(canUnload(), S_OK) << "a class object alone does not hold the server";
    factory->LockServer(TRUE);
    EXPECT_EQ(canUnload(), S_FALSE) << "a lock does";
    factory->LockServer(FALSE);
    factory->Release();
    FreeLibrary(loaded);

    EXPECT_NE(dumpClassesRoot().find("InprocServer32"), std::string::npos)
        << "the dump sees what was registered";
    ASSERT_EQ(regsvr({"/u", serverPath()}), 0);
    EXPECT_EQ(dumpClassesRoot(), before_) << "unregistration removes exactly what registration wrote";
}

TEST_F(ComServer, ReportsTheDocumentedFailures) {
    ASSERT_EQ(regsvr({serverPath()}), 0);
    void* p = reinterpret_cast<void*>(1);
    const CLSID unknown = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr) << "the out-parameter is cleared";
    EXPECT_EQ(CoCreateInstance(CLSID_TestMissing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
              CLASS_E_CLASSNOTAVAILABLE)
        << "registered, but the server does not make it";
    EXPECT_EQ(CoCreateInstance(CLSID_TestAdder, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &p),
              E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    int outer = 0;  // never called: aggregation is refused before the outer object is used
    EXPECT_EQ(CoCreateInstance(CLSID_TestAdder, reinterpret_cast<IUnknown*>(&outer), CLSCTX_INPROC_SERVER,
                               IID_IUnknown, &p),
              CLASS_E_NOAGGREGATION);

    CLSID fromProgId{};
    std::u16string progId(u"Inkwarden.TestAdder");
    ASSERT_EQ(CLSIDFromProgID(progId.c_str(), &fromProgId), S_OK);
    EXPECT_TRUE(IsEqualGUID(fromProgId, CLSID_TestAdder));

    // A server whose library is gone.
    HKEY h = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{6F1B2C10-0A4E-4C9B-9D1E-1A2B3C4D5E02}\\InprocServer32", 0,
                      KEY_ALL_ACCESS, &h),
        ERROR_SUCCESS);
    const char gone[] = "C:\\NOWHERE\\GONE.DLL";
    ASSERT_EQ(RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(gone), sizeof gone),
              ERROR_SUCCESS);
    RegCloseKey(h);
    EXPECT_EQ(CoCreateInstance(CLSID_TestDoubler, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
              CO_E_DLLNOTFOUND);

    EXPECT_EQ(regsvr({binDir() + "/no-such-library.so"}), 1);
    EXPECT_EQ(regsvr({}), 2) << "no library named: a usage error";
    // A copy cut short is refused before the loader maps it (the loader would fault on the pages
    // the file lacks).
    std::ifstream in(serverPath(), std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(image.size(), 8192u);
    std::string cut = root() + "/cut.so";
    std::ofstream(cut, std::ios::binary) << image.substr(0, image.size() / 2);
    EXPECT_EQ(regsvr({cut}), 1);
}

}  // namespace
