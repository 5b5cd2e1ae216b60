// The remote panel's walk in the demonstration: read, one pane of each kind, three edits, write.
#pragma once
#include <string>

// Runs the remote panel of a simulated printer in this process, printing what it shows and
// writing snapshots into folder; the exit status of the walk (0 when every step ran).
int runRemotePanel(const std::string& folder, const std::string& printer);
