// GetIcon: the icon composer for every deliverable. The provider is made on the first call and
// kept for the life of the module.
#include "IconProvider.h"
#include "guids.h"
#include "foldextapi.h"

#include <mutex>

namespace foldext {
namespace {

std::mutex g_providerLock;
IconProvider* g_provider = nullptr;

// Releases the provider when the module's static objects go.
struct ProviderRelease {
    ~ProviderRelease() {
        if (g_provider) g_provider->Release();
        g_provider = nullptr;
    }
} g_providerRelease;

IIconProvider* provider() {
    // Two threads asking for their first icon at once must not build two providers: the first
    // builds it under the lock, the other waits and uses it. A failed build is tried again.
    std::lock_guard<std::mutex> guard(g_providerLock);
    if (g_provider) return g_provider;
    auto* made = new (std::nothrow) IconProvider;
    if (!made) return nullptr;
    if (FAILED(made->build())) {
        made->Release();
        return nullptr;
    }
    g_provider = made;
    return g_provider;
}

}  // namespace
}  // namespace foldext

BOOL WINAPI GetIcon(const char* kind, const char* state, HICON* large, HICON* small) {
    try {
        foldext::IIconProvider* p = foldext::provider();
        if (!p) return FALSE;
        return SUCCEEDED(p->ComposeIcon(kind, state, large, small));
    } catch (...) {
        return FALSE;
    }
}
