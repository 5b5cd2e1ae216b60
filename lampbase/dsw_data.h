// The per-window record of a group status window, kept in the main window's user data; every
// window, dialog and timer procedure of the window finds it there (dialogs through their parent).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "dsw_item_table.h"
#include "group_evaluation.h"
#include "hub/hub_library.h"
#include "model_tables.h"

namespace lampbase {

// What a printing-finished notice shows, copied when the window is told a document finished.
struct PrintedNotice {
    std::string document;
    std::string printer;
    std::string location;
};

// The window's settings of the per-printer key.
struct DswSettings {
    DWORD endPrintedMsg = 1;
    DWORD animation = 1;
    DWORD alwaysOnTop = 0;
    int width = 500;
    int height = 300;
    int columnWidths[4] = {145, 145, 97, 99};
};

struct DSWData {
    OSVERSIONINFOA os{};
    char userName[32] = {};
    char printerName[260] = {};
    std::string driverName;  // of the group printer; empty when unknown
    std::string helpPath;    // "DSWHLP"; empty when unknown

    hub::HubLibrary hub;
    hub::HMANAGER manager = nullptr;
    std::unique_ptr<DSWItemTable> items;

    HWND main = nullptr;
    HWND infoPane = nullptr;
    HWND memberList = nullptr;
    HIMAGELIST images = nullptr;
    HWND sentDialog = nullptr;
    HWND printedDialog = nullptr;
    HWND configurationDialog = nullptr;
    HWND authorityDialog = nullptr;
    HWND versionDialog = nullptr;
    std::vector<HWND> notices;  // open printing-finished notices, in the order they opened

    POINT position{};
    POINT previousPosition{};
    DswSettings settings;
    DWORD popUpCondition = 1;    // P
    DWORD popUpConditionEx = 8;  // X

    bool openedByUser = false;
    bool popUpMinimized = false;

    DWORD ownStatus = 0;
    WORD ownClass = hub::kAlarmError;
    WORD ownLongText = 0;
    DWORD documentStatus = 0;
    WORD documentClass = hub::kAlarmNormal;
    DWORD shownStatus = 0;
    WORD shownClass = hub::kAlarmError;
    hub::CurrentStatusRecord combinedStatus;
    int animationPhase = 0;
    bool animating = false;

    DWORD ownG = 0, ownS = 0, ng = 0, ns = 0;
    DWORD previousOwnG = 0, previousOwnS = 0, previousNg = 0, previousNs = 0;
    bool ownDocuments = false, anyDocuments = false;
    bool previousOwnDocuments = false, previousAnyDocuments = false;

    std::vector<MemberRecord> members;
    std::unique_ptr<ModelTables> modelTables;
};

// The record of a main window, or nullptr.
DSWData* dswDataOf(HWND main);
// The record of a dialog's main window.
DSWData* dswDataOfDialog(HWND dialog);

// Platform 1, or 2 with a major version above 3: the newer look.
bool newerLook(const DSWData& data);

HINSTANCE dswInstance();

}  // namespace lampbase
