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
    // Reads the status items the access state stands on.
    void RefreshState();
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

    CRPHub m_hub;
    hub::HNOTIFY m_notify = 0;
    // The spooler's answer: the records, then the texts they point at.
    std::unique_ptr<BYTE[]> m_printerList;
    DWORD m_printerCount = 0;
    DWORD m_modelCount = 0;
};
