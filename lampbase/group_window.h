// The pieces of the group status window and how they call each other: the entry points' work,
// the main window and its panes, the member list, the judgements applied to the window, the
// settings, the dialogs and help.
#pragma once
#include <string>

#include <windows.h>
#include <commctrl.h>

#include "config_texts.h"
#include "dsw_data.h"

namespace lampbase {

// Timer of the status icon's animation, and its period.
inline constexpr UINT_PTR kIconTimer = 301;
inline constexpr UINT kIconTimerMs = 200;

// Entry points.
int initializeStatusWindow(LPSTR printerName, HWND parent, HWND* main);
int displayStatusWindow(HWND main, int reason);
int closeStatusWindow(HWND main, int value);
int destroyStatusWindow(HWND main);
int displayPrintedDialog(HWND main, const void* record);

// Main window (main_window.cpp).
bool registerWindowClasses();
HWND createMainWindow(DSWData& data);
LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void layoutPanes(DSWData& data);
void retitle(DSWData& data);
// Starts timer 301 for an own status other than normal while "Animation" is on; stops it with
// phase 0 otherwise.
void followAnimation(DSWData& data);
void stopAnimation(DSWData& data);
void drawStatusIcon(DSWData& data);
HICON statusIcon(const DSWData& data);
void repaintInfoPane(DSWData& data);
// Tears the window's record down (WM_DESTROY).
void teardown(DSWData* data);

// Member list (member_list.cpp).
HWND createMemberList(DSWData& data);
void fillMemberList(DSWData& data);
void refreshMemberImages(DSWData& data);
LRESULT onMemberListNotify(DSWData& data, NMHDR* header);

// Judgements applied to the window (window_status.cpp).
void evaluateOwnStatus(DSWData& data);
void evaluateDocumentStatus(DSWData& data);
void applyPopUpRule(DSWData& data);
void rebuildMembers(DSWData& data);
void countQueues(DSWData& data, bool spooler, bool group);
LRESULT onItemMessage(DSWData& data, UINT number, WPARAM wParam, LPARAM lParam);
void authorityRefusal(DSWData& data, WPARAM reason);
// Reads "PrinterName": the name replaces the window's printer name, and the title follows.
void readPrinterName(DSWData& data);
bool authorityAllows(DSWData& data);
std::string locationOf(const DSWData& data, const std::string& printer);

// Settings (settings.cpp).
std::string settingsKey(const DSWData& data);
void readSettings(DSWData& data);
void saveSettings(DSWData& data);
void readPopUpWords(DSWData& data);
void readHelpPath(DSWData& data);

// Dialogs (document_dialogs.cpp, config_dialog.cpp, notice_dialogs.cpp).
void showSentDocuments(DSWData& data);
void showPrintedDocuments(DSWData& data);
void showConfiguration(DSWData& data);
void showVersion(DSWData& data);
void showAuthority(DSWData& data);
void showPrintedNotice(DSWData& data, PrintedNotice* notice);
void rebuildSentList(DSWData& data);
void rebuildPrintedList(DSWData& data);
void configurationItemChanged(DSWData& data, DswItem item);
void endDialog(HWND& dialog);
// Runs a modal dialog over the main window with the record as its parameter; the record
// afterwards, or nullptr when the window was torn down while the dialog was open.
DSWData* runModal(DSWData& data, UINT templateId, DLGPROC procedure);

// Help (help.cpp).
void callHelp(DSWData& data, HWND window, UINT command, ULONG_PTR argument);
void dialogHelp(DSWData& data, HWND dialog, UINT message, LPARAM lParam, const DWORD* contexts);

}  // namespace lampbase
