// A class object of the program's local server.
#include "ClassFactory.h"

#include "server_count.h"

namespace foldview {

STDMETHODIMP ClassFactory::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IClassFactory)) return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ClassFactory::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) ClassFactory::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    return create_(pUnkOuter, riid, ppv);
}

// A lock counts like a live object: the last unlock may end the program.
STDMETHODIMP ClassFactory::LockServer(BOOL fLock) {
    if (fLock)
        serverAddRef();
    else
        serverRelease();
    return S_OK;
}

}  // namespace foldview
