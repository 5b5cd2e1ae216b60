// The local view's browser wrapper: the shared wrapper under the class's own identity.
#include "FLDLocalBrowser.h"

#include "guids.h"

namespace foldext {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

const InterfaceEntry* FLDLocalBrowser::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDLocalBrowser, IShellBrowser>(IID_IShellBrowser),
        interfaceEntry<FLDLocalBrowser, IShellBrowser>(IID_IOleWindow),
        interfaceEntry<FLDLocalBrowser, IShellBrowser>(IID_IFLDLocalBrowser),
        {nullptr, nullptr},
    };
    return table;
}

}  // namespace foldext
