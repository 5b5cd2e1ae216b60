// The tree pane: fill, sort, expansion, selection, focus, refresh, BrowseObject requests and the
// selection memory.
#include "TreePane.h"

#include <shellapi.h>

#include <cstdio>
#include <new>
#include <vector>

#include "resource.h"
#include "tree_control.h"
#include "window_settings.h"

using inkw::com::ComPtr;

namespace foldview {

LRESULT TreePane::onMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            onCreate();
            return 0;
        case WM_SIZE:
            onSize();
            return 0;
        case WM_NOTIFY:
            return onNotify(reinterpret_cast<NMHDR*>(lParam));
        case WM_BROWSER_BROWSE:
            onBrowse(reinterpret_cast<LPCITEMIDLIST>(wParam));
            return 0;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case CMD_REFRESH:
                    onRefresh();
                    return 0;
                case CMD_SAVE_STATE:
                    onSaveState();
                    return 0;
                case CMD_RESTORE_SELECTION:
                    onRestoreSelection();
                    return 0;
                default:
                    break;
            }
            break;
        case WM_DESTROY:
            if (tree_) {
                rebuilding_ = true;
                releaseAllData(tree::root(tree_));
            }
            if (images_) ImageList_Destroy(images_);
            images_ = nullptr;
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

void TreePane::onCreate() {
    RECT r{};
    GetClientRect(hwnd_, &r);
    tree_ = CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_TREEVIEWA, "",
        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0,
        r.right, r.bottom, hwnd_, reinterpret_cast<HMENU>(IDC_TREE), programInstance(), nullptr);
    state_->treeControl = tree_;
    state_->treePane = hwnd_;
    newImageList();
    tree::deleteAll(tree_);
    if (!state_->root) return;
    fill(TVI_ROOT, state_->root.get(), nullptr);
    sortChildren(TVI_ROOT, state_->root.get());
}

void TreePane::onSize() {
    if (!tree_) return;
    RECT r{};
    GetClientRect(hwnd_, &r);
    MoveWindow(tree_, 0, 0, r.right, r.bottom, TRUE);
}

void TreePane::newImageList() {
    if (images_) {
        tree::setImageList(tree_, nullptr);
        ImageList_Destroy(images_);
    }
    images_ = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 0, 16);
    tree::setImageList(tree_, images_);
}

TreeItemData* TreePane::dataOf(HTREEITEM item) const {
    if (!item) return nullptr;
    TVITEMA tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    if (!tree::getItem(tree_, &tv)) return nullptr;
    return reinterpret_cast<TreeItemData*>(tv.lParam);
}

std::string TreePane::textOf(HTREEITEM item) const {
    char text[MAX_PATH] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    if (!tree::getItem(tree_, &tv)) return {};
    return text;
}

int TreePane::iconIndex(IShellFolder* folder, LPCITEMIDLIST item, UINT flag) {
    ComPtr<IExtractIconA> extract;
    if (FAILED(folder->GetUIObjectOf(hwnd_, 1, &item, IID_IExtractIconA, nullptr, extract.putVoid())) ||
        !extract)
        return 0;
    char file[MAX_PATH] = {};
    int index = 0;
    UINT flags = 0;
    if (FAILED(extract->GetIconLocation(flag, file, sizeof file, &index, &flags))) return index;
    if (flags & GIL_NOTFILENAME) {
        HICON large = nullptr, small = nullptr;
        UINT sizes = MAKELONG(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXSMICON));
        if (FAILED(extract->Extract(file, static_cast<UINT>(index), &large, &small, sizes))) return index;
        int added = small ? ImageList_AddIcon(images_, small) : -1;
        if (large) DestroyIcon(large);
        if (small) DestroyIcon(small);
        return added >= 0 ? added : index;
    }
    if (!file[0]) return index;
    char key[MAX_PATH + 24];
    std::snprintf(key, sizeof key, "%s,%ld", file, static_cast<long>(index));
    if (auto it = iconCache_.find(key); it != iconCache_.end()) return it->second;
    HICON small = nullptr;
    if (ExtractIconExA(file, index, nullptr, &small, 1) == 0 || !small) return index;
    int added = ImageList_AddIcon(images_, small);
    DestroyIcon(small);
    if (added < 0) return index;
    iconCache_[key] = added;
    return added;
}

void TreePane::fill(HTREEITEM parent, IShellFolder* folder, const TreeItemData* parentData) {
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    ComPtr<IEnumIDList> items;
    bool any = false;
    if (SUCCEEDED(folder->EnumObjects(hwnd_, SHCONTF_FOLDERS, items.put())) && items) {
        LPITEMIDLIST item = nullptr;
        while (items->Next(1, &item, nullptr) == S_OK) {
            if (!item) continue;
            any = true;
            LPCITEMIDLIST one = item;
            SFGAOF attributes = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_READONLY;
            if (FAILED(folder->GetAttributesOf(1, &one, &attributes)) ||
                !(attributes & (SFGAO_FOLDER | SFGAO_READONLY))) {
                ILFree(item);
                continue;
            }
            char text[MAX_PATH] = {};
            STRRET name{};
            if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_INFOLDER, &name)))
                StrRetToBufA(&name, item, text, sizeof text);
            TreeItemData* data =
                TreeItemData::make(folder, item, parentData ? parentData->absolute : nullptr);
            if (!data) {
                ILFree(item);
                continue;
            }
            TVINSERTSTRUCTA insert{};
            insert.hParent = parent;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
            insert.item.pszText = text;
            insert.item.iImage = iconIndex(folder, item, GIL_FORSHELL);
            insert.item.iSelectedImage = iconIndex(folder, item, GIL_OPENICON);
            insert.item.cChildren = (attributes & SFGAO_HASSUBFOLDER) ? 1 : 0;
            insert.item.lParam = reinterpret_cast<LPARAM>(data);
            if (!tree::insert(tree_, &insert)) TreeItemData::free(data);
            ILFree(item);
        }
    }
    if (!any && parent != TVI_ROOT) {
        TVITEMA tv{};
        tv.mask = TVIF_CHILDREN;
        tv.hItem = parent;
        tv.cChildren = 0;
        tree::setItem(tree_, &tv);
    }
    SetCursor(previous);
}

namespace {

int CALLBACK compareItems(LPARAM first, LPARAM second, LPARAM folder) {
    auto* a = reinterpret_cast<TreeItemData*>(first);
    auto* b = reinterpret_cast<TreeItemData*>(second);
    if (!a || !b) return 0;
    HRESULT hr = reinterpret_cast<IShellFolder*>(folder)->CompareIDs(0, a->relative, b->relative);
    if (FAILED(hr)) return 0;
    return static_cast<short>(HRESULT_CODE(hr));
}

}  // namespace

void TreePane::sortChildren(HTREEITEM parent, IShellFolder* folder) {
    TVSORTCB sort{};
    sort.hParent = parent;
    sort.lpfnCompare = compareItems;
    sort.lParam = reinterpret_cast<LPARAM>(folder);
    tree::sortChildrenCB(tree_, &sort);
}

LRESULT TreePane::onNotify(NMHDR* header) {
    if (!header || header->idFrom != IDC_TREE) return 0;
    switch (header->code) {
        case TVN_ITEMEXPANDINGA: {
            auto* change = reinterpret_cast<NMTREEVIEWA*>(header);
            if (change->action & TVE_EXPAND) onItemExpanding(change->itemNew.hItem);
            return FALSE;
        }
        case TVN_SELCHANGEDA: {
            auto* change = reinterpret_cast<NMTREEVIEWA*>(header);
            onSelectionChanged(change->itemNew.hItem, change->itemOld.hItem);
            return 0;
        }
        case NM_SETFOCUS:
            if (state_->currentView) state_->currentView->UIActivate(SVUIA_ACTIVATE_NOFOCUS);
            state_->focus = Focus::Tree;
            return 0;
        case NM_KILLFOCUS:
            if (state_->currentView) state_->currentView->UIActivate(SVUIA_ACTIVATE_FOCUS);
            return 0;
        default:
            return 0;
    }
}

void TreePane::onItemExpanding(HTREEITEM item) {
    TVITEMA tv{};
    tv.mask = TVIF_STATE | TVIF_PARAM;
    tv.stateMask = TVIS_EXPANDEDONCE;
    tv.hItem = item;
    if (!tree::getItem(tree_, &tv) || (tv.state & TVIS_EXPANDEDONCE)) return;
    auto* data = reinterpret_cast<TreeItemData*>(tv.lParam);
    if (!data || !data->parent) return;
    ComPtr<IShellFolder> folder;
    if (FAILED(data->parent->BindToObject(data->relative, nullptr, IID_IShellFolder, folder.putVoid())) ||
        !folder)
        return;
    fill(item, folder.get(), data);
    sortChildren(item, folder.get());
}

void TreePane::onSelectionChanged(HTREEITEM newItem, HTREEITEM oldItem) {
    if (rebuilding_ || !newItem) return;
    NavigationRecord* record = NavigationRecord::make(dataOf(newItem), newItem, dataOf(oldItem), oldItem);
    if (!record) return;
    UINT command = refreshing_ ? CMD_NAVIGATE_RELOAD : CMD_NAVIGATE;
    // Inside a BrowseObject call the navigation is carried out at once; a user's selection later.
    if (state_->browseInProgress)
        SendMessageA(state_->viewPane, WM_COMMAND, MAKEWPARAM(command, 0), reinterpret_cast<LPARAM>(record));
    else
        PostMessageA(state_->viewPane, WM_COMMAND, MAKEWPARAM(command, 0), reinterpret_cast<LPARAM>(record));
}

void TreePane::onBrowse(LPCITEMIDLIST pidl) {
    if (!pidl) return;
    HTREEITEM selected = tree::selection(tree_);
    HTREEITEM first = nullptr;
    if (selected) {
        tree::expand(tree_, selected, TVE_EXPAND);
        first = tree::child(tree_, selected);
    } else {
        first = tree::root(tree_);
    }
    TreeItemData* firstData = dataOf(first);
    if (!firstData || !firstData->parent) return;
    char name[MAX_PATH] = {};
    STRRET s{};
    if (FAILED(firstData->parent->GetDisplayNameOf(pidl, SHGDN_INFOLDER, &s))) return;
    StrRetToBufA(&s, pidl, name, sizeof name);
    for (HTREEITEM child = first; child; child = tree::sibling(tree_, child)) {
        if (textOf(child) != name) continue;
        // The navigation runs inside this call and may free pidl with the view that asked.
        tree::select(tree_, child);
        state_->focus = Focus::View;
        if (state_->viewWindow) SetFocus(state_->viewWindow);
        return;
    }
}

void TreePane::releaseAllData(HTREEITEM first) {
    for (HTREEITEM item = first; item; item = tree::sibling(tree_, item)) {
        releaseAllData(tree::child(tree_, item));
        TVITEMA tv{};
        tv.mask = TVIF_PARAM;
        tv.hItem = item;
        if (!tree::getItem(tree_, &tv) || !tv.lParam) continue;
        TreeItemData::free(reinterpret_cast<TreeItemData*>(tv.lParam));
        tv.lParam = 0;
        tree::setItem(tree_, &tv);
    }
}

void TreePane::onRefresh() {
    LPITEMIDLIST remembered = nullptr;
    if (TreeItemData* data = dataOf(tree::selection(tree_))) remembered = ILClone(data->absolute);

    rebuilding_ = true;
    releaseAllData(tree::root(tree_));
    iconCache_.clear();
    newImageList();
    tree::deleteAll(tree_);
    if (state_->root) {
        fill(TVI_ROOT, state_->root.get(), nullptr);
        sortChildren(TVI_ROOT, state_->root.get());
    }
    refreshing_ = true;
    rebuilding_ = false;

    // The deepest item still there on the remembered path.
    HTREEITEM found = nullptr;
    HTREEITEM level = tree::root(tree_);
    for (LPCITEMIDLIST id = remembered; id && id->mkid.cb; id = ILGetNext(id)) {
        HTREEITEM match = nullptr;
        for (HTREEITEM item = level; item; item = tree::sibling(tree_, item)) {
            TreeItemData* data = dataOf(item);
            if (data && sameFirstItem(data->relative, id)) {
                match = item;
                break;
            }
        }
        if (!match) break;
        found = match;
        LPCITEMIDLIST next = ILGetNext(id);
        if (!next || !next->mkid.cb) break;
        tree::expand(tree_, match, TVE_EXPAND);
        level = tree::child(tree_, match);
    }
    if (remembered) ILFree(remembered);
    if (found) tree::select(tree_, found);
    refreshing_ = false;
    if (state_->focus == Focus::View && state_->viewWindow)
        SetFocus(state_->viewWindow);
    else
        SetFocus(tree_);
}

void TreePane::onSaveState() {
    HTREEITEM item = tree::selection(tree_);
    if (item) {
        for (HTREEITEM up = tree::parent(tree_, item); up; up = tree::parent(tree_, up)) item = up;
        std::string text = textOf(item);
        if (text.size() > MAX_PATH - 1) text.resize(MAX_PATH - 1);
        writeSelectedItemName(text);
    }
    rebuilding_ = true;
    releaseAllData(tree::root(tree_));
    rebuilding_ = false;
    if (images_) {
        tree::setImageList(tree_, nullptr);
        ImageList_Destroy(images_);
        images_ = nullptr;
    }
}

void TreePane::onRestoreSelection() {
    if (!state_->administrator) return;
    HTREEITEM first = tree::root(tree_);
    if (TreeItemData* data = dataOf(first)) state_->moveTo(data->absolute);
    std::optional<std::string> name = readSelectedItemName();
    int steps = static_cast<int>(tree::count(tree_));
    HTREEITEM chosen = nullptr;
    if (name)
        for (HTREEITEM item = first; item && steps-- >= 0; item = tree::sibling(tree_, item))
            if (textOf(item) == *name) {
                chosen = item;
                break;
            }
    SetFocus(tree_);
    if (chosen) tree::select(tree_, chosen);
}

}  // namespace foldview
