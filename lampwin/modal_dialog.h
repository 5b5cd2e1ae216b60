// What the status window's small modal dialogs share: the record they work on, the window they
// keep while open, closing on OK or Cancel, and help on F1 and right clicks.
#pragma once
#include "psw_data.h"

namespace lampwin {

// How a dialog answers what it leaves to answerDialogMessage.
struct DialogRules {
    HWND PSWData::*open;             // where the record keeps the open dialog
    const DWORD* helpIds = nullptr;  // control and help numbers for F1 and right clicks
    bool quietF1 = false;            // without helpIds: F1 does nothing (else it goes on up)
};

// The record a dialog of the status window works on: handed over with WM_INITDIALOG, later found
// through its owner.
PSWData* dialogData(HWND dialog, UINT message, LPARAM lParam);

// OK and Cancel end the dialog with their number; F1 and right clicks ask for help by the rules;
// WM_DESTROY forgets the dialog. FALSE for anything else.
INT_PTR answerDialogMessage(HWND dialog, PSWData& data, UINT message, WPARAM wParam, LPARAM lParam,
                            const DialogRules& rules);

// The title of the printer's window and the exclamation mark in the icon control, then the
// dialog in front: a notice about the printer.
void showAsNotice(HWND dialog, const PSWData& data, int iconId);

// Runs the dialog modally with the record as its parameter. True when the status window and its
// record outlived it (the open dialog is forgotten then); false when the window went meanwhile,
// and with it the record, which must not be touched any more.
bool runModalDialog(PSWData& data, int templateId, DLGPROC procedure, HWND PSWData::*open);

}  // namespace lampwin
