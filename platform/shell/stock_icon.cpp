// StockIcon: the system's stock pictures for the shell's items, as IExtractIconA.
#include "stock_icon.h"
#include <base/barrier.h>

#include <new>
#include <string>

#include "shell_objects.h"

namespace inkw::shell {
namespace {

// The system's stock pictures for the shell's items; the location names the picture.
class StockIcon final : public IExtractIconA, public RefCounted<StockIcon> {
public:
    explicit StockIcon(const char* location) : location_(location) {}
    INKW_COM_INTERFACES(INKW_COM_ENTRY(StockIcon, IExtractIconA))

    // IExtractIconA
    STDMETHODIMP GetIconLocation(UINT, LPSTR pszIconFile, UINT cchMax, int* piIndex, UINT* pwFlags) override {
        return inkw::barrier::hresult("GetIconLocation", [&]() -> HRESULT {
            if (!pszIconFile || cchMax == 0 || !piIndex || !pwFlags) return E_INVALIDARG;
            if (location_.size() + 1 > cchMax) return E_FAIL;
            lstrcpynA(pszIconFile, location_.c_str(), static_cast<int>(cchMax));
            *piIndex = 0;
            *pwFlags = GIL_NOTFILENAME | GIL_PERCLASS;
            return S_OK;
        });
    }
    STDMETHODIMP Extract(LPCSTR, UINT, HICON* phiconLarge, HICON* phiconSmall, UINT) override {
        return inkw::barrier::hresult("Extract", [&]() -> HRESULT {
            // The stand-in has no printer pictures of its own: every item shows the system's
            // application picture.
            HICON stock = LoadIconA(nullptr, IDI_APPLICATION);
            if (!stock) return E_FAIL;
            if (phiconLarge) *phiconLarge = CopyIcon(stock);
            if (phiconSmall) *phiconSmall = CopyIcon(stock);
            return S_OK;
        });
    }

private:
    std::string location_;
};

}  // namespace

HRESULT createStockIcon(const char* location, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return handOut(new (std::nothrow) StockIcon(location), riid, ppv);
}

}  // namespace inkw::shell
