// The hosted printer view: the system printer folder's view inside foldext's, with the
// add-printer entry hidden, composite icons, foldext's toolbar and the elements' view extensions.
#include "FLDLocalView.h"

#include "FLDLocalBrowser.h"
#include "FLDLocalFolder.h"
#include "extensions.h"
#include "guids.h"
#include "menu_sources.h"
#include "printer_snapshot.h"
#include "view_shared.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

namespace foldext {

using inkw::com::ComPtr;
using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;
using namespace views;

namespace {

constexpr UINT_PTR kWaitTimer = 0x4657;
constexpr DWORD kWaitLimit = 10000, kWaitSlice = 1000;
constexpr int kTextMax = 260;

std::string ansi(const char16_t* text) {
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<size_t>(n) : 1, '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return out;
}

// The names the system printer view gives its add-printer entry.
const std::string& addPrinterName(int which) {
    static const std::string names[] = {ansi(u"プリンタの追加"), ansi(u"ﾌﾟﾘﾝﾀの追加")};
    return names[which];
}

// Items after an insertion are painted again once the system view has finished inserting.
UINT insertedMessage() {
    static const UINT message = RegisterWindowMessageA("FoldextLocalViewItemsInserted");
    return message;
}

// A name as the key of the pass's map: compared without regard to case.
std::string keyOf(std::string name) {
    if (!name.empty()) CharLowerBuffA(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

std::string itemText(HWND list, int index) {
    char text[kTextMax] = {};
    LVITEMA row{};
    row.pszText = text;
    row.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
    return text;
}

int itemCount(HWND list) { return list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0; }

std::string nameOf(IShellFolder* folder, LPCITEMIDLIST item) {
    STRRET name{};
    char text[kTextMax] = {};
    if (FAILED(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &name))) return {};
    StrRetToBufA(&name, item, text, sizeof text);
    return text;
}

}  // namespace

FLDLocalView::FLDLocalView() : HostedView(Kind::Local, nullptr, nullptr, nullptr) {}

FLDLocalView::FLDLocalView(FLDLocalFolder* folder, HWND owner)
    : HostedView(Kind::Local, static_cast<IShellFolder*>(folder), folder ? folder->printers() : nullptr,
                 owner),
      local_(folder) {}

FLDLocalView::~FLDLocalView() {
    if (window_ || inner_) {
        destroyExtensions();
        clearLastViewBrowser(browser_.get());
    }
}

const InterfaceEntry* FLDLocalView::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDLocalView, IShellView>(IID_IShellView),
        interfaceEntry<FLDLocalView, IShellView>(IID_IOleWindow),
        interfaceEntry<FLDLocalView, IShellView>(IID_IFLDLocalView),
        {nullptr, nullptr},
    };
    return table;
}

// ---- IShellView ----

STDMETHODIMP FLDLocalView::CreateViewWindow(IShellView* psvPrevious, LPCFOLDERSETTINGS pfs,
                                            IShellBrowser* psb, RECT* prcView, HWND* phWnd) {
    if (phWnd) *phWnd = nullptr;
    if (!pfs || !psb || !prcView || !phWnd) return E_POINTER;
    if (!local_) return E_FAIL;
    setLastViewBrowser(psb);
    ComPtr<FLDLocalBrowser> wrapper = ComPtr<FLDLocalBrowser>::adopt(new (std::nothrow) FLDLocalBrowser);
    if (!wrapper) return E_OUTOFMEMORY;
    HRESULT hr = createInner(psvPrevious, pfs, psb, prcView, wrapper.get());
    if (FAILED(hr)) {
        releaseInner();
        return hr;
    }
    LockWindowUpdate(owner_);
    // Whatever fails from here leaves nothing behind: the browser keeps its previous view.
    auto fail = [&](HRESULT result) {
        LockWindowUpdate(nullptr);
        unsubclassWindow();
        if (inner_ && window_) inner_->DestroyViewWindow();
        clearLastViewBrowser(psb);
        releaseInner();
        return result;
    };
    HWND hwnd = nullptr;
    hr = inner_->CreateViewWindow(psvPrevious, pfs, wrapperRef_.get(), prcView, &hwnd);
    if (FAILED(hr) || !hwnd) return fail(FAILED(hr) ? hr : E_FAIL);
    window_ = hwnd;
    if (!subclassWindow()) return fail(E_UNEXPECTED);
    if (!findList()) return fail(E_UNEXPECTED);
    if (FAILED(psb->GetControlWindow(FCW_TOOLBAR, &toolbar_)) ||
        FAILED(psb->GetControlWindow(FCW_STATUS, &status_)))
        return fail(E_UNEXPECTED);
    adjustStyles();
    hideAddPrinterEntry();
    forceStatusText();
    LockWindowUpdate(nullptr);
    paintIcons();
    setToolbarButtons(psb);
    updateToolbarStates();
    createExtensions(pfs, psb, prcView);
    *phWnd = window_;
    return S_OK;
}

STDMETHODIMP FLDLocalView::DestroyViewWindow() {
    if (!inner_ || !window_) return E_UNEXPECTED;
    destroyExtensions();
    inner_->SaveViewState();
    if (list_ && savedLists_) {
        const int kinds[] = {LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE};
        for (int k = 0; k < 3; ++k) {
            auto previous = reinterpret_cast<HIMAGELIST>(
                SendMessageA(list_, LVM_SETIMAGELIST, kinds[k], reinterpret_cast<LPARAM>(saved_[k])));
            if (previous && previous != saved_[k] && (previous == large_ || previous == small_))
                ImageList_Destroy(previous);
        }
        SetWindowLongPtrA(list_, GWL_STYLE, GetWindowLongPtrA(list_, GWL_STYLE) | LVS_SHAREIMAGELISTS);
    }
    large_ = small_ = nullptr;
    savedLists_ = false;
    if (!unsubclassWindow()) return E_UNEXPECTED;
    inner_->DestroyViewWindow();
    clearLastViewBrowser(browser_.get());
    releaseInner();
    return S_OK;
}

STDMETHODIMP FLDLocalView::Refresh() {
    if (!inner_) return E_UNEXPECTED;
    HRESULT hr = inner_->Refresh();
    adjustStyles();
    hideAddPrinterEntry();
    paintIcons();
    // What the refresh inserted is already dealt with.
    hidePosted_ = false;
    for (ComPtr<IShellView>& extension : extensions_) extension->Refresh();
    return hr;
}

STDMETHODIMP FLDLocalView::SaveViewState() { return S_OK; }

// ---- Window ----

LRESULT FLDLocalView::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_WININICHANGE) {
        // The default printer may have changed: its mark follows the profile.
        LRESULT r = passOn(msg, wParam, lParam);
        Refresh();
        return r;
    }
    if (msg == insertedMessage()) {
        if (hidePosted_) {
            hidePosted_ = false;
            hideAddPrinterEntry();
            paintIcons();
        }
        return 0;
    }
    return HostedView::onMessage(msg, wParam, lParam);
}

LRESULT FLDLocalView::onListNotify(NMHDR* header) {
    switch (header->code) {
        case LVN_INSERTITEM:
            // Not passed on; handled once the system view has done its inserting, so that its own
            // positions stay right while it inserts.
            if (!hidePosted_ && PostMessageA(window_, insertedMessage(), 0, 0)) hidePosted_ = true;
            return 0;
        case NM_RETURN:
        case NM_DBLCLK:
            return passOn(WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
        default:
            return HostedView::onListNotify(header);
    }
}

bool FLDLocalView::onOwnCommand(UINT command, WPARAM wParam, LPARAM lParam) {
    if (command == kAddPrinterCommand) {
        addPrinter();
        return true;
    }
    if (command == kCommandDelete) {
        mapToSystemView(STD_DELETE, wParam, lParam);
        return true;
    }
    return HostedView::onOwnCommand(command, wParam, lParam);
}

void FLDLocalView::onItemChanged(NMLISTVIEW* change) {
    if (painting_) return;
    if (large_ &&
        reinterpret_cast<HIMAGELIST>(SendMessageA(list_, LVM_GETIMAGELIST, LVSIL_NORMAL, 0)) != large_)
        paintIcons();
    if (change->uChanged & LVIF_IMAGE) {
        LVITEMA row{};
        row.mask = LVIF_IMAGE;
        row.iItem = change->iItem;
        if (SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&row)) &&
            row.iImage != change->iItem)
            repaintItem(change->iItem);
        return;
    }
    HostedView::onItemChanged(change);
}

// ---- Steps of creation and refresh ----

void FLDLocalView::adjustStyles() {
    if (!list_ || !header_) return;
    // Column headers cannot be clicked: the printers keep the system view's order.
    SetWindowLongPtrA(list_, GWL_STYLE, GetWindowLongPtrA(list_, GWL_STYLE) | LVS_NOSORTHEADER);
    SetWindowLongPtrA(header_, GWL_STYLE,
                      GetWindowLongPtrA(header_, GWL_STYLE) & ~static_cast<LONG_PTR>(HDS_BUTTONS));
    InvalidateRect(header_, nullptr, TRUE);
}

void FLDLocalView::hideAddPrinterEntry() {
    if (!list_ || !system_) return;
    // Only an empty list may still be filling: then, when the folder holds at least one printer
    // besides the entry, the system view is waited for.
    ComPtr<IEnumIDList> items;
    if (itemCount(list_) == 0 && SUCCEEDED(system_->EnumObjects(window_, SHCONTF_NONFOLDERS, items.put())) &&
        items) {
        LPITEMIDLIST first[2] = {};
        ULONG fetched = 0;
        items->Next(2, first, &fetched);
        for (ULONG i = 0; i < fetched && i < 2; ++i) ILFree(first[i]);
        if (fetched == 2 && itemCount(list_) == 0) waitForItems();
    }
    int count = itemCount(list_);
    for (int i = 0; i < count; ++i) {
        std::string text = itemText(list_, i);
        if (lstrcmpiA(text.c_str(), addPrinterName(0).c_str()) != 0 &&
            lstrcmpiA(text.c_str(), addPrinterName(1).c_str()) != 0)
            continue;
        SendMessageA(list_, LVM_DELETEITEM, static_cast<WPARAM>(i), 0);
        SendMessageA(list_, LVM_ARRANGE, LVA_DEFAULT, 0);
        break;
    }
}

// Dispatches this thread's messages, a second at a time, until the list has items or ten seconds
// have passed.
void FLDLocalView::waitForItems() {
    DWORD start = GetTickCount();
    while (itemCount(list_) == 0 && GetTickCount() - start < kWaitLimit) {
        if (!SetTimer(window_, kWaitTimer, kWaitSlice, nullptr)) return;
        MSG msg;
        bool sliceOver = false;
        while (!sliceOver && itemCount(list_) == 0) {
            BOOL got = GetMessageA(&msg, nullptr, 0, 0);
            if (got <= 0) {
                // The quit message belongs to the loop that waits for it.
                if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
                KillTimer(window_, kWaitTimer);
                return;
            }
            if (msg.message == WM_TIMER && msg.hwnd == window_ && msg.wParam == kWaitTimer) {
                sliceOver = true;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (window_) KillTimer(window_, kWaitTimer);
        if (!window_) return;
    }
}

bool FLDLocalView::locationOf(LPCITEMIDLIST item, ComPtr<IExtractIconA>& icon, char (&file)[MAX_PATH],
                              int& index, UINT& flags) {
    index = 0;
    flags = 0;
    std::fill(std::begin(file), std::end(file), '\0');
    return SUCCEEDED(folder_->GetUIObjectOf(window_, 1, &item, IID_IExtractIconA, nullptr, icon.putVoid())) &&
           icon && SUCCEEDED(icon->GetIconLocation(GIL_FORSHELL, file, sizeof file, &index, &flags));
}

bool FLDLocalView::extractAt(IExtractIconA* icon, const char* file, int index, UINT flags, HICON& large,
                             HICON& small) {
    large = small = nullptr;
    if (flags & GIL_NOTFILENAME) {
        UINT sizes = MAKELONG(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON));
        if (FAILED(icon->Extract(file, static_cast<UINT>(index), &large, &small, sizes))) return false;
    } else if (ExtractIconExA(file, index, &large, &small, 1) == 0) {
        return false;
    }
    if (large && small) return true;
    if (large) DestroyIcon(large);
    if (small) DestroyIcon(small);
    large = small = nullptr;
    return false;
}

bool FLDLocalView::iconsOf(LPCITEMIDLIST item, HICON& large, HICON& small, int& index) {
    large = small = nullptr;
    ComPtr<IExtractIconA> icon;
    char file[MAX_PATH];
    UINT flags = 0;
    return locationOf(item, icon, file, index, flags) &&
           extractAt(icon.get(), file, index, flags, large, small);
}

LPCITEMIDLIST FLDLocalView::identifierOf(int index, const std::string& text,
                                         std::unordered_map<std::string, LPITEMIDLIST>& byName,
                                         bool& enumerated) {
    std::string key = keyOf(text);
    // The system view keeps each item's identifier with it.
    if (LPCITEMIDLIST own = itemAt(index); own && keyOf(nameOf(system_.get(), own)) == key) return own;
    if (!enumerated) {
        enumerated = true;
        ComPtr<IEnumIDList> items;
        if (SUCCEEDED(system_->EnumObjects(window_, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, items.put())) &&
            items) {
            LPITEMIDLIST item = nullptr;
            while (items->Next(1, &item, nullptr) == S_OK && item) {
                if (!byName.emplace(keyOf(nameOf(system_.get(), item)), item).second) ILFree(item);
                item = nullptr;
            }
        }
    }
    auto found = byName.find(key);
    return found != byName.end() ? found->second : nullptr;
}

void FLDLocalView::setItemImage(int item, int image, int iconIndex) {
    LVITEMA row{};
    row.mask = LVIF_IMAGE;
    row.iItem = item;
    row.iImage = image;
    SendMessageA(list_, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&row));
    // A printer that cannot print now (working offline) is drawn ghosted.
    UINT wanted = iconIndex != 0 ? LVIS_CUT : 0;
    if ((static_cast<UINT>(SendMessageA(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_CUT)) &
         LVIS_CUT) != wanted) {
        LVITEMA state{};
        state.stateMask = LVIS_CUT;
        state.state = wanted;
        SendMessageA(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
    }
}

void FLDLocalView::paintIcons() {
    if (!list_ || !system_) return;
    if (!savedLists_) {
        saved_[0] = reinterpret_cast<HIMAGELIST>(SendMessageA(list_, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
        saved_[1] = reinterpret_cast<HIMAGELIST>(SendMessageA(list_, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
        saved_[2] = reinterpret_cast<HIMAGELIST>(SendMessageA(list_, LVM_GETIMAGELIST, LVSIL_STATE, 0));
        savedLists_ = true;
    }
    SetWindowLongPtrA(list_, GWL_STYLE,
                      GetWindowLongPtrA(list_, GWL_STYLE) & ~static_cast<LONG_PTR>(LVS_SHAREIMAGELISTS));
    int count = itemCount(list_);
    int cx = GetSystemMetrics(SM_CXICON), cxSmall = GetSystemMetrics(SM_CXSMICON);
    HIMAGELIST large = ImageList_Create(cx, cx, ILC_MASK | ILC_COLOR24, count > 0 ? count : 1, 16);
    HIMAGELIST small = ImageList_Create(cxSmall, cxSmall, ILC_MASK | ILC_COLOR24, count > 0 ? count : 1, 16);
    // Every item's picture goes at its own position.
    if (!large || !small || !ImageList_SetImageCount(large, static_cast<UINT>(count)) ||
        !ImageList_SetImageCount(small, static_cast<UINT>(count))) {
        if (large) ImageList_Destroy(large);
        if (small) ImageList_Destroy(small);
        return;
    }
    std::unordered_map<std::string, LPITEMIDLIST> byName;
    bool enumerated = false;
    // Printers of one model, mark and connection share their picture: it is composed for the first
    // item at its location and copied for the others.
    std::unordered_map<std::string, int> composed;
    const std::string kFallbackKey(1, '\0');
    HICON fallback = LoadIconA(nullptr, IDI_APPLICATION);
    // Every printer's icon tags from one read of the spooler.
    std::optional<PrinterSnapshot> printers;
    if (count > 0) printers.emplace();
    painting_ = true;
    for (int i = 0; i < count; ++i) {
        LPCITEMIDLIST item = identifierOf(i, itemText(list_, i), byName, enumerated);
        ComPtr<IExtractIconA> icon;
        char file[MAX_PATH];
        int index = 0;
        UINT flags = 0;
        bool located = item && locationOf(item, icon, file, index, flags);
        std::string key;
        if (located && !(flags & GIL_DONTCACHE))
            key = std::string(file, sizeof file) + std::to_string(index) + "," + std::to_string(flags);
        if (!key.empty()) {
            if (auto seen = composed.find(key); seen != composed.end()) {
                ImageList_Copy(large, i, large, seen->second, ILCF_MOVE);
                ImageList_Copy(small, i, small, seen->second, ILCF_MOVE);
                setItemImage(i, i, index);
                continue;
            }
        }
        HICON bigIcon = nullptr, smallIcon = nullptr;
        bool have = located && extractAt(icon.get(), file, index, flags, bigIcon, smallIcon);
        if (!have) {
            // A printer without a composite icon keeps a picture of the system's, so that every
            // item's picture stays at its own position.
            key = kFallbackKey;
            if (auto seen = composed.find(key); seen != composed.end()) {
                ImageList_Copy(large, i, large, seen->second, ILCF_MOVE);
                ImageList_Copy(small, i, small, seen->second, ILCF_MOVE);
                setItemImage(i, i, index);
                continue;
            }
        }
        int image = ImageList_ReplaceIcon(large, i, have ? bigIcon : fallback);
        bool placed = image >= 0 && ImageList_ReplaceIcon(small, i, have ? smallIcon : fallback) >= 0;
        if (bigIcon) DestroyIcon(bigIcon);
        if (smallIcon) DestroyIcon(smallIcon);
        if (placed && !key.empty()) composed.emplace(key, i);
        if (image >= 0) setItemImage(i, image, index);
    }
    painting_ = false;
    for (auto& entry : byName) ILFree(entry.second);
    HIMAGELIST oldLarge = large_, oldSmall = small_;
    large_ = large;
    small_ = small;
    SendMessageA(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large_));
    SendMessageA(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small_));
    if (oldLarge) ImageList_Destroy(oldLarge);
    if (oldSmall) ImageList_Destroy(oldSmall);
}

void FLDLocalView::repaintItem(int item) {
    if (!large_ || !small_ || !system_) return;
    std::unordered_map<std::string, LPITEMIDLIST> byName;
    bool enumerated = false;
    LPCITEMIDLIST match = identifierOf(item, itemText(list_, item), byName, enumerated);
    HICON bigIcon = nullptr, smallIcon = nullptr;
    int index = 0;
    bool have = match && iconsOf(match, bigIcon, smallIcon, index);
    for (auto& entry : byName) ILFree(entry.second);
    if (!have) return;
    // Pictures up to the item's position, so that the item's own goes there.
    HICON fallback = LoadIconA(nullptr, IDI_APPLICATION);
    while (ImageList_GetImageCount(large_) < item) {
        ImageList_ReplaceIcon(large_, -1, fallback);
        ImageList_ReplaceIcon(small_, -1, fallback);
    }
    int at = item < ImageList_GetImageCount(large_) ? item : -1;
    int image = ImageList_ReplaceIcon(large_, at, bigIcon);
    ImageList_ReplaceIcon(small_, at, smallIcon);
    DestroyIcon(bigIcon);
    DestroyIcon(smallIcon);
    painting_ = true;
    if (image >= 0) setItemImage(item, image, index);
    painting_ = false;
}

void FLDLocalView::addPrinter() {
    if (!system_) return;
    ComPtr<IEnumIDList> items;
    LPITEMIDLIST entry = nullptr;
    if (FAILED(system_->EnumObjects(window_, SHCONTF_NONFOLDERS, items.put())) || !items ||
        items->Next(1, &entry, nullptr) != S_OK || !entry)
        return;
    LPITEMIDLIST printers = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(window_, CSIDL_PRINTERS, &printers)) || !printers) {
        ILFree(entry);
        return;
    }
    LPITEMIDLIST full = ILCombine(printers, entry);
    if (full) {
        SHELLEXECUTEINFOA run{};
        run.cbSize = sizeof run;
        run.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
        run.hwnd = window_;
        run.lpIDList = full;
        run.nShow = SW_SHOWDEFAULT;
        ShellExecuteExA(&run);
    }
    ILFree(full);
    ILFree(printers);
    ILFree(entry);
}

void FLDLocalView::createExtensions(LPCFOLDERSETTINGS pfs, IShellBrowser* psb, RECT* prcView) {
    for (const ExtensionEntry& entry : local_->extensions()) {
        if (!entry.folder || !extensionTakesPart(entry, psb)) continue;
        ComPtr<IShellView> extension;
        if (FAILED(entry.folder->GetUIObjectOf(window_, 0, nullptr, IID_IShellView, nullptr,
                                               extension.putVoid())) ||
            !extension)
            continue;
        HWND list = list_;
        extension->CreateViewWindow(this, pfs, psb, prcView, &list);
        extensions_.push_back(std::move(extension));
    }
    for (ComPtr<IShellView>& extension : extensions_) extension->Refresh();
}

void FLDLocalView::destroyExtensions() {
    for (auto e = extensions_.rbegin(); e != extensions_.rend(); ++e) (*e)->DestroyViewWindow();
    while (!extensions_.empty()) extensions_.pop_back();
}

}  // namespace foldext
