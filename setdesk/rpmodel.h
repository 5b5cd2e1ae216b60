// What the settings of the tree stand on: the document's records and its copies of the
// printer's items. The document of the program derives from it and fills it from the hub.
#pragma once
#include <string>

#include <windows.h>

#include "rpaccess.h"
#include "rpitemdata.h"
#include "rpsettings.h"

class CRPModel {
public:
    virtual ~CRPModel() = default;

    CRPSettings& Settings() { return m_settings; }
    const CRPSettings& Settings() const { return m_settings; }
    CRPVariables* Working() { return m_settings.Working(); }
    RPPrinterInfo& Printer() { return m_printer; }
    const RPPrinterInfo& Printer() const { return m_printer; }

    // A record read from the printer, validated against this printer's options (the duplex
    // fields count only where the duplex page exists).
    bool AcceptRead(std::span<const BYTE> bytes) {
        return m_settings.AcceptRead(bytes, RPHasDuplexPage(m_printer.options));
    }
    // The factory defaults for this printer's emulations and options into the working record.
    void LoadDefaults() { m_settings.LoadDefaults(m_printer.emulations, m_printer.options); }
    // The access state from the copies of the printer's items; the state text follows it,
    // except for the negative states, which leave the text as it was.
    RPAccessState UpdateState(RPTransfer transfer) {
        RPAccessState state = RPComputeAccessState(m_printer, transfer);
        RPSetStateText(state, transfer, stateText);
        return state;
    }

    // Reads again what the state text stands on and takes the state text; the document reads the
    // printer, a model without a printer keeps the text it has.
    virtual void RefreshState() {}

    // The bound printer's name and the current state text (shown by the root item).
    std::string printerName;
    std::string stateText;

    // The total page count for the page count item, or -1 while it cannot be read. The
    // document reads it from the printer; here it is the count last stored.
    virtual LONG GetPageCount() { return m_pageCount; }
    void SetPageCount(LONG count) { m_pageCount = count; }

    // Runs the detail dialog of a group setting on the working record; nonzero when the user
    // confirmed it. Without a view there is no dialog to run, so nothing is applied.
    virtual int RunDetailDialog(UINT dialogId) {
        (void)dialogId;
        return 0;
    }

private:
    CRPSettings m_settings;
    RPPrinterInfo m_printer;
    LONG m_pageCount = -1;
};
