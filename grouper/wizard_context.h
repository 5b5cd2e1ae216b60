// What one start of the group printer wizard works on: owned by its thread and its pages.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "groupconfig.h"
#include "member_candidate.h"
#include "survey.h"

namespace grouper {

enum WizardMode { WIZ_CREATE = 1, WIZ_EDIT = 2 };

// A sortable list column: 0 unsorted, 1 ascending, -1 descending.
enum SortColumn {
    SORT_MEMBERS_NAME,
    SORT_MEMBERS_LOCATION,
    SORT_AVAILABLE_NAME,
    SORT_AVAILABLE_LOCATION,
    SORT_PRIORITY_PRIORITY,
    SORT_COLUMNS
};

struct WizardContext {
    WizardMode mode = WIZ_CREATE;
    std::string groupName;
    std::string driver;
    LONG category = 0;
    std::vector<MemberCandidate> candidates;
    SystemKind system = SystemKind::Other;
    HWND owner = nullptr;
    HINSTANCE module = nullptr;
    HWND sheet = nullptr;
    HWND pages[3] = {};
    bool storedRead = false;
    GroupConfiguration stored;
    DWORD documentLimit = kDefaultSpoolerLogMax;
    bool helpRead = false;
    std::string helpFile;
    int sort[SORT_COLUMNS] = {};
    bool membersFilled = false;  // edit mode fills the lists once
    bool updatingEdit = false;   // an edit is being rewritten by the page itself
};

}  // namespace grouper
