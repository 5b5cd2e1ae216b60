// The root enumeration: the CLSID subkeys of the NameSpace key, each probed by binding to it.
#include "FLDEnum.h"

#include "FLDFolder.h"
#include "element_id.h"
#include "guids.h"
#include "namespace_keys.h"

#include <string>
#include <vector>

namespace foldext {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

FLDEnum::FLDEnum(FLDFolder* folder, HWND owner, SHCONTF flags)
    : folder_(static_cast<IShellFolder*>(folder)), owner_(owner), flags_(flags) {}

const InterfaceEntry* FLDEnum::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<FLDEnum, IEnumIDList>(IID_IEnumIDList),
        interfaceEntry<FLDEnum, IEnumIDList>(IID_IFLDEnum),
        {nullptr, nullptr},
    };
    return table;
}

STDMETHODIMP FLDEnum::Next(ULONG, PITEMID_CHILD* rgelt, ULONG* pceltFetched) {
    if (pceltFetched) *pceltFetched = 0;
    if (!rgelt) return E_POINTER;
    rgelt[0] = nullptr;
    if (!(flags_ & SHCONTF_FOLDERS) || !folder_) return S_FALSE;

    for (;;) {
        HKEY names = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNameSpaceKey, 0, KEY_READ, &names) != ERROR_SUCCESS)
            return S_FALSE;
        DWORD count = 0, longest = 0;
        if (RegQueryInfoKeyA(names, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            index_ >= count) {
            RegCloseKey(names);
            return S_FALSE;
        }
        std::vector<char> subkey(longest + 1);
        DWORD length = static_cast<DWORD>(subkey.size());
        if (RegEnumKeyExA(names, index_, subkey.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            RegCloseKey(names);
            return S_FALSE;
        }
        CLSID clsid;
        if (!clsidFromKeyName(subkey.data(), clsid)) {
            RegCloseKey(names);
            ++index_;
            continue;
        }
        HKEY element = nullptr;
        if (RegOpenKeyExA(names, subkey.data(), 0, KEY_READ, &element) != ERROR_SUCCESS) {
            RegCloseKey(names);
            return S_FALSE;
        }
        RegCloseKey(names);
        char name[260];
        DWORD type = 0, size = sizeof name;
        LONG rc = RegQueryValueExA(element, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
        DWORD id = 0, idSize = sizeof id;
        bool hasId = RegQueryValueExA(element, "ID", nullptr, &type, reinterpret_cast<BYTE*>(&id), &idSize) ==
                         ERROR_SUCCESS &&
                     idSize == sizeof id;
        RegCloseKey(element);
        if (rc != ERROR_SUCCESS) return S_FALSE;
        name[sizeof name - 1] = '\0';
        if (!hasId) id = 1000 + index_;

        LPITEMIDLIST item =
            makeElementId(clsid, static_cast<USHORT>(id & 0xFFFF), std::string(name, strnlen(name, size)));
        if (!item) return E_OUTOFMEMORY;
        ++index_;

        // Only elements whose class can be created as a folder are shown.
        IShellFolder* probe = nullptr;
        HRESULT hr = folder_->BindToObject(item, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&probe));
        if (FAILED(hr) || !probe) {
            ILFree(item);
            continue;
        }
        probe->Release();
        rgelt[0] = item;
        if (pceltFetched) *pceltFetched = 1;
        return S_OK;
    }
}

STDMETHODIMP FLDEnum::Skip(ULONG) { return E_NOTIMPL; }
STDMETHODIMP FLDEnum::Reset() { return E_NOTIMPL; }
STDMETHODIMP FLDEnum::Clone(IEnumIDList** ppenum) {
    if (ppenum) *ppenum = nullptr;
    return E_NOTIMPL;
}

}  // namespace foldext
