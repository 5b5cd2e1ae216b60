// The pane of a setting: a child dialog in the view's pane host that shows the setting's name,
// description and icon and edits its value. The settings hold their panes; the view creates
// them (RPCreatePane) from what the setting asks for.
#pragma once
#include <memory>

#include <windows.h>

class CRPItem;

class CRPPane {
public:
    virtual ~CRPPane() = default;
    virtual HWND GetHwnd() const = 0;
    // SW_SHOW or SW_HIDE.
    virtual void Show(int nCmdShow) = 0;
    // Brings the control, the texts and the icon in line with the setting.
    virtual void Update() = 0;
    // Puts the record's value into the control and makes it the marked value.
    virtual void Sync() = 0;
    // Gives the pane's control the focus; false for a pane without a control.
    virtual bool Focus() = 0;
};

// Creates the pane the setting asks for inside host; the pane tells the view (host's parent)
// with WM_COMMAND 3074 when the user chose a value. NULL when the window cannot be created.
std::unique_ptr<CRPPane> RPCreatePane(CRPItem& item, HWND host);
