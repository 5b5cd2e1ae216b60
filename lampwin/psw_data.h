// The record of one status window, kept in the main window's user data from its creation to its
// destruction; every procedure of the window, its panes and its dialogs finds it there.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "hub/hub_library.h"
#include "animations.h"
#include "hub/item_table.h"
#include "reprint_rules.h"
#include "status_change.h"
#include "status_evaluation.h"

namespace lampwin {

inline constexpr std::size_t kPrinterNameSize = 260;
inline constexpr std::size_t kUserNameSize = 32;
inline constexpr std::size_t kDriverNameSize = 64;

struct PSWData {
    // The running system; the newer look follows from it.
    OSVERSIONINFOA os{};

    HACCEL accelerators = nullptr;
    HWND main = nullptr;
    HWND toolbar = nullptr;
    HWND infoPane = nullptr;
    HWND visualPane = nullptr;
    HWND messageFrame = nullptr;
    HWND messageFrameHelp = nullptr;
    HWND jobArea = nullptr;
    HWND statusBar = nullptr;
    HWND helpOverToolbar = nullptr;
    HWND helpOverJobArea = nullptr;
    HWND helpOverStatusBar = nullptr;

    POINT position{};
    POINT previousPosition{};

    std::string mainClass;
    std::string infoClass;
    std::string bitmapClass;
    std::string messageFrameClass;
    HBRUSH visualPaneBrush = nullptr;

    // The communication library, its connection, and where the one asynchronous request, the
    // warm-up, keeps its handle ("lphSetReq": allocated for each request, freed with its answer);
    // the item table holds the group slots and each row's own registration.
    hub::HubLibrary hub;
    hub::HMANAGER manager = nullptr;
    std::unique_ptr<hub::HREQUEST> setRequest;

    char printerName[kPrinterNameSize] = {};
    char userName[kUserNameSize] = {};
    char driverName[kDriverNameSize] = {};
    std::string soundFolder;
    std::string helpPath;

    bool openedByUser = false;
    int closedByUserMark = 0;
    bool popUpMinimized = false;
    bool alwaysOnTop = false;
    // The panes the user shows: 1 toolbar, 2 visual pane, 4 job area, 8 status bar.
    DWORD displayBits = 0;

    StatusState status;
    StatusChangeMemory changeMemory;
    bool deletedFlag = false;
    // The animations of the icon, cable, paper and power-save pictures, by their timers.
    int iconPhase = 0;
    bool iconAnimating = false;
    CableAnimation cable;
    PaperAnimation paper;
    SleepAnimation sleep;
    DWORD lastPrintedPages = 0;  // of the printing document as last read
    // The printer sleeps in power save (and may be woken).
    bool powerSave = false;
    // What the visual pane draws of the printer, from its configuration.
    PictureSelection pictures;

    // The window's own copy of the item table; it owns every record read.
    std::unique_ptr<hub::ItemTable> items;

    HWND printingListDialog = nullptr;
    HWND sendingListDialog = nullptr;
    HWND reprintDialog = nullptr;
    HWND reprintProgressWindow = nullptr;
    HWND configurationDialog = nullptr;
    HWND notificationDialog = nullptr;
    HWND versionDialog = nullptr;
    HWND authorityDialog = nullptr;
    HWND reprintErrorDialog = nullptr;
    HWND warmupErrorDialog = nullptr;

    // The two queues: document counts, the user's own documents among them, and whether the
    // last change of either altered its count.
    DWORD printerQueueCount = 0;
    DWORD spoolerQueueCount = 0;
    DWORD printerQueueOwn = 0;
    DWORD spoolerQueueOwn = 0;
    bool queueNotEmpty = false;
    bool ownDocuments = false;
    bool queueCountChanged = false;
    // The same before the last change of the queue that changed them.
    DWORD printerQueueCountBefore = 0;
    DWORD spoolerQueueCountBefore = 0;
    DWORD printerQueueOwnBefore = 0;
    DWORD spoolerQueueOwnBefore = 0;
    bool queueNotEmptyBefore = false;
    bool ownDocumentsBefore = false;

    // The document lists: one row per queue entry while a list is open.
    struct DocumentRow {
        std::string name;
        std::string owner;
        DWORD jobId = 0;
        char state[32] = {};
    };
    std::vector<DocumentRow> printingRows;
    std::vector<DocumentRow> sendingRows;

    // The user's pop-up words as last read, and whether the printing under way has been
    // announced with the start sound.
    DWORD popUpCondition = 1;
    DWORD popUpConditionEx = 8;
    bool printStartFlag = false;
    // The "CurrentStatus" record before the last change.
    hub::CurrentStatusRecord previousStatusRecord;

    // The reprint dialog's selected spool file, the sort direction of each column (ascending
    // while false), its rows, and the request last sent, kept until the progress window ends.
    std::optional<DWORD> selectedSpoolFile;
    bool sortDescending[4] = {};
    std::vector<SpoolRow> spoolRows;
    std::optional<hub::PssRequestRecord> reprintRequest;

    // The 14-pixel font of the job area and the status bar.
    HFONT statusBarFont = nullptr;

    // ---- Main window frame: layout, settings, position (main_window.cpp, layout.cpp,
    // window_settings.cpp). Add fields of the frame here.
    bool animation = true;     // "Animation"
    DWORD soundCondition = 1;  // "SoundCondition"
    // "WindowPosX" and "WindowPosY" as read at the start, before their range is judged.
    struct StoredPosition {
        bool keyOpened = false;
        bool hasX = false;
        bool hasY = false;
        POINT corner{};
    } storedPosition;
    bool layingOut = false;  // the main window's own resize comes back as WM_SIZE
    SIZE frameSize{};        // the outer size the shown panes ask of the main window

    // ---- Toolbar, menu, status bar and the item messages (commands.cpp, status_bar.cpp,
    // item_messages.cpp). Add fields of the commands here.
    // One record per toolbar image: its command, the state set on it, its help context.
    struct ToolbarImage {
        UINT command = 0;
        int state = 0;  // a CommandState
        DWORD helpContext = 0;
    };
    ToolbarImage toolbarImages[8] = {};
    bool menuSelecting = false;  // the status bar shows one part with a menu item's help
    std::string modelText;       // status bar part 0 after its label
    std::string portText;        // status bar part 1 after its label
    bool networkFlag = false;    // the printer is reached over the network

    // ---- Information pane, visual pane, message frame, job area (info_pane.cpp,
    // visual_pane.cpp, message_frame.cpp, job_area.cpp). Add fields of the panes here.
    HICON statusIcon = nullptr;  // the information pane's icon, also the window's large icon
    UINT statusIconNumber = 0;
    int messageFrameKind = 0;

    // ---- Context help mode and help calls (help_mode.cpp, help_calls.cpp). Add fields of help
    // mode here.
    bool helpMode = false;

    // Set once the window exists: from then on its destruction frees the record.
    bool ownedByWindow = false;
};

// The record of a status window, or NULL for any other window.
PSWData* pswDataOf(HWND window);
// The record of the status window a pane, dialog or overlay belongs to: the first window up the
// chain of parents and owners that carries one; NULL when none does.
PSWData* pswDataOfPane(HWND window);

// The newer look: the Windows 95 family, or NT above version 3.
bool newerLook(const PSWData& data);

// The library's own module: its resources, its class icon and its folder.
HINSTANCE pswInstance();

}  // namespace lampwin
