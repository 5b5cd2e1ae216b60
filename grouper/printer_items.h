// The items of the system printer folder, as the folder view hands them to the element: bound
// through the desktop, and named so that the survey can find their records.
#pragma once
#include <inkw/comserver.h>
#include <shlobj.h>

#include <string>

#include "survey.h"

namespace grouper {

// The system printer folder (CSIDL_PRINTERS), reached through the desktop folder.
HRESULT bindPrintersFolder(inkw::com::ComPtr<IShellFolder>& out);

// The survey record of a printer folder item: its parsing name looked up without regard to case;
// nullptr when the folder cannot name it or no record has that name.
const PrinterRecord* recordOfItem(IShellFolder* printers, PCUITEMID_CHILD item, const Survey& survey);

}  // namespace grouper
