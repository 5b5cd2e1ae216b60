// The one way COM classes here answer QueryInterface and hold interfaces, in the platform's own
// objects and in the suite's servers alike: a declarative table of the interfaces a class
// implements, and a smart interface pointer. Header only, so that every module has its own copy.
#pragma once
#include <objbase.h>

#include <cstddef>
#include <utility>

namespace inkw::com {

// ---- Smart interface pointer -------------------------------------------------------------
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit ComPtr(T* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    ComPtr(const ComPtr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~ComPtr() { reset(); }
    ComPtr& operator=(const ComPtr& o) {
        if (this != &o) {
            if (o.p_) o.p_->AddRef();
            reset();
            p_ = o.p_;
        }
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    // Adopts a reference the caller already owns.
    static ComPtr adopt(T* p) {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out-parameters: releases what is held and hands out the slot.
    T** put() {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(p_, nullptr); }
    template <typename U>
    HRESULT as(REFIID iid, ComPtr<U>& out) const {
        if (!p_) return E_POINTER;
        return p_->QueryInterface(iid, out.putVoid());
    }

private:
    T* p_ = nullptr;
};

// ---- Interface tables --------------------------------------------------------------------
// One row of an object's interface table: the interface and how to reach it from the object.
struct InterfaceEntry {
    const IID* iid;
    void* (*cast)(void* object);
};
template <typename Class, typename Interface>
constexpr InterfaceEntry interfaceEntry(const IID& iid) {
    return {&iid, [](void* o) -> void* { return static_cast<Interface*>(static_cast<Class*>(o)); }};
}

// Answers QueryInterface from a table ending with {nullptr, nullptr}; IID_IUnknown gives the first
// row's interface. Clears *ppv first; takes a reference on success.
inline HRESULT queryFromTable(void* object, const InterfaceEntry* table, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!table || !table[0].iid) return E_NOINTERFACE;
    const InterfaceEntry* hit = nullptr;
    if (IsEqualGUID(riid, IID_IUnknown)) {
        hit = &table[0];
    } else {
        for (const InterfaceEntry* e = table; e->iid; ++e)
            if (IsEqualGUID(*e->iid, riid)) {
                hit = e;
                break;
            }
    }
    if (!hit) return E_NOINTERFACE;
    auto* unknown = static_cast<IUnknown*>(hit->cast(object));
    unknown->AddRef();
    *ppv = unknown;
    return S_OK;
}

}  // namespace inkw::com
