// Whether the panel settings can be read or written now (the access state), the state text that
// tells the user, and its one-line form for the status bar.
#pragma once
#include <string>
#include <string_view>

#include <windows.h>

#include "rpitemdata.h"

enum RPAccessState : int {
    RPS_BADPORT = -3,   // an unsupported special port
    RPS_NOLINK = -2,    // no communication with the printer
    RPS_NOTMODEL = -1,  // the printer at the other end is another model
    RPS_BUSY = 0,       // busy or in error: neither read nor write
    RPS_READWRITE = 1,
    RPS_READONLY = 2,
    RPS_WRITEONLY = 3,
    RPS_TRANSFER = 4,  // a read or write of ours is outstanding
};

// What of our own transfers is outstanding.
enum class RPTransfer { None, Reading, Writing };

// A special port is refused unless the printer is reached over the network or the port is a USB
// port named "LPTUSB" and one digit.
bool RPIsUnsupportedPort(const RPPrinterInfo& printer);

// The access state from the document's copies of the printer's items.
RPAccessState RPComputeAccessState(const RPPrinterInfo& printer, RPTransfer transfer);

// The panel-settings rights of "UserAuthority": read (bit 3) or write (bit 4).
bool RPHasPanelRights(DWORD authority);

// String number of the state text for a state; 0 for the negative states, which leave the text
// as it was.
UINT RPStateTextId(RPAccessState state, RPTransfer transfer);

// Sets text to the state text of a state from the string table; the negative states leave it
// as it was. True when the text was set.
bool RPSetStateText(RPAccessState state, RPTransfer transfer, std::string& text);

// The status-bar form of a (CP932) text: up to its first line break, and cut right after the
// first "。" when one comes before that.
std::string RPStatusBarForm(std::string_view text);
