// The whole tour of the demonstration machine: every walk of inkw-demo in turn, each in a process
// of its own, their steps printed as they run, and a static page that shows every snapshot in
// order beside the step's texts.
#pragma once
#include <string>

namespace inkw_demo {

// The walks run from this program (its path); the page is FOLDER/index.html. 0 when every walk
// ran to its end, else 1.
int runTour(const std::string& program, const std::string& folder);

}  // namespace inkw_demo
