// Loading type libraries from image files and module resources, what ITypeLib and ITypeInfo
// report about them, and how damaged images are refused.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>

#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <vector>

#include "oleaut_test_util.h"

using oleaut_test::Bstr;
using oleaut_test::Ref;
using oleaut_test::wide;

namespace {

GUID sampleGuid(WORD part) {
    return {0x5A17E001, part, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x01}};
}

std::string modulePath() { return inkw_test::builtBinaryDir() + "/libinkw_test_typelib.so"; }

std::vector<uint8_t> sampleImage() {
    std::ifstream in(INKW_SAMPLE_TLB, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HRESULT load(const std::string& path, ITypeLib** lib) {
    std::u16string w = wide(path);
    return LoadTypeLibEx(w.c_str(), REGKIND_NONE, lib);
}

class TypeLibLoading : public inkw_test::FreshMachine {
protected:
    std::string writeImage(const std::vector<uint8_t>& bytes, const std::string& name = "damaged.tlb") {
        std::string path = root() + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(TypeLibLoading, AStandAloneImageDescribesTheLibrary) {
    Ref<ITypeLib> lib;
    ASSERT_EQ(load(INKW_SAMPLE_TLB, lib.put()), S_OK);

    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, sampleGuid(0));
    EXPECT_EQ(attr->wMajorVerNum, 2);
    EXPECT_EQ(attr->wMinorVerNum, 3);
    EXPECT_EQ(attr->lcid, 0u);
    EXPECT_EQ(attr->syskind, SYS_WIN32);
    lib->ReleaseTLibAttr(attr);

    Bstr name, doc, helpFile;
    DWORD context = 99;
    ASSERT_EQ(lib->GetDocumentation(-1, name.put(), doc.put(), &context, helpFile.put()), S_OK);
    EXPECT_EQ(name.text(), u"SampleLib");
    EXPECT_EQ(doc.text(), u"Sample 2.3 Type Library");
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(helpFile.get(), nullptr);
    // Every out-parameter is optional.
    EXPECT_EQ(lib->GetDocumentation(-1, nullptr, nullptr, nullptr, nullptr), S_OK);
}

// The library holds what its block names, each interface after its bases and each coclass after
// its interfaces; an interface that nothing names stays out.
TEST_F(TypeLibLoading, TypesComeInLibraryOrderWithTheirAttributes) {
    Ref<ITypeLib> lib;
    ASSERT_EQ(load(INKW_SAMPLE_TLB, lib.put()), S_OK);
    struct Expected {
        const char16_t* name;
        WORD guidPart;
        TYPEKIND kind;
        WORD flags;
        WORD implTypes;
        WORD funcs;
        WORD vtableSlots;
    };
    const Expected expected[] = {
        {u"IThing", 1, TKIND_INTERFACE, TYPEFLAG_FOLEAUTOMATION, 0, 3, 3 + 3},
        {u"IPlain", 3, TKIND_INTERFACE, 0, 0, 0, 3},
        {u"IDerived", 4, TKIND_INTERFACE, 0, 1, 1, 3 + 1},
        {u"Thing", 5, TKIND_COCLASS, TYPEFLAG_FCANCREATE, 3, 0, 0},
        {u"IThing2", 2, TKIND_INTERFACE, TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE, 0,
         1, 7 + 1},
    };
    ASSERT_EQ(lib->GetTypeInfoCount(), std::size(expected));
    for (UINT i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(oleaut_test::narrowAscii(e.name));
        TYPEKIND kind{};
        ASSERT_EQ(lib->GetTypeInfoType(i, &kind), S_OK);
        EXPECT_EQ(kind, e.kind);
        Bstr name;
        ASSERT_EQ(lib->GetDocumentation(static_cast<INT>(i), name.put(), nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(name.text(), e.name);

        Ref<ITypeInfo> info;
        ASSERT_EQ(lib->GetTypeInfoOfGuid(sampleGuid(e.guidPart), info.put()), S_OK);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->guid, sampleGuid(e.guidPart));
        EXPECT_EQ(attr->typekind, e.kind);
        EXPECT_EQ(attr->wTypeFlags, e.flags);
        EXPECT_EQ(attr->cImplTypes, e.implTypes);
        EXPECT_EQ(attr->cFuncs, e.funcs);
        EXPECT_EQ(attr->cVars, 0);
        EXPECT_EQ(attr->cbSizeVft, e.vtableSlots * sizeof(void*));
        EXPECT_EQ(attr->memidConstructor, MEMBERID_NIL);
        info->ReleaseTypeAttr(attr);

        Ref<ITypeLib> container;
        UINT index = 99;
        ASSERT_EQ(info->GetContainingTypeLib(container.put(), &index), S_OK);
        EXPECT_EQ(container.get(), lib.get());
        EXPECT_EQ(index, i);
    }
    Ref<ITypeInfo> none;
    EXPECT_EQ(lib->GetTypeInfoOfGuid(sampleGuid(9), none.put()), TYPE_E_ELEMENTNOTFOUND)
        << "IUnused is not in it";
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(lib->GetTypeInfo(5, none.put()), TYPE_E_ELEMENTNOTFOUND);
    TYPEKIND kind{};
    EXPECT_EQ(lib->GetTypeInfoType(5, &kind), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(lib->GetDocumentation(5, nullptr, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLibLoading, CoclassesAndBasesReferToTheirInterfaces) {
    Ref<ITypeLib> lib;
    ASSERT_EQ(load(INKW_SAMPLE_TLB, lib.put()), S_OK);
    Ref<ITypeInfo> thing;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(sampleGuid(5), thing.put()), S_OK);
    struct {
        const char16_t* name;
        INT flags;
    } const impls[] = {
        {u"IThing", IMPLTYPEFLAG_FDEFAULT}, {u"IDerived", 0}, {u"IPlain", IMPLTYPEFLAG_FSOURCE}};
    for (UINT i = 0; i < std::size(impls); ++i) {
        INT flags = -1;
        ASSERT_EQ(thing->GetImplTypeFlags(i, &flags), S_OK);
        EXPECT_EQ(flags, impls[i].flags) << i;
        HREFTYPE ref = 0;
        ASSERT_EQ(thing->GetRefTypeOfImplType(i, &ref), S_OK);
        Ref<ITypeInfo> target;
        ASSERT_EQ(thing->GetRefTypeInfo(ref, target.put()), S_OK);
        Bstr name;
        ASSERT_EQ(target->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(name.text(), impls[i].name);
    }
    INT flags = 0;
    HREFTYPE ref = 0;
    EXPECT_EQ(thing->GetImplTypeFlags(3, &flags), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(thing->GetRefTypeOfImplType(3, &ref), TYPE_E_ELEMENTNOTFOUND);
    Ref<ITypeInfo> bad;
    EXPECT_EQ(thing->GetRefTypeInfo(77, bad.put()), TYPE_E_ELEMENTNOTFOUND);

    // A base from the same library is the interface's one implemented type.
    Ref<ITypeInfo> derived, base;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(sampleGuid(4), derived.put()), S_OK);
    ASSERT_EQ(derived->GetRefTypeOfImplType(0, &ref), S_OK);
    ASSERT_EQ(derived->GetRefTypeInfo(ref, base.put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(base->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, sampleGuid(3));
    base->ReleaseTypeAttr(attr);

    Bstr doc;
    ASSERT_EQ(thing->GetDocumentation(MEMBERID_NIL, nullptr, doc.put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(doc.text(), u"Thing Class");
}

TEST_F(TypeLibLoading, MethodsAnswerWithTheirNamesAndParameters) {
    Ref<ITypeLib> lib;
    ASSERT_EQ(load(INKW_SAMPLE_TLB, lib.put()), S_OK);
    Ref<ITypeInfo> thing, thing2;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(sampleGuid(1), thing.put()), S_OK);
    ASSERT_EQ(lib->GetTypeInfoOfGuid(sampleGuid(2), thing2.put()), S_OK);

    BSTR names[4] = {};
    UINT count = 0;
    // Methods without an id are numbered from 0x60000000; a property's get and put share one.
    ASSERT_EQ(thing->GetNames(0x60000000, names, 4, &count), S_OK);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(std::u16string(names[0]), u"Print");
    EXPECT_EQ(std::u16string(names[1]), u"copies");
    EXPECT_EQ(std::u16string(names[2]), u"printed");
    for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
    ASSERT_EQ(thing->GetNames(0x60000000, names, 2, &count), S_OK);
    EXPECT_EQ(count, 2u) << "no more names than asked for";
    for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
    ASSERT_EQ(thing->GetNames(0x60000001, names, 4, &count), S_OK);
    EXPECT_EQ(std::u16string(names[0]), u"Name");
    for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
    EXPECT_EQ(thing->GetNames(0x60000002, names, 4, &count), TYPE_E_ELEMENTNOTFOUND);

    ASSERT_EQ(thing2->GetNames(7, names, 4, &count), S_OK);
    ASSERT_EQ(count, 1u) << "(void) has no parameters";
    EXPECT_EQ(std::u16string(names[0]), u"Ping");
    SysFreeString(names[0]);
    Bstr name;
    ASSERT_EQ(thing2->GetDocumentation(7, name.put(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(name.text(), u"Ping");
    EXPECT_EQ(thing2->GetDocumentation(8, name.put(), nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeLibLoading, NamesAreFoundWithoutRegardToCase) {
    Ref<ITypeLib> lib;
    ASSERT_EQ(load(INKW_SAMPLE_TLB, lib.put()), S_OK);
    OLECHAR buffer[32];
    struct {
        const char16_t* asked;
        BOOL found;
        const char16_t* spelled;
    } const cases[] = {
        {u"ithing", TRUE, u"IThing"},        {u"PRINT", TRUE, u"Print"},      {u"copies", FALSE, u"copies"},
        {u"SampleLib", FALSE, u"SampleLib"}, {u"IUnused", FALSE, u"IUnused"}, {u"IThin", FALSE, u"IThin"},
    };
    for (const auto& c : cases) {
        std::u16string asked = c.asked;
        asked.copy(buffer, asked.size());
        buffer[asked.size()] = 0;
        BOOL found = -1;
        ASSERT_EQ(lib->IsName(buffer, 0, &found), S_OK);
        EXPECT_EQ(found, c.found) << oleaut_test::narrowAscii(c.asked);
        EXPECT_EQ(std::u16string(buffer), c.spelled);
    }

    ITypeInfo* infos[4] = {};
    MEMBERID ids[4] = {};
    std::u16string wanted = u"ithing";
    wanted.copy(buffer, wanted.size());
    buffer[wanted.size()] = 0;
    USHORT found = 4;
    ASSERT_EQ(lib->FindName(buffer, 0, infos, ids, &found), S_OK);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(ids[0], MEMBERID_NIL);
    infos[0]->Release();
    std::u16string ping = u"ping";
    ping.copy(buffer, ping.size());
    buffer[ping.size()] = 0;
    found = 4;
    ASSERT_EQ(lib->FindName(buffer, 0, infos, ids, &found), S_OK);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(ids[0], 7);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(infos[0]->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, sampleGuid(2)) << "the containing interface";
    infos[0]->ReleaseTypeAttr(attr);
    infos[0]->Release();
}

TEST_F(TypeLibLoading, BindingAndDescriptionsAreNotBuilt) {
    Ref<ITypeLib> lib;
    ASSERT_EQ(load(INKW_SAMPLE_TLB, lib.put()), S_OK);
    Ref<ITypeComp> comp;
    EXPECT_EQ(lib->GetTypeComp(comp.put()), E_NOTIMPL);
    EXPECT_EQ(comp.get(), nullptr);
    Ref<ITypeInfo> info;
    ASSERT_EQ(lib->GetTypeInfo(0, info.put()), S_OK);
    EXPECT_EQ(info->GetTypeComp(comp.put()), E_NOTIMPL);
    FUNCDESC* func = reinterpret_cast<FUNCDESC*>(1);
    EXPECT_EQ(info->GetFuncDesc(0, &func), E_NOTIMPL);
    EXPECT_EQ(func, nullptr);
    EXPECT_EQ(info->Invoke(nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
}

TEST_F(TypeLibLoading, AModuleCarriesItsLibrariesAsResources) {
    struct {
        std::string suffix;
        HRESULT result;
        const char16_t* name;
    } const cases[] = {
        {"", S_OK, u"SampleLib"},  // resource 1 unless told otherwise
        {"\\1", S_OK, u"SampleLib"},
        {"\\2", S_OK, u"SecondLib"},
        {"\\3", TYPE_E_CANTLOADLIBRARY, nullptr},
        {"\\x", TYPE_E_CANTLOADLIBRARY, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        Ref<ITypeLib> lib;
        ASSERT_EQ(load(modulePath() + c.suffix, lib.put()), c.result);
        if (!c.name) {
            EXPECT_EQ(lib.get(), nullptr);
            continue;
        }
        Bstr name;
        ASSERT_EQ(lib->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(name.text(), c.name);
    }
}

TEST_F(TypeLibLoading, TheRunningProgramCarriesOneToo) {
    char self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    Ref<ITypeLib> lib;
    ASSERT_EQ(load(self, lib.put()), S_OK);
    Bstr name;
    ASSERT_EQ(lib->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(name.text(), u"SecondLib");
    EXPECT_EQ(load(std::string(self) + "\\2", lib.put()), TYPE_E_CANTLOADLIBRARY);
}

TEST_F(TypeLibLoading, WhatIsNoTypeLibraryIsRefused) {
    Ref<ITypeLib> lib;
    EXPECT_EQ(load(root() + "/missing.tlb", lib.put()), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(load(writeImage({'n', 'o', 't', ' ', 'a', ' ', 't', 'l', 'b'}, "text.tlb"), lib.put()),
              TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(LoadTypeLibEx(nullptr, REGKIND_NONE, lib.put()), E_INVALIDARG);
    std::u16string path = wide(INKW_SAMPLE_TLB);
    EXPECT_EQ(LoadTypeLibEx(path.c_str(), REGKIND_NONE, nullptr), E_INVALIDARG);
    EXPECT_EQ(LoadTypeLibEx(path.c_str(), static_cast<REGKIND>(7), lib.put()), E_INVALIDARG);
}

// Offsets in the image's header and in its first type record.
constexpr size_t kVersionAt = 4, kSizeAt = 8, kNameAt = 40, kTypeCountAt = 56, kStringSizeAt = 88;
constexpr size_t kFirstType = 96, kTypeKindAt = 16, kTypeNameAt = 20;

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST_F(TypeLibLoading, DamagedImagesAreRefusedWithTheDocumentedErrors) {
    const std::vector<uint8_t> good = sampleImage();
    ASSERT_GT(good.size(), 200u);
    struct {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        HRESULT result;
    } const cases[] = {
        {"a later format version", [](std::vector<uint8_t>& b) { b[kVersionAt] = 2; }, TYPE_E_UNSUPFORMAT},
        {"a size that is not the file's",
         [](std::vector<uint8_t>& b) { put32(b, kSizeAt, get32(b, kSizeAt) + 1); }, TYPE_E_INVDATAREAD},
        {"bytes appended", [](std::vector<uint8_t>& b) { b.push_back(0); }, TYPE_E_INVDATAREAD},
        {"more types than the file holds",
         [](std::vector<uint8_t>& b) { put32(b, kTypeCountAt, 0x10000000); }, TYPE_E_INVDATAREAD},
        {"a string table past the end", [](std::vector<uint8_t>& b) { put32(b, kStringSizeAt, 0xFFFFFFF0); },
         TYPE_E_INVDATAREAD},
        {"a library name outside the strings", [](std::vector<uint8_t>& b) { put32(b, kNameAt, 0x7FFFFFFF); },
         TYPE_E_INVDATAREAD},
        {"a library without a name", [](std::vector<uint8_t>& b) { put32(b, kNameAt, 0xFFFFFFFF); },
         TYPE_E_INVDATAREAD},
        {"an unknown type kind", [](std::vector<uint8_t>& b) { b[kFirstType + kTypeKindAt] = TKIND_ALIAS; },
         TYPE_E_INVDATAREAD},
        {"a type name outside the strings",
         [](std::vector<uint8_t>& b) { put32(b, kFirstType + kTypeNameAt, get32(b, kStringSizeAt)); },
         TYPE_E_INVDATAREAD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        Ref<ITypeLib> lib;
        EXPECT_EQ(load(writeImage(bytes), lib.put()), c.result);
        EXPECT_EQ(lib.get(), nullptr);
    }
}

// The derived interface (type 2) names its base by index; pointing it at itself, past the table
// or at the coclass makes an image that would loop or lie.
TEST_F(TypeLibLoading, ReferencesThatLoopOrPointAwayAreRefused) {
    const std::vector<uint8_t> good = sampleImage();
    const size_t derived = kFirstType + 2 * 48;
    const uint32_t implOffset = get32(good, 68);
    const size_t derivedImpl = implOffset + 8 * get32(good, derived + 36);
    ASSERT_EQ(get32(good, derivedImpl), 1u) << "IDerived's base is IPlain, type 1";
    for (uint32_t target : {2u, 3u, 5u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> bytes = good;
        put32(bytes, derivedImpl, target);
        Ref<ITypeLib> lib;
        EXPECT_EQ(load(writeImage(bytes), lib.put()), TYPE_E_INVDATAREAD) << target;
    }
}

// An image laid out by hand: `types` interfaces that all claim the same table of `functions`
// records (one name shared by all), as a hostile file would.
std::vector<uint8_t> sharedFunctionsImage(uint32_t types, uint32_t functions) {
    auto put16 = [](std::vector<uint8_t>& b, size_t at, uint16_t v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    const uint32_t typeAt = 96, funcAt = typeAt + 48 * types, stringsAt = funcAt + 16 * functions;
    const uint32_t size = stringsAt + 6;
    std::vector<uint8_t> b(size, 0);
    std::memcpy(b.data(), "IWTL", 4);
    put16(b, 4, 1);
    put16(b, 6, 96);
    put32(b, 8, size);
    put32(b, 40, 0);  // library name: the string at 0
    put32(b, 44, 0xFFFFFFFF);
    put32(b, 52, 0xFFFFFFFF);
    put32(b, 56, types);
    put32(b, 60, typeAt);
    put32(b, 68, typeAt);
    put32(b, 72, functions);
    put32(b, 76, funcAt);
    put32(b, 84, typeAt);
    put32(b, 88, 6);
    put32(b, 92, stringsAt);
    for (uint32_t t = 0; t < types; ++t) {
        size_t at = typeAt + 48 * t;
        b[at] = uint8_t(t);
        b[at + 1] = uint8_t(t >> 8);
        put16(b, at + 16, TKIND_INTERFACE);
        put32(b, at + 20, 3);  // the name "F"
        put32(b, at + 24, 0xFFFFFFFF);
        put16(b, at + 42, uint16_t(functions));
        put32(b, at + 44, 0);
    }
    for (uint32_t f = 0; f < functions; ++f) {
        size_t at = funcAt + 16 * f;
        put32(b, at, 3);
        put32(b, at + 4, 0x60000000 + f);
        put16(b, at + 8, INVOKE_FUNC);
    }
    // Strings: "L" at 0, "F" at 3.
    const uint8_t strings[] = {1, 0, 'L', 1, 0, 'F'};
    std::memcpy(b.data() + stringsAt, strings, sizeof strings);
    return b;
}

TEST_F(TypeLibLoading, AnImageCannotMakeTheReaderBuildMoreThanItsTablesHold) {
    // About 1 MB asking for 65,535 functions a thousand times over.
    std::vector<uint8_t> hostile = sharedFunctionsImage(1000, 65535);
    EXPECT_LT(hostile.size(), 1100000u);
    Ref<ITypeLib> lib;
    EXPECT_EQ(load(writeImage(hostile), lib.put()), TYPE_E_INVDATAREAD);
    EXPECT_EQ(lib.get(), nullptr);
    // The same table used once is a library.
    std::vector<uint8_t> once = sharedFunctionsImage(1, 65535);
    ASSERT_EQ(load(writeImage(once, "once.tlb"), lib.put()), S_OK);
    Ref<ITypeInfo> info;
    ASSERT_EQ(lib->GetTypeInfo(0, info.put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->cFuncs, 65535);
    info->ReleaseTypeAttr(attr);
}

// Memory running out inside the reader is an answer, not an exception leaving LoadTypeLibEx.
// (The address-space limit this needs does not mix with the address sanitizer's shadow memory.)
TEST_F(TypeLibLoading, RunningOutOfMemoryIsAnErrorNotAnException) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address-space limits do not work under the address sanitizer";
#else
    std::string path = writeImage(sharedFunctionsImage(1, 65535), "big.tlb");
    std::u16string w = wide(path);
    pid_t pid = ::fork();
    if (pid == 0) {
        // A little more address space than the process has now: the reader's tables do not fit.
        std::ifstream status("/proc/self/status");
        long kb = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0) kb = std::stol(line.substr(7));
        rlimit limit{rlim_t(kb + 2048) * 1024, rlim_t(kb + 2048) * 1024};
        ::setrlimit(RLIMIT_AS, &limit);
        // What earlier tests of this process freed is still the heap's to hand out: it is taken
        // first, all but a little, so that the reader's tables meet the limit however much it was.
        std::vector<void*> held;
        while (void* block = std::malloc(64 * 1024)) held.push_back(block);
        for (int i = 0; i < 8 && !held.empty(); ++i) {
            std::free(held.back());
            held.pop_back();
        }
        ITypeLib* lib = nullptr;
        HRESULT hr = LoadTypeLibEx(w.c_str(), REGKIND_NONE, &lib);
        ::_exit(hr == E_OUTOFMEMORY ? 0 : FAILED(hr) ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another failure; 2: loaded";
#endif
}

// Every shorter image and every image with one byte changed either fails or loads into a library
// whose every answer stays inside the image (the sanitizer build watches the reads).
TEST_F(TypeLibLoading, TruncatedAndFlippedImagesNeverReadPastTheirBytes) {
    const std::vector<uint8_t> good = sampleImage();
    for (size_t length = 0; length < good.size(); ++length) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        Ref<ITypeLib> lib;
        HRESULT hr = load(writeImage(bytes), lib.put());
        EXPECT_TRUE(hr == TYPE_E_INVDATAREAD || (length < 4 && hr == TYPE_E_CANTLOADLIBRARY)) << length;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= 0xA5;
        Ref<ITypeLib> lib;
        if (FAILED(load(writeImage(bytes), lib.put()))) continue;
        for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
            Ref<ITypeInfo> info;
            ASSERT_EQ(lib->GetTypeInfo(i, info.put()), S_OK);
            TYPEATTR* attr = nullptr;
            ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
            for (UINT k = 0; k < attr->cImplTypes; ++k) {
                HREFTYPE ref = 0;
                Ref<ITypeInfo> target;
                ASSERT_EQ(info->GetRefTypeOfImplType(k, &ref), S_OK);
                ASSERT_EQ(info->GetRefTypeInfo(ref, target.put()), S_OK);
            }
            info->ReleaseTypeAttr(attr);
            Bstr name;
            EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr), S_OK);
        }
    }
}

}  // namespace
