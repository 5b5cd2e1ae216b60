// The detail dialogs of the group settings (dialogs 1100 to 1700), run on the document's working
// record when a group setting is stepped or its pane's button is pressed.
#pragma once
#include <windows.h>

class CRPDoc;

// Runs the detail dialog dialogId over the document's working record; nonzero when the user
// confirmed it and the record may have changed, 0 when nothing was applied.
int RPRunDetailDialog(CRPDoc& doc, UINT dialogId);
