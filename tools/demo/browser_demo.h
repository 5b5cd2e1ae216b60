// The printer browser's part of inkw-demo: the window of either mode, its tree and each view.
#pragma once
#include <string>

namespace inkw_demo {

// Opens the browser in administrator or list mode in this process, prints the tree and the items
// of the views it opens, writes a snapshot per view into folder; 0 on success, else 1.
int runBrowser(const std::string& folder, bool administrator);

}  // namespace inkw_demo
