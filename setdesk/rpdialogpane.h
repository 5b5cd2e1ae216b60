// The panes on their dialog templates: this base shows the group frame's caption, the description
// and the icon of the setting, and is the text pane (1900) by itself; the panes with a control
// derive from it.
#pragma once
#include <string>

#include "rppane.h"

class CRPDialogPane : public CRPPane {
public:
    CRPDialogPane(CRPItem& item, UINT templateId);
    ~CRPDialogPane() override;
    CRPDialogPane(const CRPDialogPane&) = delete;
    CRPDialogPane& operator=(const CRPDialogPane&) = delete;

    // Creates the pane's window inside host, hidden; false when it cannot be created.
    bool Create(HWND host);

    HWND GetHwnd() const override { return m_hWnd; }
    void Show(int nCmdShow) override;
    void Update() override;
    void Sync() override { Update(); }
    bool Focus() override { return false; }

protected:
    // WM_INITDIALOG, after the texts and the icon are set.
    virtual void OnInit() {}
    // A control's WM_COMMAND; true when handled.
    virtual bool OnCommand(int id, int code, HWND control) {
        (void)id;
        (void)code;
        (void)control;
        return false;
    }
    // Any other message of the pane; true when handled, with the answer in *result.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        (void)message;
        (void)wParam;
        (void)lParam;
        (void)result;
        return false;
    }
    // The control brought in line with the setting.
    virtual void UpdateControl() {}
    // Tells the view that the user chose a value: the view applies the current setting.
    void NotifyView();
    void UpdateTexts();

    CRPItem& m_item;
    HWND m_hWnd = nullptr;
    UINT m_templateId;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_host = nullptr;
};
