// ITypeLib and ITypeInfo over a loaded image. A type info holds a reference on its library, so
// either may be released first. Binding (ITypeComp), function and variable descriptions and
// late-bound calls are not built: those methods answer E_NOTIMPL.
#include "typelib_objects.h"

#include <objbase.h>
#include <oleauto.h>

#include <atomic>
#include <new>

#include <base/barrier.h>
#include <com/unknown.h>

namespace inkw::oleaut {
namespace {

// Names in a type library compare without regard to case (ASCII letters, as names are
// identifiers).
bool sameName(const std::u16string& a, const OLECHAR* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (!y) return false;
        if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
        if (x != y) return false;
    }
    return b[i] == 0;
}

// Fills the optional out-strings of GetDocumentation; on failure frees what it made.
HRESULT documentation(const std::u16string& name, const std::u16string& doc, DWORD context,
                      const std::u16string& helpFile, BSTR* pName, BSTR* pDoc, DWORD* pContext,
                      BSTR* pHelpFile) {
    if (pName) *pName = nullptr;
    if (pDoc) *pDoc = nullptr;
    if (pHelpFile) *pHelpFile = nullptr;
    if (pContext) *pContext = context;
    auto fill = [](BSTR* slot, const std::u16string& text) {
        if (!slot || text.empty()) return true;
        *slot = toBstr(text);
        return *slot != nullptr;
    };
    if (fill(pName, name) && fill(pDoc, doc) && fill(pHelpFile, helpFile)) return S_OK;
    for (BSTR* slot : {pName, pDoc, pHelpFile}) {
        if (slot) {
            SysFreeString(*slot);
            *slot = nullptr;
        }
    }
    return E_OUTOFMEMORY;
}

class TypeLib;

class TypeInfo final : public ITypeInfo, public inkw::com::RefCounted<TypeInfo> {
public:
    TypeInfo(TypeLib* lib, UINT index);
    ~TypeInfo();

    // IUnknown
    INKW_COM_INTERFACES(INKW_COM_ENTRY(TypeInfo, ITypeInfo))

    // ITypeInfo
    STDMETHODIMP GetTypeAttr(TYPEATTR** ppTypeAttr) override;
    STDMETHODIMP GetTypeComp(ITypeComp** ppTComp) noexcept override {
        if (ppTComp) *ppTComp = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetFuncDesc(UINT, FUNCDESC** ppFuncDesc) noexcept override {
        if (ppFuncDesc) *ppFuncDesc = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetVarDesc(UINT, VARDESC** ppVarDesc) noexcept override {
        if (ppVarDesc) *ppVarDesc = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override;
    STDMETHODIMP GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
    STDMETHODIMP GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
    STDMETHODIMP GetIDsOfNames(LPOLESTR*, UINT, MEMBERID*) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                  DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override;
    STDMETHODIMP GetDllEntry(MEMBERID, INVOKEKIND, BSTR* pBstrDllName, BSTR* pBstrName,
                             WORD* pwOrdinal) noexcept override {
        if (pBstrDllName) *pBstrDllName = nullptr;
        if (pBstrName) *pBstrName = nullptr;
        if (pwOrdinal) *pwOrdinal = 0;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override;
    STDMETHODIMP AddressOfMember(MEMBERID, INVOKEKIND, PVOID* ppv) noexcept override {
        if (ppv) *ppv = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, PVOID* ppvObj) noexcept override {
        if (ppvObj) *ppvObj = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetMops(MEMBERID, BSTR* pBstrMops) noexcept override {
        if (pBstrMops) *pBstrMops = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override;
    STDMETHODIMP_(void) ReleaseTypeAttr(TYPEATTR* pTypeAttr) noexcept override { delete pTypeAttr; }
    STDMETHODIMP_(void) ReleaseFuncDesc(FUNCDESC*) noexcept override {}
    STDMETHODIMP_(void) ReleaseVarDesc(VARDESC*) noexcept override {}

private:
    const TypeEntry& entry() const;
    // Slots of the function table: IUnknown's three (seven for a dual interface, which also
    // carries IDispatch's), the bases' functions, then its own.
    WORD vtableSlots() const;

    TypeLib* lib_;
    UINT index_;
};

class TypeLib final : public ITypeLib, public inkw::com::RefCounted<TypeLib> {
public:
    explicit TypeLib(LibraryImage image) : image_(std::move(image)) {}

    const LibraryImage& image() const { return image_; }
    HRESULT typeInfo(UINT index, ITypeInfo** out) {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (index >= image_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
        *out = new (std::nothrow) TypeInfo(this, index);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // IUnknown
    INKW_COM_INTERFACES(INKW_COM_ENTRY(TypeLib, ITypeLib))

    // ITypeLib
    STDMETHODIMP_(UINT) GetTypeInfoCount() noexcept override {
        return static_cast<UINT>(image_.types.size());
    }
    STDMETHODIMP GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override try {
        return typeInfo(index, ppTInfo);
    } catch (...) {
        return inkw::barrier::caughtHresult("GetTypeInfo");
    }
    STDMETHODIMP GetTypeInfoType(UINT index, TYPEKIND* pTKind) override try {
        if (!pTKind) return E_INVALIDARG;
        if (index >= image_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
        *pTKind = image_.types[index].kind;
        return S_OK;
    } catch (...) {
        return inkw::barrier::caughtHresult("GetTypeInfoType");
    }
    STDMETHODIMP GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo) override try {
        if (!ppTinfo) return E_INVALIDARG;
        *ppTinfo = nullptr;
        for (UINT i = 0; i < image_.types.size(); ++i) {
            if (IsEqualGUID(image_.types[i].guid, guid)) return typeInfo(i, ppTinfo);
        }
        return TYPE_E_ELEMENTNOTFOUND;
    } catch (...) {
        return inkw::barrier::caughtHresult("GetTypeInfoOfGuid");
    }
    STDMETHODIMP GetLibAttr(TLIBATTR** ppTLibAttr) override try {
        if (!ppTLibAttr) return E_INVALIDARG;
        auto* attr = new (std::nothrow) TLIBATTR{};
        *ppTLibAttr = attr;
        if (!attr) return E_OUTOFMEMORY;
        attr->guid = image_.libid;
        attr->lcid = image_.lcid;
        attr->syskind = SYS_WIN32;
        attr->wMajorVerNum = image_.major;
        attr->wMinorVerNum = image_.minor;
        attr->wLibFlags = image_.flags;
        return S_OK;
    } catch (...) {
        return inkw::barrier::caughtHresult("GetLibAttr");
    }
    STDMETHODIMP GetTypeComp(ITypeComp** ppTComp) noexcept override {
        if (ppTComp) *ppTComp = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                  BSTR* pBstrHelpFile) override try {
        if (index == -1)
            return documentation(image_.name, image_.doc, image_.helpContext, image_.helpFile, pBstrName,
                                 pBstrDocString, pdwHelpContext, pBstrHelpFile);
        if (index < 0 || static_cast<size_t>(index) >= image_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
        const TypeEntry& t = image_.types[index];
        return documentation(t.name, t.doc, t.helpContext, image_.helpFile, pBstrName, pBstrDocString,
                             pdwHelpContext, pBstrHelpFile);
    } catch (...) {
        return inkw::barrier::caughtHresult("GetDocumentation");
    }
    STDMETHODIMP IsName(LPOLESTR szNameBuf, ULONG, BOOL* pfName) override;
    STDMETHODIMP FindName(LPOLESTR szNameBuf, ULONG, ITypeInfo** ppTInfo, MEMBERID* rgMemId,
                          USHORT* pcFound) override;
    STDMETHODIMP_(void) ReleaseTLibAttr(TLIBATTR* pTLibAttr) noexcept override { delete pTLibAttr; }

private:
    LibraryImage image_;
};

// ---- TypeLib: names ---------------------------------------------------------------------

// A type's name or one of its functions' names matches (parameters are not members); on a match
// the buffer gets the name as the library spells it.
STDMETHODIMP TypeLib::IsName(LPOLESTR szNameBuf, ULONG, BOOL* pfName) try {
    if (!szNameBuf || !pfName) return E_INVALIDARG;
    *pfName = FALSE;
    auto match = [&](const std::u16string& name) {
        if (!sameName(name, szNameBuf)) return false;
        name.copy(szNameBuf, name.size());
        *pfName = TRUE;
        return true;
    };
    for (const TypeEntry& t : image_.types) {
        if (match(t.name)) return S_OK;
        for (const FuncEntry& f : t.funcs) {
            if (match(f.name)) return S_OK;
        }
    }
    return S_OK;
} catch (...) {
    return inkw::barrier::caughtHresult("IsName");
}

// Up to *pcFound occurrences of a type or function name: the type info and MEMBERID_NIL for a
// type, the containing type info and the member's id for a function.
STDMETHODIMP TypeLib::FindName(LPOLESTR szNameBuf, ULONG, ITypeInfo** ppTInfo, MEMBERID* rgMemId,
                               USHORT* pcFound) try {
    if (!szNameBuf || !ppTInfo || !rgMemId || !pcFound) return E_INVALIDARG;
    const USHORT wanted = *pcFound;
    USHORT found = 0;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < image_.types.size() && found < wanted && SUCCEEDED(hr); ++i) {
        const TypeEntry& t = image_.types[i];
        auto add = [&](MEMBERID memid) {
            hr = typeInfo(i, &ppTInfo[found]);
            if (FAILED(hr)) return;
            rgMemId[found] = memid;
            ++found;
        };
        if (sameName(t.name, szNameBuf)) add(MEMBERID_NIL);
        for (size_t k = 0; k < t.funcs.size() && found < wanted && SUCCEEDED(hr); ++k) {
            if (sameName(t.funcs[k].name, szNameBuf)) add(t.funcs[k].memid);
        }
    }
    if (FAILED(hr)) {
        for (USHORT k = 0; k < found; ++k) {
            ppTInfo[k]->Release();
            ppTInfo[k] = nullptr;
        }
        found = 0;
    }
    *pcFound = found;
    return hr;
} catch (...) {
    return inkw::barrier::caughtHresult("FindName");
}

// ---- TypeInfo ---------------------------------------------------------------------------

TypeInfo::TypeInfo(TypeLib* lib, UINT index) : lib_(lib), index_(index) { lib_->AddRef(); }
TypeInfo::~TypeInfo() { lib_->Release(); }

const TypeEntry& TypeInfo::entry() const { return lib_->image().types[index_]; }

WORD TypeInfo::vtableSlots() const {
    const auto& types = lib_->image().types;
    size_t slots = 0;
    // The reader refused loops, so the walk ends.
    for (size_t at = index_;; at = types[at].impls[0].type) {
        slots += types[at].funcs.size();
        if (types[at].impls.empty()) {
            slots += (types[at].flags & TYPEFLAG_FDUAL) || types[at].kind == TKIND_DISPATCH ? 7 : 3;
            break;
        }
    }
    return static_cast<WORD>(slots);
}

STDMETHODIMP TypeInfo::GetTypeAttr(TYPEATTR** ppTypeAttr) try {
    if (!ppTypeAttr) return E_INVALIDARG;
    auto* attr = new (std::nothrow) TYPEATTR{};
    *ppTypeAttr = attr;
    if (!attr) return E_OUTOFMEMORY;
    const TypeEntry& t = entry();
    attr->guid = t.guid;
    attr->lcid = lib_->image().lcid;
    attr->memidConstructor = MEMBERID_NIL;
    attr->memidDestructor = MEMBERID_NIL;
    attr->typekind = t.kind;
    attr->cImplTypes = static_cast<WORD>(t.impls.size());
    attr->wTypeFlags = t.flags;
    attr->wMajorVerNum = t.major;
    attr->wMinorVerNum = t.minor;
    attr->tdescAlias.vt = VT_EMPTY;
    attr->cbAlignment = sizeof(void*);
    if (t.kind == TKIND_COCLASS) {
        attr->cbSizeInstance = sizeof(void*);
    } else {
        attr->cbSizeInstance = sizeof(void*);
        attr->cFuncs = static_cast<WORD>(t.funcs.size());
        attr->cbSizeVft = static_cast<WORD>(vtableSlots() * sizeof(void*));
    }
    return S_OK;
} catch (...) {
    return inkw::barrier::caughtHresult("GetTypeAttr");
}

STDMETHODIMP TypeInfo::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) try {
    if (!rgBstrNames || !pcNames) return E_INVALIDARG;
    *pcNames = 0;
    for (const FuncEntry& f : entry().funcs) {
        if (f.memid != memid) continue;
        UINT n = 0;
        auto put = [&](const std::u16string& name) {
            if (n >= cMaxNames) return true;
            rgBstrNames[n] = toBstr(name);
            if (!rgBstrNames[n]) return false;
            ++n;
            return true;
        };
        bool ok = put(f.name);
        for (size_t k = 0; ok && k < f.params.size(); ++k) ok = put(f.params[k]);
        if (!ok) {
            for (UINT k = 0; k < n; ++k) {
                SysFreeString(rgBstrNames[k]);
                rgBstrNames[k] = nullptr;
            }
            return E_OUTOFMEMORY;
        }
        *pcNames = n;
        return S_OK;
    }
    return TYPE_E_ELEMENTNOTFOUND;
} catch (...) {
    return inkw::barrier::caughtHresult("GetNames");
}

// A reference names the referenced type by its index in the library.
STDMETHODIMP TypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) try {
    if (!pRefType) return E_INVALIDARG;
    const TypeEntry& t = entry();
    if (index >= t.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
    *pRefType = t.impls[index].type;
    return S_OK;
} catch (...) {
    return inkw::barrier::caughtHresult("GetRefTypeOfImplType");
}

STDMETHODIMP TypeInfo::GetImplTypeFlags(UINT index, INT* pImplTypeFlags) try {
    if (!pImplTypeFlags) return E_INVALIDARG;
    const TypeEntry& t = entry();
    if (index >= t.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
    *pImplTypeFlags = t.impls[index].flags;
    return S_OK;
} catch (...) {
    return inkw::barrier::caughtHresult("GetImplTypeFlags");
}

STDMETHODIMP TypeInfo::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                        DWORD* pdwHelpContext, BSTR* pBstrHelpFile) try {
    const TypeEntry& t = entry();
    const std::u16string& helpFile = lib_->image().helpFile;
    if (memid == MEMBERID_NIL)
        return documentation(t.name, t.doc, t.helpContext, helpFile, pBstrName, pBstrDocString,
                             pdwHelpContext, pBstrHelpFile);
    for (const FuncEntry& f : t.funcs) {
        if (f.memid == memid)
            return documentation(f.name, u"", 0, helpFile, pBstrName, pBstrDocString, pdwHelpContext,
                                 pBstrHelpFile);
    }
    return TYPE_E_ELEMENTNOTFOUND;
} catch (...) {
    return inkw::barrier::caughtHresult("GetDocumentation");
}

STDMETHODIMP TypeInfo::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) try {
    if (!ppTInfo) return E_INVALIDARG;
    return lib_->typeInfo(hRefType, ppTInfo);
} catch (...) {
    return inkw::barrier::caughtHresult("GetRefTypeInfo");
}

STDMETHODIMP TypeInfo::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) try {
    if (!ppTLib) return E_INVALIDARG;
    *ppTLib = lib_;
    lib_->AddRef();
    if (pIndex) *pIndex = index_;
    return S_OK;
} catch (...) {
    return inkw::barrier::caughtHresult("GetContainingTypeLib");
}

}  // namespace

BSTR toBstr(const std::u16string& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

HRESULT createTypeLib(LibraryImage image, ITypeLib** out) {
    if (!out) return E_INVALIDARG;
    *out = new (std::nothrow) TypeLib(std::move(image));
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace inkw::oleaut
