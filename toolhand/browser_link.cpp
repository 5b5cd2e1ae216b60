// The module-wide browser pointer of the tool launcher.
#include "browser_link.h"

#include <mutex>

namespace toolhand {
namespace {

struct Link {
    std::mutex lock;
    IShellBrowser* browser = nullptr;
    const void* owner = nullptr;
};

Link& link() {
    static Link held;
    return held;
}

}  // namespace

void holdBrowser(IShellBrowser* browser, const void* owner) {
    if (browser) browser->AddRef();
    IShellBrowser* previous = nullptr;
    {
        Link& l = link();
        std::lock_guard<std::mutex> guard(l.lock);
        previous = l.browser;
        l.browser = browser;
        l.owner = browser ? owner : nullptr;
    }
    // Released outside the lock: the release may end the browser, which may call back.
    if (previous) previous->Release();
}

void dropBrowser(const void* owner) {
    IShellBrowser* previous = nullptr;
    {
        Link& l = link();
        std::lock_guard<std::mutex> guard(l.lock);
        if (!owner || l.owner != owner) return;
        previous = l.browser;
        l.browser = nullptr;
        l.owner = nullptr;
    }
    if (previous) previous->Release();
}

inkw::com::ComPtr<IShellBrowser> heldBrowser() {
    Link& l = link();
    std::lock_guard<std::mutex> guard(l.lock);
    return inkw::com::ComPtr<IShellBrowser>(l.browser);
}

}  // namespace toolhand
