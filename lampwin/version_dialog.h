// The version dialog (650): the library's version from its version resource.
#pragma once
#include <string>

#include "psw_data.h"

namespace lampwin {

// Command 142: the modal dialog.
void openVersionDialog(PSWData& data);
// "Version %d.%02d.%03d" from the library file's version; empty when it has none.
std::string versionLine();

}  // namespace lampwin
