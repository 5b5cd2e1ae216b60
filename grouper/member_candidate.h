// One printer that may become a member of the group, as the wizard lists it.
#pragma once
#include <windows.h>

#include <string>

namespace grouper {

struct MemberCandidate {
    std::string name;
    DWORD flags = 0;
    std::string driver;
    LONG category = 0;
    std::string priorityText;  // decimal, up to 31 characters
    std::string location;
    int memberOrder = 0;  // one-based place in the stored configuration; 0 when not listed there
    bool excluded = false;
};

}  // namespace grouper
