// The browser of the last local view that the tool launcher's view extension was created in,
// held with one reference; the remote-panel command asks it for the administrator password.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

namespace toolhand {

// Holds the browser for the view extension `owner`, releasing the one held before.
void holdBrowser(IShellBrowser* browser, const void* owner);
// Releases the held browser when `owner` is the view extension that set it last, so a view that
// ends while another one lives does not take the other's browser with it.
void dropBrowser(const void* owner);
// The held browser (a new reference), or null.
inkw::com::ComPtr<IShellBrowser> heldBrowser();

}  // namespace toolhand
