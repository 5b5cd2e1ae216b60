// The network view's browser wrapper: the shared wrapper under the class's own identity.
#include "FLDNetworkBrowser.h"

#include "guids.h"

namespace foldext {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

const InterfaceEntry* FLDNetworkBrowser::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDNetworkBrowser, IShellBrowser>(IID_IShellBrowser),
        interfaceEntry<FLDNetworkBrowser, IShellBrowser>(IID_IOleWindow),
        interfaceEntry<FLDNetworkBrowser, IShellBrowser>(IID_IFLDNetworkBrowser),
        {nullptr, nullptr},
    };
    return table;
}

}  // namespace foldext
