// The dialog manager's private state: what it knows of each dialog window, and the steps that
// creation, the modal loop and message boxes share.
#pragma once
#include <windows.h>

#include <resource/resources.h>
#include <user/hooks.h>

namespace inkw::dialog {

struct DialogInfo {
    HFONT font = nullptr;  // the template font, made for this dialog
    int baseX = 8;         // pixels per 4 horizontal dialog units
    int baseY = 16;        // pixels per 8 vertical dialog units
    WORD defId = 0;        // the default push button, 0 for none
    HWND savedFocus = nullptr;
    bool ended = false;
    INT_PTR result = 0;
    HWND disabledOwner = nullptr;  // the owner a modal loop disabled and must enable again
};

// The state of a dialog window; null for any other window.
DialogInfo* infoOf(HWND dlg);

enum class Modality { Modeless, Modal };
// Creates a dialog and its controls from a parsed template, sends WM_INITDIALOG and shows it when
// the template says so (or when it is modal and not ended yet). Null with the last error set.
HWND createFromTemplate(HINSTANCE instance, const res::DialogTemplate& tmpl, HWND owner, DLGPROC proc,
                        LPARAM param, Modality modality);
// Runs the modal loop of a dialog made by createFromTemplate until EndDialog, then destroys it.
INT_PTR runModal(HWND dlg, HWND owner, user::hooks::ModalKind kind);

// Moves the focus to a control the way the dialog manager does: an edit control has its whole
// text selected, and the default push button follows the focus.
void setFocusTo(HWND dlg, HWND control);
// Gives a push button the default look, or takes it back.
void markDefault(HWND dlg, HWND focus);

// The template's font, made for one dialog (null when the template names none or it cannot be
// made), its base units, and its end.
HFONT makeTemplateFont(const res::DialogTemplate& tmpl);
void baseUnitsOf(HFONT font, int* x, int* y);
void deleteFont(HFONT font);

// The dialog's background and the colours its controls ask for with WM_CTLCOLOR*.
void dialogFill(HDC dc, const RECT* rect, HBRUSH brush);
LRESULT dialogControlColor(UINT msg, HDC dc);

// a * b / c rounded to the nearest, as dialog units map to pixels.
inline int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
    return int(q);
}

// The base units of the system font.
constexpr int kSystemBaseX = 8, kSystemBaseY = 16;

}  // namespace inkw::dialog
