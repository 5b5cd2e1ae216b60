// IUnknown for the platform's own COM objects: a reference count that deletes the object with its
// last reference, and QueryInterface from the object's interface table (inkw/com_table.h).
#pragma once
#include <windows.h>
#include <objbase.h>

#include <inkw/com_table.h>

#include <atomic>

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

}  // namespace inkw::com

// AddRef and Release of a class derived from RefCounted.
#define INKW_REFCOUNTED_IUNKNOWN                                               \
    STDMETHODIMP_(ULONG) AddRef() noexcept override { return this->addRef(); } \
    STDMETHODIMP_(ULONG) Release() noexcept override { return this->release(); }

// IUnknown of a class derived from RefCounted, from the table of the interfaces it implements:
//   INKW_COM_INTERFACES(INKW_COM_ENTRY(Folder, IShellFolder), INKW_COM_ENTRY(Folder, IPersistFolder))
// The first row answers IID_IUnknown.
#define INKW_COM_ENTRY(Class, Interface) inkw::com::interfaceEntry<Class, Interface>(IID_##Interface)
#define INKW_COM_INTERFACES(...)                                                            \
    static const inkw::com::InterfaceEntry* interfaces() {                                  \
        static const inkw::com::InterfaceEntry table[] = {__VA_ARGS__, {nullptr, nullptr}}; \
        return table;                                                                       \
    }                                                                                       \
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) noexcept override {                \
        return inkw::com::queryFromTable(this, interfaces(), riid, ppv);                    \
    }                                                                                       \
    INKW_REFCOUNTED_IUNKNOWN
