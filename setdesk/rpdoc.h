// The remote panel's document: the bound printer, its connection to the communication library,
// the machine's printer list and the copies of the printer's items.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <afxwin.h>
#include <winspool.h>

#include "rphub.h"
#include "rpmodel.h"

// The driver of the model and the print processor of group printers.
inline constexpr const char* kRPModelDriver = "ZOK Quillmark 450";
inline constexpr const char* kRPGroupProcessor = "ZOKPDD";

class CRPDoc : public CDocument, public CRPModel {
    DECLARE_DYNCREATE(CRPDoc)

public:
    CRPDoc();
    ~CRPDoc() override;

    // New: unbound. Open: the model printer of that name (case-insensitive) is bound; FALSE when
    // there is none.
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;

    // Binds the document to a printer: an empty name leaves it unbound.
    void OpenPrinter(const std::string& name);
    // Refreshes the printer list and the count of model printers in it.
    void EnumPrinters();
    // The bound printer is a group printer: by its print processor or the printer's own word.
    bool IsGroupPrinter() const;
    // The panel-settings rights: read or write. True without a connection.
    bool CheckAuthority();
    // Reads the status items the access state stands on, takes the state text of the access state
    // and shows its one-line form in the status bar.
    void RefreshState() override;
    // The access state from the copies last read, with our own transfers.
    RPAccessState AccessState() const;
    RPTransfer Transfer() const;

    // How a read started: nothing started, the defaults loaded (a printer that can only be
    // written); any other answer is the hub's to the request, 0 when accepted.
    static constexpr LONG kReadNotStarted = 1;
    static constexpr LONG kReadDefaultsLoaded = 2;
    // Starts the asynchronous read of the panel settings; its end comes to view as WM_USER+1.
    LONG StartRead(HWND view);
    // The end of a read: the working record, or NULL when there is none to show.
    CRPVariables* FinishRead();
    // Starts the asynchronous write of the working record; its end comes to view as WM_USER+2.
    // Nothing happens while a read or a write is outstanding.
    void StartWrite(HWND view);
    // The end of a write: the printer's result, 0 on success. Every view is told (hint 0 on
    // success, -1 on failure).
    LONG FinishWrite();
    bool IsReading() const { return m_bReading; }
    bool IsWriting() const { return m_writeRequest != 0; }
    // Asks for the total page count; its end comes to view as WM_USER+10.
    LONG RequestPageCount(HWND view);
    // "PageCount" read now, or -1.
    LONG GetPageCount() override;
    // The detail dialog of a group setting (rpdetail.h).
    int RunDetailDialog(UINT dialogId) override;

    // The modified flag is the settings' modified test.
    BOOL IsModified() override { return Settings().IsModified(); }
    void SetModifiedFlag(BOOL bModified = TRUE) override { Settings().SetModified(bModified != FALSE); }
    // Asked when the frame closes: unsaved settings are saved, discarded or keep the panel open.
    BOOL SaveModified() override;

    // The user chose to save before ending: the frame closes when the write has finished.
    bool m_bSaveOnExit = false;
    // Registers the view for the five items the view follows; 0 on success.
    LONG RegisterNotification(HWND view);
    void KillNotification();

    bool IsBound() const { return !printerName.empty(); }
    CRPHub& Hub() { return m_hub; }
    DWORD PrinterCount() const { return m_printerCount; }
    DWORD ModelCount() const { return m_modelCount; }
    const PRINTER_INFO_2A* PrinterAt(DWORD index) const;
    // The first model printer of the list, or NULL.
    const PRINTER_INFO_2A* FirstModelPrinter() const;

    static bool IsModelPrinter(const PRINTER_INFO_2A& info);

private:
    void ReadVariableItems();
    // The items the access state stands on for a read: status, extended status, rights, port.
    void ReadTransferState();
    // The end of a read without the state shown: the record taken, or NULL.
    CRPVariables* ReadAndTake();
    void ShowStatusMessage(const std::string& text);
    void BeginWait();
    void EndWait();

    bool m_bReading = false;
    hub::HREQUEST m_writeRequest = 0;
    HCURSOR m_restoreCursor = nullptr;
    int m_waiting = 0;

    CRPHub m_hub;
    hub::HNOTIFY m_notify = 0;
    // The spooler's answer: the records, then the texts they point at.
    std::unique_ptr<BYTE[]> m_printerList;
    DWORD m_printerCount = 0;
    DWORD m_modelCount = 0;
};
