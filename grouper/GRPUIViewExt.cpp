// The "自動切替" column: added after the list's own columns, filled from a fresh survey at
// creation, at every refresh and after the system view has inserted printers, removed with the
// view.
#include "GRPUIViewExt.h"

#include <commctrl.h>

#include <new>
#include <string>

#include "element_resources.h"
#include "printer_items.h"

namespace grouper {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

namespace {

// Adds one text column to an existing list control and keeps its cells in step with the printers
// shown. CreateViewWindow makes the survey, inserts the column, fills it and then subclasses the
// parent window; viewProc there notices inserted items and posts a message that leads to refill
// and a new survey. A Hook kept as a window property ties the window to the column object.
// Whichever of the two goes first clears the other's pointer: stopFollowing clears the hook's
// owner, and WM_NCDESTROY clears hook_.
constexpr int kColumnWidth = 100;
constexpr char kHookProperty[] = "GrouperColumnHook";

// Posted to the view's window when the system view has inserted items: the cells are filled once
// it has done its inserting.
UINT refillMessage() {
    // A registered message number cannot collide with the WM_USER or WM_APP numbers the subclassed
    // window may use for itself.
    static const UINT message = RegisterWindowMessageA("GrouperColumnRefill");
    return message;
}

std::string loadText(UINT id) {
    char buffer[260] = {};
    int n = LoadStringA(inkw::com::thisModule(), id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? size_t(n) : 0);
}

// The cell of a printer: not surveyed, a group printer, a printer that can switch, or not.
UINT cellOf(const PrinterRecord* record) {
    if (!record) return IDS_CELL_NONE;
    if (record->flags & PF_GROUP) return IDS_CELL_GROUP;
    // All three flags are needed: PF_BIDI and PF_LOCAL without PF_PORTOK still give the
    // IDS_CELL_DISABLED text.
    const DWORD switching = PF_BIDI | PF_LOCAL | PF_PORTOK;
    return (record->flags & switching) == switching ? IDS_CELL_ENABLED : IDS_CELL_DISABLED;
}

}  // namespace

// What the view's window procedure needs of the column; it stays with the window (passing every
// message on) when another procedure was put above it and the column goes first.
struct GRPUIViewExt::Hook {
    WNDPROC previous;
    // Null once the column has let go; viewProc then only forwards.
    GRPUIViewExt* owner;
};

// Cuts the hook's pointer to this object, so viewProc cannot call into a deleted column.
GRPUIViewExt::~GRPUIViewExt() { stopFollowing(); }

const InterfaceEntry* GRPUIViewExt::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<GRPUIViewExt, IShellView>(IID_IShellView),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP GRPUIViewExt::CreateViewWindow(IShellView*, LPCFOLDERSETTINGS, IShellBrowser*, RECT*,
                                            HWND* phWnd) {
    if (!phWnd) return E_POINTER;
    // One object looks after one column: a second insertion would overwrite column_, and the first
    // column could no longer be removed.
    if (list_) return E_UNEXPECTED;
    HWND list = *phWnd;
    if (!IsWindow(list)) return E_INVALIDARG;
    HRESULT hr = Survey::rebuild(survey_);
    if (FAILED(hr)) return hr;
    try {
        HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
        // The header's count is the next free index: with 4 columns present, the new one asks for
        // index 4 and subitem 4.
        int columns = header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
        std::string heading = loadText(IDS_COLUMN_HEADER);
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = kColumnWidth;
        column.pszText = heading.data();
        column.iSubItem = columns;
        int index = static_cast<int>(SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(columns),
                                                  reinterpret_cast<LPARAM>(&column)));
        if (index < 0) {
            survey_.reset();
            return E_FAIL;
        }
        // Set before fill and follow, which both read them. If fill fails the column is still
        // recorded, so DestroyViewWindow can remove it.
        list_ = list;
        column_ = index;
        hr = fill();
        if (SUCCEEDED(hr)) follow();
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP GRPUIViewExt::Refresh() {
    if (!list_) return E_UNEXPECTED;
    return refill();
}

HRESULT GRPUIViewExt::refill() {
    // A failed survey returns before any cell is written.
    HRESULT hr = Survey::rebuild(survey_);
    if (FAILED(hr)) return hr;
    try {
        return fill();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP GRPUIViewExt::DestroyViewWindow() {
    if (!list_) return E_UNEXPECTED;
    // Unhooks first, so viewProc no longer reaches this object while its survey, list and column
    // are being reset.
    stopFollowing();
    survey_.reset();
    if (IsWindow(list_)) SendMessageA(list_, LVM_DELETECOLUMN, static_cast<WPARAM>(column_), 0);
    list_ = nullptr;
    column_ = -1;
    return S_OK;
}

// ---- Following the view's window ----

void GRPUIViewExt::follow() {
    // Only the list's real parent is worth following, because the list sends its notifications
    // there. Giving up here or below is silent: the column stays, and Refresh remains the way to
    // update it.
    if (!view_ || !IsWindow(view_) || GetParent(list_) != view_) return;
    auto* hook = new (std::nothrow) Hook{nullptr, this};
    if (!hook) return;
    // The property must be in place before the procedure is swapped: viewProc finds the previous
    // procedure through it and would otherwise hand messages to DefWindowProcA.
    if (!SetPropA(view_, kHookProperty, hook)) {
        delete hook;
        return;
    }
    hook->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(view_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GRPUIViewExt::viewProc)));
    if (!hook->previous) {
        RemovePropA(view_, kHookProperty);
        delete hook;
        return;
    }
    hook_ = hook;
}

void GRPUIViewExt::stopFollowing() {
    Hook* hook = hook_;
    if (!hook) return;
    hook_ = nullptr;
    hook->owner = nullptr;
    // The old procedure is put back only while viewProc is on top. If another was set above it,
    // restoring would cut that one out, and it may still call viewProc; the hook then stays until
    // WM_NCDESTROY frees it.
    if (IsWindow(view_) &&
        GetWindowLongPtrA(view_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&GRPUIViewExt::viewProc)) {
        SetWindowLongPtrA(view_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->previous));
        RemovePropA(view_, kHookProperty);
        delete hook;
    }
}

LRESULT CALLBACK GRPUIViewExt::viewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* hook = static_cast<Hook*>(GetPropA(hwnd, kHookProperty));
    if (!hook) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Copied out because the WM_NCDESTROY branch deletes the hook and still has to call the
    // previous procedure.
    WNDPROC previous = hook->previous;
    GRPUIViewExt* column = hook->owner;
    if (msg == WM_NCDESTROY) {
        if (column) column->hook_ = nullptr;
        if (GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&GRPUIViewExt::viewProc))
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(hwnd, kHookProperty);
        delete hook;
        return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
    }
    if (column && msg == refillMessage()) {
        // Cleared before refilling, so that an insertion during or after the refill can post
        // again.
        column->refillPosted_ = false;
        try {
            column->refill();
        } catch (...) {
            // The cells keep what they showed.
        }
        return 0;
    }
    if (column && msg == WM_NOTIFY) {
        // refillPosted_ merges a burst: 20 items inserted before the posted message is handled
        // cause one refill. The flag is set only if posting worked, so a failed post is tried
        // again at the next insertion.
        auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->hwndFrom == column->list_ && header->code == LVN_INSERTITEM &&
            !column->refillPosted_ && PostMessageA(hwnd, refillMessage(), 0, 0))
            column->refillPosted_ = true;
    }
    return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
}

HRESULT GRPUIViewExt::fill() {
    ComPtr<IShellFolder> printers;
    HRESULT hr = bindPrintersFolder(printers);
    if (FAILED(hr)) return hr;
    // The cell texts have consecutive numbers, 113 to 116, so this holds four strings and
    // IDS_CELL_GROUP, 114, is at index 1. A new cell text must keep the run unbroken.
    std::string cells[IDS_CELL_DISABLED - IDS_CELL_NONE + 1];
    for (UINT id = IDS_CELL_NONE; id <= IDS_CELL_DISABLED; ++id) cells[id - IDS_CELL_NONE] = loadText(id);
    int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEMA item{};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        const PrinterRecord* record = nullptr;
        // The item's lParam is taken as the printer's child identifier. An item without one, or
        // one that cannot be read, keeps a null record and shows the IDS_CELL_NONE text.
        if (SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && item.lParam)
            record = recordOfItem(printers.get(), reinterpret_cast<PCUITEMID_CHILD>(item.lParam), *survey_);
        LVITEMA cell{};
        cell.iSubItem = column_;
        cell.pszText = cells[cellOf(record) - IDS_CELL_NONE].data();
        SendMessageA(list_, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&cell));
    }
    return S_OK;
}

// Nothing else of a view is offered: the column has no window of its own.
STDMETHODIMP GRPUIViewExt::GetWindow(HWND* phwnd) {
    if (phwnd) *phwnd = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP GRPUIViewExt::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP GRPUIViewExt::TranslateAccelerator(MSG*) { return E_NOTIMPL; }
STDMETHODIMP GRPUIViewExt::EnableModeless(BOOL) { return E_NOTIMPL; }
STDMETHODIMP GRPUIViewExt::UIActivate(UINT) { return E_NOTIMPL; }
STDMETHODIMP GRPUIViewExt::GetCurrentInfo(LPFOLDERSETTINGS) { return E_NOTIMPL; }
STDMETHODIMP GRPUIViewExt::AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) { return E_NOTIMPL; }
STDMETHODIMP GRPUIViewExt::SaveViewState() { return E_NOTIMPL; }
STDMETHODIMP GRPUIViewExt::SelectItem(PCUITEMID_CHILD, SVSIF) { return E_NOTIMPL; }
STDMETHODIMP GRPUIViewExt::GetItemObject(UINT, REFIID, void** ppv) {
    if (ppv) *ppv = nullptr;
    return E_NOTIMPL;
}

}  // namespace grouper
