// The class objects the program registers while its window runs.
#pragma once
#include <objbase.h>

#include <atomic>

namespace foldview {

class ClassFactory final : public IClassFactory {
public:
    using CreateFunction = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);
    explicit ClassFactory(CreateFunction create) : create_(create) {}
    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL fLock) override;

private:
    ~ClassFactory() = default;
    CreateFunction create_;
    std::atomic<ULONG> refs_{1};
};

}  // namespace foldview
