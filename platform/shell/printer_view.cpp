// The views of the system printer folder and of the network neighbourhood: a list control (with
// its header) of the folder's items, kept in step with the spooler (printers) or refreshed on
// request (network), each item drawn with the picture of its icon object, toolbar buttons given
// to the browser, the status text in the browser's status bar, and the view mode kept in the
// browser's view state.
#include "shell_objects.h"
#include <base/barrier.h>

#include <commctrl.h>
#include <winspool.h>

#include <inkw/spooler.h>

#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace inkw::shell {
namespace {

constexpr const char* kViewClass = "SHELLDLL_DefView";
constexpr UINT kSpoolerChanged = WM_USER + 0x200;
constexpr UINT kCommandBase = 0x7000;  // the view's commands are its menu commands from here
constexpr UINT kDeleteCommand = kCommandBase + 2, kPropertiesCommand = kCommandBase + 3, kRefreshOffset = 5;

// The detail columns of a printer: its documents, its state and its comment.
std::vector<std::string> printerDetails(const PrinterRow& row) {
    return {std::to_string(row.jobs), text(row.status & PRINTER_STATUS_PAUSED ? "一時停止" : "準備完了"),
            row.comment};
}

std::vector<std::string> networkDetails(PCUITEMID_CHILD pidl) {
    std::optional<NetworkItem> item = readNetworkItem(pidl);
    return {item ? item->comment : std::string()};
}

enum class ViewKind { Printers, Network };

class PrinterView final : public IShellView, public RefCounted<PrinterView> {
public:
    PrinterView(HWND owner, IShellFolder* folder, ViewKind kind)
        : owner_(owner), folder_(folder), kind_(kind) {}
    ~PrinterView() override {
        if (hwnd_) DestroyViewWindow();
    }
    INKW_COM_INTERFACES(INKW_COM_ENTRY(PrinterView, IShellView),
                        inkw::com::interfaceEntry<PrinterView, IShellView>(IID_IOleWindow))

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* phwnd) noexcept override {
        if (!phwnd) return E_INVALIDARG;
        *phwnd = hwnd_;
        return hwnd_ ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }

    // IShellView
    STDMETHODIMP TranslateAccelerator(MSG*) override {
        return inkw::barrier::hresult("TranslateAccelerator", [&]() -> HRESULT { return S_FALSE; });
    }
    STDMETHODIMP EnableModeless(BOOL) noexcept override { return E_NOTIMPL; }
    STDMETHODIMP UIActivate(UINT uState) override {
        return inkw::barrier::hresult("UIActivate", [&]() -> HRESULT {
            uiState_ = uState;
            return S_OK;
        });
    }
    STDMETHODIMP Refresh() override {
        return inkw::barrier::hresult("Refresh", [&]() -> HRESULT {
            if (!list_) return E_UNEXPECTED;
            sync();
            return S_OK;
        });
    }
    STDMETHODIMP CreateViewWindow(IShellView*, LPCFOLDERSETTINGS pfs, IShellBrowser* psb, RECT* prcView,
                                  HWND* phWnd) override {
        return inkw::barrier::hresult("CreateViewWindow", [&]() -> HRESULT {
            if (phWnd) *phWnd = nullptr;
            if (!pfs || !psb || !prcView || !phWnd) return E_POINTER;
            if (hwnd_) return E_UNEXPECTED;
            settings_ = *pfs;
            browser_ = ComPtr<IShellBrowser>(psb);
            readViewState();
            HWND parent = owner_;
            if (!parent) browser_->GetWindow(&parent);
            registerClass();
            hwnd_ =
                CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                prcView->left, prcView->top, prcView->right - prcView->left,
                                prcView->bottom - prcView->top, parent, nullptr, nullptr, this);
            if (!hwnd_ || !list_) {
                if (hwnd_) DestroyWindow(hwnd_);
                dropPictures();
                hwnd_ = nullptr;
                browser_.reset();
                return E_FAIL;
            }
            sync();
            TBBUTTON buttons[2] = {};
            buttons[0].iBitmap = STD_PROPERTIES;
            buttons[0].idCommand = kPropertiesCommand;
            buttons[0].fsState = TBSTATE_ENABLED;
            buttons[0].fsStyle = TBSTYLE_BUTTON;
            if (kind_ == ViewKind::Printers) {
                // Network items cannot be deleted from here.
                buttons[1] = buttons[0];
                buttons[0].iBitmap = STD_DELETE;
                buttons[0].idCommand = kDeleteCommand;
            }
            browser_->SetToolbarItems(buttons, kind_ == ViewKind::Printers ? 2 : 1, FCT_MERGE);
            HWND self = hwnd_;
            if (kind_ == ViewKind::Printers)
                listener_ = inkw::spooler::addChangeListener(
                    [self](const char*) { PostMessageA(self, kSpoolerChanged, 0, 0); });
            *phWnd = hwnd_;
            return S_OK;
        });
    }
    STDMETHODIMP DestroyViewWindow() override {
        return inkw::barrier::hresult("DestroyViewWindow", [&]() -> HRESULT {
            if (!hwnd_) return E_UNEXPECTED;
            if (listener_) inkw::spooler::removeChangeListener(listener_);
            listener_ = 0;
            clearItems();
            HWND w = hwnd_;
            // The pictures are the view's own, whatever a host did to the list's style meanwhile.
            for (int kind : {LVSIL_NORMAL, LVSIL_SMALL}) {
                auto shown = reinterpret_cast<HIMAGELIST>(SendMessageA(list_, LVM_GETIMAGELIST, kind, 0));
                if (shown && (shown == large_ || shown == small_))
                    SendMessageA(list_, LVM_SETIMAGELIST, kind, 0);
            }
            hwnd_ = nullptr;
            list_ = nullptr;
            DestroyWindow(w);
            dropPictures();
            browser_.reset();
            return S_OK;
        });
    }
    STDMETHODIMP GetCurrentInfo(LPFOLDERSETTINGS pfs) noexcept override {
        if (!pfs) return E_INVALIDARG;
        *pfs = settings_;
        return S_OK;
    }
    STDMETHODIMP AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM) noexcept override {
        return E_NOTIMPL;
    }
    STDMETHODIMP SaveViewState() override try {
        if (!browser_) return E_UNEXPECTED;
        ComPtr<IStream> stream;
        if (FAILED(browser_->GetViewStateStream(STGM_WRITE, stream.put())) || !stream) return E_FAIL;
        ULONG written = 0;
        HRESULT hr = stream->Write(&settings_, sizeof settings_, &written);
        return FAILED(hr) ? hr : S_OK;
    } catch (...) {
        return inkw::barrier::caughtHresult("SaveViewState");
    }
    STDMETHODIMP SelectItem(PCUITEMID_CHILD, SVSIF) override {
        return inkw::barrier::hresult("SelectItem", [&]() -> HRESULT { return E_NOTIMPL; });
    }  // not built
    STDMETHODIMP GetItemObject(UINT, REFIID, void** ppv) override {
        return inkw::barrier::hresult("GetItemObject", [&]() -> HRESULT {
            if (ppv) *ppv = nullptr;
            return E_NOTIMPL;  // not built
        });
    }

private:
    static void registerClass() {
        WNDCLASSA wc{};
        if (GetClassInfoA(nullptr, kViewClass, &wc)) return;
        wc.lpfnWndProc = windowProc;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kViewClass;
        RegisterClassA(&wc);
    }

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        auto* view = reinterpret_cast<PrinterView*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (!view) return DefWindowProcA(hwnd, msg, wParam, lParam);
        switch (msg) {
            case WM_CREATE:
                return view->onCreate(hwnd) ? 0 : -1;
            case WM_SIZE:
                if (view->list_) MoveWindow(view->list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
                return 0;
            case WM_NOTIFY:
                return view->onNotify(reinterpret_cast<NMHDR*>(lParam));
            case WM_COMMAND:
                view->onCommand(LOWORD(wParam));
                return 0;
            case WM_WININICHANGE:
            case kSpoolerChanged:
                if (view->list_) view->sync();
                return 0;
            default:
                return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
    }

    bool onCreate(HWND hwnd) {
        InitCommonControls();
        DWORD type = settings_.ViewMode == FVM_SMALLICON ? LVS_SMALLICON
                     : settings_.ViewMode == FVM_LIST    ? LVS_LIST
                     : settings_.ViewMode == FVM_DETAILS ? LVS_REPORT
                                                         : LVS_ICON;
        RECT rc{};
        GetClientRect(hwnd, &rc);
        list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                WS_CHILD | WS_VISIBLE | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | type, 0, 0,
                                rc.right, rc.bottom, hwnd, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        if (!list_) return false;
        // One picture per icon location, shared by all the items showing it; the items ask for
        // theirs when they are first drawn.
        const int cx = GetSystemMetrics(SM_CXICON), cxSmall = GetSystemMetrics(SM_CXSMICON);
        large_ = ImageList_Create(cx, cx, ILC_MASK | ILC_COLOR24, 4, 16);
        small_ = ImageList_Create(cxSmall, cxSmall, ILC_MASK | ILC_COLOR24, 4, 16);
        if (!large_ || !small_) return false;
        SendMessageA(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large_));
        SendMessageA(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small_));
        const char* printerHeadings[] = {"名前", "ドキュメント", "状態", "コメント"};
        const char* networkHeadings[] = {"名前", "コメント"};
        const char** headings = kind_ == ViewKind::Printers ? printerHeadings : networkHeadings;
        int columns = kind_ == ViewKind::Printers ? 4 : 2;
        const int widths[] = {160, 80, 100, 160};
        for (int i = 0; i < columns; ++i) {
            std::string heading = text(headings[i]);
            LVCOLUMNA col{};
            col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
            col.cx = widths[i];
            col.pszText = heading.data();
            col.iSubItem = i;
            SendMessageA(list_, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
        }
        return true;
    }

    LRESULT onNotify(NMHDR* nm) {
        if (!nm || nm->hwndFrom != list_) return 0;
        switch (nm->code) {
            case NM_DBLCLK:
            case NM_RETURN:
                openSelection();
                return 0;
            case LVN_ITEMCHANGED:
                updateStatus();
                return 0;
            case LVN_GETDISPINFOA: {
                LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(nm)->item;
                if (item.mask & LVIF_IMAGE) {
                    item.iImage = pictureOf(reinterpret_cast<PCUITEMID_CHILD>(item.lParam));
                    item.mask |= LVIF_DI_SETITEM;
                }
                return 0;
            }
            case LVN_DELETEITEM:
                // Each item owns its identifier, however it leaves the list.
                ILFree(reinterpret_cast<LPITEMIDLIST>(reinterpret_cast<NMLISTVIEW*>(nm)->lParam));
                return 0;
            default:
                return 0;
        }
    }

    void onCommand(UINT command) {
        if (command < kCommandBase || command >= kCommandBase + 0x100) return;
        UINT offset = command - kCommandBase;
        if (offset == kRefreshOffset) {
            sync();
            return;
        }
        invokeOnSelection(MAKEINTRESOURCEA(offset));
    }

    // A container browses into it in the same browser; anything else runs its open command.
    void openSelection() {
        int first = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
        if (first < 0) return;
        PCUITEMID_CHILD item = itemAt(first);
        if (kind_ == ViewKind::Network) {
            SFGAOF a = SFGAO_FOLDER;
            ComPtr<IShellFolder> inside;
            if (SUCCEEDED(folder_->GetAttributesOf(1, &item, &a)) && (a & SFGAO_FOLDER) &&
                SUCCEEDED(folder_->BindToObject(item, nullptr, IID_IShellFolder, inside.putVoid()))) {
                if (browser_) browser_->BrowseObject(item, SBSP_SAMEBROWSER | SBSP_RELATIVE);
                return;
            }
        }
        invokeOnSelection(MAKEINTRESOURCEA(0));
    }

    // Runs a command of the folder's menu for the selected items (the background's without any).
    void invokeOnSelection(LPCSTR verb) {
        std::vector<PCUITEMID_CHILD> selected;
        for (int i = -1;
             (i = static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, i, LVNI_SELECTED))) != -1;)
            selected.push_back(itemAt(i));
        ComPtr<IContextMenu> menu;
        HRESULT hr = selected.empty()
                         ? folder_->CreateViewObject(hwnd_, IID_IContextMenu, menu.putVoid())
                         : folder_->GetUIObjectOf(hwnd_, static_cast<UINT>(selected.size()), selected.data(),
                                                  IID_IContextMenu, nullptr, menu.putVoid());
        if (FAILED(hr) || !menu) return;
        CMINVOKECOMMANDINFO ici{};
        ici.cbSize = sizeof ici;
        ici.hwnd = hwnd_;
        ici.lpVerb = verb;
        ici.nShow = SW_SHOWNORMAL;
        menu->InvokeCommand(&ici);
    }

    // The index of an item's picture in the view's image lists, from the folder's icon object:
    // extracted by the object itself (GIL_NOTFILENAME, or when it answers S_FALSE) or taken from
    // the file it names. I_IMAGENONE when the item has no picture.
    int pictureOf(PCUITEMID_CHILD id) {
        ComPtr<IExtractIconA> extract;
        if (!id ||
            FAILED(folder_->GetUIObjectOf(hwnd_, 1, &id, IID_IExtractIconA, nullptr, extract.putVoid())) ||
            !extract)
            return I_IMAGENONE;
        char file[MAX_PATH] = {};
        int index = 0;
        UINT flags = 0;
        if (FAILED(extract->GetIconLocation(GIL_FORSHELL, file, sizeof file, &index, &flags)))
            return I_IMAGENONE;
        std::string key =
            std::string(flags & GIL_NOTFILENAME ? "*" : "") + file + "," + std::to_string(index);
        if (!(flags & GIL_DONTCACHE))
            if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
        HICON large = nullptr, small = nullptr;
        HRESULT hr = S_FALSE;
        if (flags & GIL_NOTFILENAME)
            hr = extract->Extract(file, static_cast<UINT>(index), &large, &small,
                                  MAKELONG(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON)));
        if (hr == S_FALSE) ExtractIconExA(file, index, &large, &small, 1);
        int picture = I_IMAGENONE;
        if (large || small) {
            picture = ImageList_ReplaceIcon(large_, -1, large ? large : small);
            if (picture >= 0 && ImageList_ReplaceIcon(small_, -1, small ? small : large) != picture) {
                // The pair must stay in step: give up this picture rather than shift the others.
                ImageList_Remove(large_, picture);
                picture = I_IMAGENONE;
            }
        }
        if (large) DestroyIcon(large);
        if (small) DestroyIcon(small);
        if (picture < 0) picture = I_IMAGENONE;
        if (!(flags & GIL_DONTCACHE)) pictures_[key] = picture;
        return picture;
    }

    void dropPictures() {
        if (large_) ImageList_Destroy(large_);
        if (small_) ImageList_Destroy(small_);
        large_ = small_ = nullptr;
        pictures_.clear();
    }

    PCUITEMID_CHILD itemAt(int index) const {
        LVITEMA item{};
        item.mask = LVIF_PARAM;
        item.iItem = index;
        if (!SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
        return reinterpret_cast<PCUITEMID_CHILD>(item.lParam);
    }

    // An item the folder holds now, with the texts of its detail columns.
    struct FreshItem {
        LPITEMIDLIST id = nullptr;
        std::vector<std::string> details;
    };

    // What the folder holds now. The printers come with their details from the same read of the
    // spooler, the add-printer entry first, as the folder lists them.
    std::vector<FreshItem> freshItems() {
        std::vector<FreshItem> fresh;
        if (kind_ == ViewKind::Printers) {
            std::vector<PrinterRow> rows = spoolerPrinters();
            fresh.reserve(rows.size() + 1);
            fresh.push_back({makePrinterItem({PrinterEntry::AddPrinter, addPrinterName()}),
                             {std::string(), std::string(), std::string()}});
            for (const PrinterRow& row : rows)
                fresh.push_back({makePrinterItem({PrinterEntry::Printer, row.name}), printerDetails(row)});
            return fresh;
        }
        ComPtr<IEnumIDList> e;
        if (SUCCEEDED(folder_->EnumObjects(hwnd_, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, e.put())) && e) {
            LPITEMIDLIST item = nullptr;
            ULONG got = 0;
            while (e->Next(1, &item, &got) == S_OK) fresh.push_back({item, networkDetails(item)});
        }
        return fresh;
    }

    // Brings the list in step with the folder: items that have gone are deleted, new ones
    // inserted at their place, and every item's details set again. Items are matched by their
    // identifiers' bytes, through one index of the list, so a pass costs the same per item
    // however many there are.
    void sync() {
        std::vector<FreshItem> fresh = freshItems();
        auto keyOf = [](PCUITEMID_CHILD id) {
            return id ? std::string(reinterpret_cast<const char*>(id), ILGetSize(id)) : std::string();
        };
        std::unordered_map<std::string, const std::vector<std::string>*> wanted;
        for (const FreshItem& f : fresh)
            if (f.id) wanted.emplace(keyOf(f.id), &f.details);
        for (int i = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)) - 1; i >= 0; --i)
            if (!wanted.count(keyOf(itemAt(i)))) SendMessageA(list_, LVM_DELETEITEM, i, 0);
        std::unordered_set<std::string> shown;
        for (int i = 0, n = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)); i < n; ++i)
            shown.insert(keyOf(itemAt(i)));
        for (size_t pos = 0; pos < fresh.size(); ++pos) {
            LPITEMIDLIST f = fresh[pos].id;
            if (!f) continue;
            if (shown.count(keyOf(f))) {
                ILFree(f);
                fresh[pos].id = nullptr;
                continue;
            }
            STRRET s{};
            char name[MAX_PATH] = {};
            if (SUCCEEDED(folder_->GetDisplayNameOf(f, SHGDN_NORMAL, &s)))
                StrRetToBufA(&s, f, name, sizeof name);
            LVITEMA item{};
            item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
            item.iItem = static_cast<int>(pos);
            item.iImage = I_IMAGECALLBACK;
            item.pszText = name;
            item.lParam = reinterpret_cast<LPARAM>(f);
            if (SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) < 0) ILFree(f);
        }
        for (int i = 0, n = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)); i < n; ++i) {
            auto found = wanted.find(keyOf(itemAt(i)));
            if (found == wanted.end()) continue;
            const std::vector<std::string>& details = *found->second;
            for (size_t sub = 0; sub < details.size(); ++sub)
                setSubItem(i, static_cast<int>(sub + 1), details[sub]);
        }
        updateStatus();
    }

    void setSubItem(int index, int sub, std::string value) {
        LVITEMA item{};
        item.iSubItem = sub;
        item.pszText = value.data();
        SendMessageA(list_, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item));
    }

    void updateStatus() {
        if (!browser_ || !list_) return;
        int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
        int selected = static_cast<int>(SendMessageA(list_, LVM_GETSELECTEDCOUNT, 0, 0));
        std::string status = selected > 0 ? std::to_string(selected) + text(" 個のオブジェクトを選択")
                                          : std::to_string(count) + text(" 個のオブジェクト");
        LRESULT ignored = 0;
        browser_->SendControlMsg(FCW_STATUS, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(status.c_str()),
                                 &ignored);
    }

    void readViewState() {
        ComPtr<IStream> stream;
        if (FAILED(browser_->GetViewStateStream(STGM_READ, stream.put())) || !stream) return;
        FOLDERSETTINGS saved{};
        ULONG read = 0;
        if (SUCCEEDED(stream->Read(&saved, sizeof saved, &read)) && read == sizeof saved &&
            saved.ViewMode >= FVM_ICON && saved.ViewMode <= FVM_DETAILS)
            settings_ = saved;
    }

    void clearItems() {
        if (!list_) return;
        // The identifiers go with their LVN_DELETEITEM notices.
        SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
    }

    HWND owner_;
    ComPtr<IShellFolder> folder_;
    ViewKind kind_;
    ComPtr<IShellBrowser> browser_;
    FOLDERSETTINGS settings_{FVM_ICON, 0};
    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    HIMAGELIST large_ = nullptr, small_ = nullptr;
    std::unordered_map<std::string, int> pictures_;  // icon location -> picture
    UINT uiState_ = SVUIA_DEACTIVATE;
    int listener_ = 0;
};

}  // namespace

HRESULT createPrinterView(HWND owner, IShellFolder* folder, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return handOut(new (std::nothrow) PrinterView(owner, folder, ViewKind::Printers), riid, ppv);
}

HRESULT createNetworkView(HWND owner, IShellFolder* folder, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return handOut(new (std::nothrow) PrinterView(owner, folder, ViewKind::Network), riid, ppv);
}

}  // namespace inkw::shell
