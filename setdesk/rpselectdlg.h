// The printer selection (dialog 2600, "ﾌﾟﾘﾝﾀの選択"): the model printers of the machine in a
// list that shows each one's connection state live, through a connection of each row's own. It
// serves the start and the printer change. One selection is open on the desktop at a time: a
// second one, of any remote panel, brings the first forward and cancels itself.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <afxwin.h>

#include "rphub.h"
#include "rpitemdata.h"

class CRPDoc;

class CRPSelectDlg : public CDialog {
public:
    CRPSelectDlg(CRPDoc& doc, CWnd* pParent);
    ~CRPSelectDlg() override;

    // Replaces the template's title when not empty.
    std::string m_strTitle;
    // The printer of the selected row, after OK.
    std::string m_strChosen;

    // The event every remote panel's selection signals while one is open.
    static constexpr const char* kOpenEvent = "RemotePannel::ZOK Quillmark 460S2";

    // One row: its printer, its own connection and the copies of the items its texts come from.
    struct Row {
        std::string printerName;
        std::string portName;  // the spooler's port of the printer
        CRPHub hub;
        hub::HNOTIFY notify = 0;
        RPPrinterInfo items;
    };

protected:
    BOOL OnInitDialog() override;
    BOOL OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;

private:
    // True when another selection is open: it is brought forward and this one is to cancel.
    bool HandOverToOpenSelection();
    void AddColumns();
    void AddRows();
    void UpdateStatus();
    void SortBy(int column);
    void CloseRows();
    HWND List() const { return ::GetDlgItem(m_hWnd, 3121); }
    static int CALLBACK CompareRows(LPARAM row1, LPARAM row2, LPARAM dialog);

    CRPDoc& m_doc;
    std::string m_strTemplateTitle;
    std::vector<std::unique_ptr<Row>> m_rows;
    // Column times two, plus one when descending; the rows start in enumeration order.
    int m_nSortState = 0;
    HANDLE m_hEvent = nullptr;
    std::vector<DWORD> m_helpIds;
};

// The status text of a row from its "Port" and "PrinterStatus" items: "不明", "接続" or "未接続".
std::string RPReachText(const RPPrinterInfo& items);
