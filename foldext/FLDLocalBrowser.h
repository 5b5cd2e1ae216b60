// FLDLocalBrowser: the browser wrapper the hosted local view gives its system view.
#pragma once
#include "browser_wrapper.h"

namespace foldext {

class FLDLocalBrowser final : public BrowserWrapper, public inkw::com::Object<FLDLocalBrowser> {
public:
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

protected:
    bool answersWithInnerView() const override { return false; }
};

}  // namespace foldext
