// Tree item data and navigation records.
#include "navigation.h"

#include <initializer_list>
#include <new>

namespace foldview {

TreeItemData* TreeItemData::make(IShellFolder* parent, LPCITEMIDLIST relative, LPCITEMIDLIST parentAbsolute) {
    auto* data = new (std::nothrow) TreeItemData;
    if (!data) return nullptr;
    data->parent = parent;
    if (parent) parent->AddRef();
    data->relative = ILClone(relative);
    data->absolute = parentAbsolute ? ILCombine(parentAbsolute, relative) : ILClone(relative);
    if (!data->relative || !data->absolute) {
        free(data);
        return nullptr;
    }
    return data;
}

void TreeItemData::free(TreeItemData* data) {
    if (!data) return;
    if (data->parent) data->parent->Release();
    if (data->relative) ILFree(data->relative);
    if (data->absolute) ILFree(data->absolute);
    delete data;
}

NavigationRecord* NavigationRecord::make(const TreeItemData* newData, HTREEITEM newItem,
                                         const TreeItemData* oldData, HTREEITEM oldItem) {
    if (!newData) return nullptr;
    auto* record = static_cast<NavigationRecord*>(CoTaskMemAlloc(sizeof(NavigationRecord)));
    if (!record) return nullptr;
    *record = NavigationRecord{};
    record->newParent = newData->parent;
    if (record->newParent) record->newParent->AddRef();
    record->newRelative = ILClone(newData->relative);
    record->newAbsolute = ILClone(newData->absolute);
    record->newItem = newItem;
    if (oldData) {
        record->oldParent = oldData->parent;
        if (record->oldParent) record->oldParent->AddRef();
        record->oldRelative = ILClone(oldData->relative);
        record->oldAbsolute = ILClone(oldData->absolute);
        record->oldItem = oldItem;
    }
    return record;
}

void NavigationRecord::free(NavigationRecord* record) {
    if (!record) return;
    for (IShellFolder* f : {record->newParent, record->oldParent})
        if (f) f->Release();
    for (LPITEMIDLIST l :
         {record->newRelative, record->newAbsolute, record->oldRelative, record->oldAbsolute})
        if (l) ILFree(l);
    CoTaskMemFree(record);
}

}  // namespace foldview
