/* IUnknown and IClassFactory, the two interfaces every COM object and server starts from. */
#pragma once
#pragma GCC visibility push(default)
#include "windef.h"
#include "winerror.h"
#include "guiddef.h"

#ifndef interface
#define interface struct
#endif
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
/* STDAPI functions are a module's entry points (DllGetClassObject and the rest): visible to GetProcAddress.
 */
#define STDAPI INKW_EXTERN_C __attribute__((visibility("default"))) HRESULT STDAPICALLTYPE
#define STDAPI_(type) INKW_EXTERN_C __attribute__((visibility("default"))) type STDAPICALLTYPE
#define PURE = 0
#define THIS_
#define THIS void

INKW_EXTERN_C const IID IID_IUnknown;
INKW_EXTERN_C const IID IID_IClassFactory;

interface IUnknown {
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;
};
typedef IUnknown* LPUNKNOWN;

interface IClassFactory : public IUnknown {
    STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) PURE;
    STDMETHOD(LockServer)(BOOL fLock) PURE;
};
typedef IClassFactory* LPCLASSFACTORY;
#pragma GCC visibility pop
