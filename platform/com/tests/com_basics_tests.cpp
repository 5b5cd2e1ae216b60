// COM without servers: GUID text forms, task memory, global memory handles, the HGLOBAL stream,
// apartments and class objects that the program itself offers.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <inkw/com_table.h>

#include <cstring>
#include <string>

namespace {

const GUID kSample = {0x3ABC00C0, 0xD775, 0x11D1, {0x8A, 0x8F, 0xE4, 0x04, 0x0A, 0xC1, 0x00, 0x00}};

std::u16string u(const char* ascii) { return std::u16string(ascii, ascii + std::strlen(ascii)); }

TEST(GuidText, RoundTripsInTheBracedUpperCaseForm) {
    OLECHAR text[39];
    ASSERT_EQ(StringFromGUID2(kSample, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u("{3ABC00C0-D775-11D1-8A8F-E4040AC10000}"));
    EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0) << "one character short of the terminator";

    LPOLESTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(kSample, &allocated), S_OK);
    EXPECT_EQ(std::u16string(allocated), u("{3ABC00C0-D775-11D1-8A8F-E4040AC10000}"));
    CoTaskMemFree(allocated);

    CLSID parsed{};
    ASSERT_EQ(CLSIDFromString(u("{3abc00c0-d775-11d1-8a8f-e4040ac10000}").c_str(), &parsed), S_OK);
    EXPECT_TRUE(IsEqualGUID(parsed, kSample)) << "hex digits of either case";
}

TEST(GuidText, RefusesMalformedText) {
    const char* bad[] = {
        "3ABC00C0-D775-11D1-8A8F-E4040AC10000",     // no braces
        "{3ABC00C0-D775-11D1-8A8F-E4040AC1000}",    // one digit short
        "{3ABC00C0-D775-11D1-8A8FE-4040AC10000}",   // dash misplaced
        "{3ABC00C0-D775-11D1-8A8F-E4040AC1000G}",   // not hex
        "{3ABC00C0-D775-11D1-8A8F-E4040AC10000}x",  // trailing text
    };
    for (const char* text : bad) {
        IID iid = kSample;
        EXPECT_EQ(IIDFromString(u(text).c_str(), &iid), E_INVALIDARG) << text;
        CLSID clsid = kSample;
        EXPECT_TRUE(FAILED(CLSIDFromString(u(text).c_str(), &clsid))) << text;
    }
}

TEST(TaskMemory, AllocatorAnswersSizesAndReallocates) {
    IMalloc* malloc = nullptr;
    ASSERT_EQ(CoGetMalloc(MEMCTX_TASK, &malloc), S_OK);
    void* p = malloc->Alloc(10);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(malloc->GetSize(p), 10u);
    std::memcpy(p, "0123456789", 10);
    p = CoTaskMemRealloc(p, 100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(malloc->GetSize(p), 100u);
    EXPECT_EQ(std::memcmp(p, "0123456789", 10), 0) << "contents survive a reallocation";
    EXPECT_EQ(malloc->DidAlloc(p), 1);
    malloc->Free(p);
    void* zero = CoTaskMemAlloc(0);
    EXPECT_NE(zero, nullptr) << "a zero-length item is still a valid pointer";
    CoTaskMemFree(zero);
    EXPECT_EQ(CoGetMalloc(0, &malloc), E_INVALIDARG);
}

TEST(GlobalMemory, MoveableBlocksCountLocksAndKeepTheirHandle) {
    HGLOBAL h = GlobalAlloc(GHND, 8);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void*>(p), static_cast<void*>(h));
    EXPECT_EQ(p[7], 0) << "GHND zeroes the block";
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "unlocked now, which is no error";
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

    HGLOBAL grown = GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
    EXPECT_EQ(grown, h) << "a moveable block keeps its handle when it grows";
    EXPECT_EQ(GlobalSize(h), 4096u);
    EXPECT_EQ(GlobalFree(h), nullptr);

    EXPECT_EQ(GlobalSize(h), 0u) << "a freed handle is no longer valid";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalFree(h), h) << "freeing twice fails and hands the handle back";
}

TEST(HGlobalStream, ReadsWritesSeeksAndStats) {
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ULONG n = 0;
    ASSERT_EQ(stream->Write("hello world", 11, &n), S_OK);
    EXPECT_EQ(n, 11u);

    LARGE_INTEGER move{};
    ULARGE_INTEGER where{};
    move.QuadPart = -5;
    ASSERT_EQ(stream->Seek(move, STREAM_SEEK_END, &where), S_OK);
    EXPECT_EQ(where.QuadPart, 6u);
    char buffer[32] = {};
    ASSERT_EQ(stream->Read(buffer, sizeof buffer, &n), S_OK);
    EXPECT_EQ(n, 5u) << "a read past the end returns what there is";
    EXPECT_STREQ(buffer, "world");

    move.QuadPart = -1;
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_SET, &where), STG_E_INVALIDFUNCTION);

    move.QuadPart = 20;
    ASSERT_EQ(stream->Seek(move, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Write("!", 1, nullptr), S_OK);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));
    EXPECT_EQ(stat.cbSize.QuadPart, 21u) << "writing past the end grows the stream";

    IStream* clone = nullptr;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    move.QuadPart = 0;
    clone->Seek(move, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(clone->Read(buffer, 5, &n), S_OK);
    EXPECT_EQ(std::string(buffer, 5), "hello") << "a clone shares the data";

    HGLOBAL h = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &h), S_OK);
    EXPECT_EQ(GlobalSize(h), 21u);
    clone->Release();
    stream->Release();
}

TEST(HGlobalStream, KeepsTheCallersBlockWhenAskedTo) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(h, FALSE, &stream), S_OK);
    ASSERT_EQ(stream->Write("abc", 3, nullptr), S_OK);
    stream->Release();
    ASSERT_EQ(GlobalSize(h), 3u) << "the block outlives the stream";
    auto* p = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(std::string(p, 3), "abc");
    GlobalUnlock(h);
    GlobalFree(h);
}

class CountingFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        static const inkw::com::InterfaceEntry kInterfaces[] = {
            inkw::com::interfaceEntry<CountingFactory, IClassFactory>(IID_IClassFactory),
            {nullptr, nullptr},
        };
        return inkw::com::queryFromTable(this, kInterfaces, riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
        ++created;
        return QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
    ULONG refs = 1;
    int created = 0;
};

TEST(Apartment, CountsInitialisationsAndRefusesWorkBeforeIt) {
    void* p = nullptr;
    EXPECT_EQ(CoCreateInstance(kSample, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    CoUninitialize();
}

TEST(ClassObjects, ARunningProgramOffersItsClassesToItself) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    CountingFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kSample, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    EXPECT_EQ(factory.refs, 2u) << "the registration holds a reference";
    DWORD second = 0;
    EXPECT_EQ(CoRegisterClassObject(kSample, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &second),
              CO_E_OBJISREG);

    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(kSample, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    EXPECT_EQ(factory.created, 1);
    object->Release();
    EXPECT_EQ(CoCreateInstance(kSample, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG)
        << "a local-server registration does not answer an in-process request";

    ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.refs, 1u);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    CoUninitialize();
}

}  // namespace
