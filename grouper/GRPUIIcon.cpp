// The element's icon class: neither method is offered.
#include "GRPUIIcon.h"

namespace grouper {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

// Answers to IExtractIconA but refuses both of its methods with E_NOTIMPL, so a caller gets
// neither an icon location nor a picture from this object.
const InterfaceEntry* GRPUIIcon::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<GRPUIIcon, IExtractIconA>(IID_IExtractIconA),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP GRPUIIcon::GetIconLocation(UINT, LPSTR, UINT, int*, UINT*) { return E_NOTIMPL; }
STDMETHODIMP GRPUIIcon::Extract(LPCSTR, UINT, HICON*, HICON*, UINT) { return E_NOTIMPL; }

}  // namespace grouper
