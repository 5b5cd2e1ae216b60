// The configuration dialog (560): the printer's paper sources, options and memory, following
// their items while it is open.
#pragma once
#include "psw_data.h"

namespace lampwin {

// Command 115: the modal dialog. "PrinterMemory" is followed while it is open.
void openConfigurationDialog(PSWData& data);
// A configuration item changed ("PrinterBinConfig", "PrinterOptConfig", "PrinterMemory"): the
// open dialog shows it. The item message is passed on as it came.
void refreshConfigurationDialog(PSWData& data, UINT itemMessage);

}  // namespace lampwin
