// FLDNetworkBrowser: the browser wrapper the hosted network view gives its system view.
#pragma once
#include "browser_wrapper.h"

namespace foldext {

class FLDNetworkBrowser final : public BrowserWrapper, public inkw::com::Object<FLDNetworkBrowser> {
public:
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

protected:
    bool answersWithInnerView() const override { return true; }
};

}  // namespace foldext
