// The job area: a child dialog under the panes with the document being printed and the one being
// sent, a line between them, and the two buttons that open their lists.
#include "guard.h"
#include "panes.h"
#include "procedures.h"
#include "psw_trace.h"
#include "resource.h"

namespace lampwin {
namespace {

constexpr int kRowHeight = 22;
constexpr int kLeftColumn = 0;
constexpr int kRightColumn = 225;
constexpr int kJobAreaFontHeight = 14;

// Where each control goes: x from its column's start, width, y.
struct ControlPlace {
    int id;
    int column;
    int x;
    int width;
    int y;
};
constexpr ControlPlace kPlaces[] = {
    {IDC_PRINTING_TITLE, kLeftColumn, 5, 180, 5},        {IDC_PRINTING_NAME_LABEL, kLeftColumn, 10, 30, 27},
    {IDC_PRINTING_NAME, kLeftColumn, 40, 180, 27},       {IDC_PRINTING_OWNER_LABEL, kLeftColumn, 10, 30, 57},
    {IDC_PRINTING_OWNER, kLeftColumn, 40, 180, 57},      {IDC_PRINTING_PAGES_LABEL, kLeftColumn, 10, 30, 87},
    {IDC_PRINTING_PAGES, kLeftColumn, 40, 35, 87},       {IDC_PRINTING_PAGES_UNIT, kLeftColumn, 75, 35, 87},
    {IDC_PRINTING_DETAILS, kLeftColumn, 110, 110, 87},   {IDC_SENDING_TITLE, kRightColumn, 5, 180, 5},
    {IDC_SENDING_NAME_LABEL, kRightColumn, 10, 30, 27},  {IDC_SENDING_NAME, kRightColumn, 40, 180, 27},
    {IDC_SENDING_OWNER_LABEL, kRightColumn, 10, 30, 57}, {IDC_SENDING_OWNER, kRightColumn, 40, 180, 57},
    {IDC_SENDING_DETAILS, kRightColumn, 110, 110, 87},
};
constexpr RECT kSeparator{kRightColumn, 0, kRightColumn + 2, kJobAreaHeight};

void onInitDialog(HWND dialog, PSWData& data) {
    for (const ControlPlace& place : kPlaces) {
        HWND control = GetDlgItem(dialog, place.id);
        if (!control) continue;
        if (data.statusBarFont)
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(data.statusBarFont), FALSE);
        SetWindowPos(control, nullptr, place.column + place.x, place.y, place.width, kRowHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (HWND separator = GetDlgItem(dialog, IDC_JOB_SEPARATOR)) {
        LONG style = GetWindowLongA(separator, GWL_STYLE);
        SetWindowLongA(separator, GWL_STYLE, (style & ~LONG(SS_TYPEMASK)) | SS_OWNERDRAW);
        SetWindowPos(separator, nullptr, kSeparator.left, kSeparator.top, kSeparator.right - kSeparator.left,
                     kSeparator.bottom - kSeparator.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void drawLine(HDC dc, int x, int top, int bottom, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x, top, nullptr);
    LineTo(dc, x, bottom);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The line between the columns: the button face's shadow, then its highlight, as a groove.
BOOL onDrawItem(const DRAWITEMSTRUCT* item) {
    if (!item || item->CtlID != IDC_JOB_SEPARATOR) return FALSE;
    const RECT& r = item->rcItem;
    drawLine(item->hDC, r.left, r.top, r.bottom, GetSysColor(COLOR_BTNSHADOW));
    drawLine(item->hDC, r.left + 1, r.top, r.bottom, GetSysColor(COLOR_BTNHIGHLIGHT));
    return TRUE;
}

INT_PTR onControlColour(HDC dc) {
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

// The list buttons act as the main window's commands of the same numbers (also reached by
// Alt+R and Alt+T there).
BOOL onListButton(PSWData& data, WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    if (id != IDC_PRINTING_DETAILS && id != IDC_SENDING_DETAILS) return FALSE;
    if (data.main) SendMessageA(data.main, WM_COMMAND, wParam, lParam);
    return TRUE;
}

INT_PTR dispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PSWData* data = message == WM_INITDIALOG ? reinterpret_cast<PSWData*>(lParam) : pswDataOfPane(dialog);
    if (!data) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            onInitDialog(dialog, *data);
            return FALSE;  // a hidden pane takes no focus
        case WM_DRAWITEM:
            return onDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
            return onControlColour(reinterpret_cast<HDC>(wParam));
        case WM_COMMAND:
            return onListButton(*data, wParam, lParam);
        default:
            return FALSE;
    }
}

}  // namespace

HWND createJobArea(PSWData& data) {
    // The status bar shares this font; whichever pane comes first makes it.
    if (!data.statusBarFont) data.statusBarFont = createPaneFont(kJobAreaFontHeight);
    HWND dialog = CreateDialogParamA(pswInstance(), MAKEINTRESOURCEA(kJobAreaDialog), data.main,
                                     JobAreaDlgProc, reinterpret_cast<LPARAM>(&data));
    if (!dialog) {
        traceFailure("CreateJobArea", "CreateDialog() is failed.", GetLastError());
        return nullptr;
    }
    data.jobArea = dialog;
    SetWindowPos(dialog, nullptr, 2, 0, kPaneWidth, kJobAreaHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return dialog;
}

}  // namespace lampwin

INKW_EXPORT INT_PTR CALLBACK JobAreaDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("JobAreaDlgProc", INT_PTR(FALSE),
                            [&] { return lampwin::dispatch(hDlg, uMsg, wParam, lParam); });
}
