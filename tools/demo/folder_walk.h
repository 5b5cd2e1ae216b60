// The local printer view of the printer browser, a printer's context menu and the group printer
// wizard, on the demonstration machine (run by inkw-demo --browser local).
#pragma once
#include <string>

namespace inkw_demo {

// Each step printed with a snapshot in the folder; 0 when every step ran, else 1.
int runFolderWalk(const std::string& folder);

}  // namespace inkw_demo
