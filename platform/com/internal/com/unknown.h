// IUnknown for the platform's own COM objects: a reference count that deletes the object with its
// last reference, and a QueryInterface over the few interfaces an object answers.
#pragma once
#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <initializer_list>

namespace inkw::com {

template <typename Derived>
class RefCounted {
public:
    virtual ~RefCounted() = default;
    ULONG addRef() { return ++refs_; }
    ULONG release() {
        ULONG left = --refs_;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

private:
    std::atomic<ULONG> refs_{1};
};

// Hands out `self` for IUnknown and each of `ids`, with a reference; E_NOINTERFACE otherwise.
template <typename Interface>
HRESULT queryInterfaces(Interface* self, REFIID riid, void** ppv, std::initializer_list<const IID*> ids) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    bool known = IsEqualGUID(riid, IID_IUnknown);
    for (const IID* id : ids) known = known || IsEqualGUID(riid, *id);
    if (!known) return E_NOINTERFACE;
    *ppv = self;
    self->AddRef();
    return S_OK;
}

}  // namespace inkw::com

// AddRef and Release of a class derived from RefCounted.
#define INKW_REFCOUNTED_IUNKNOWN                                                              \
    STDMETHODIMP_(ULONG) AddRef() override { return this->addRef(); }                        \
    STDMETHODIMP_(ULONG) Release() override { return this->release(); }
