// The icon composer: image lists of kind and state pictures keyed by tag text, and the merges
// that draw a state over a kind (and the result over a given icon).
#include "IconProvider.h"

#include "guids.h"
#include "model_table.h"
#include "resource.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace foldext {

using inkw::com::InterfaceEntry;
using inkw::com::interfaceEntry;

namespace {

constexpr char kPrintersKey[] = "SOFTWARE\\ZOK\\Inkwarden\\Printers";
constexpr char kGenericTag[] = "<GENERIC>";
constexpr char kStateNullTag[] = "<STATE_NULL>";

HIMAGELIST makeList(int metric) {
    int size = GetSystemMetrics(metric);
    return ImageList_Create(size, size, ILC_MASK | ILC_COLOR24, 16, 16);
}

HICON moduleIcon(UINT id, int metric) {
    int size = GetSystemMetrics(metric);
    return static_cast<HICON>(
        LoadImageA(inkw::com::thisModule(), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
}

std::string moduleString(UINT id) {
    char text[260] = {};
    int n = LoadStringA(inkw::com::thisModule(), id, text, sizeof text);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

// A picture that shows nothing, for a tag without one.
int appendEmpty(HIMAGELIST list) {
    int cx = 0, cy = 0;
    if (!ImageList_GetIconSize(list, &cx, &cy)) return -1;
    std::vector<BYTE> ones(static_cast<size_t>((cx + 15) / 16 * 2 * cy), 0xFF);
    HBITMAP mask = CreateBitmap(cx, cy, 1, 1, ones.data());
    HBITMAP color = CreateBitmap(cx, cy, 1, 32, nullptr);
    int index = ImageList_Add(list, color, mask);
    DeleteObject(color);
    DeleteObject(mask);
    return index;
}

int appendIcon(HIMAGELIST list, HICON icon) {
    int index = icon ? ImageList_ReplaceIcon(list, -1, icon) : -1;
    return index >= 0 ? index : appendEmpty(list);
}

}  // namespace

IconProvider::~IconProvider() {
    for (HIMAGELIST list : {kinds_.large, kinds_.small, states_.large, states_.small})
        if (list) ImageList_Destroy(list);
}

const InterfaceEntry* IconProvider::interfaces() {
    static const InterfaceEntry table[] = {
        interfaceEntry<IconProvider, IIconProvider>(IID_IIconProvider),
        {nullptr, nullptr},
    };
    return table;
}

int IconProvider::append(ListPair& lists, HICON large, HICON small) {
    int index = appendIcon(lists.large, large);
    appendIcon(lists.small, small);
    return index;
}

void IconProvider::addResourcePicture(ListPair& lists, std::map<std::string, int>& map, UINT textId,
                                      UINT iconId) {
    std::string tag = moduleString(textId);
    HICON large = moduleIcon(iconId, SM_CXICON), small = moduleIcon(iconId, SM_CXSMICON);
    int index = append(lists, large, small);
    if (large) DestroyIcon(large);
    if (small) DestroyIcon(small);
    // An entry is never replaced once inserted.
    if (!tag.empty() && index >= 0) map.emplace(tag, index);
}

void IconProvider::addRegistryPictures() {
    HKEY printers = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, &printers) != ERROR_SUCCESS) return;
    for (DWORD i = 0;; ++i) {
        char name[260];
        DWORD length = sizeof name;
        if (RegEnumKeyExA(printers, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY model = nullptr;
        if (RegOpenKeyExA(printers, name, 0, KEY_READ, &model) != ERROR_SUCCESS) break;
        char value[MAX_PATH + 16] = {};
        DWORD type = 0, size = sizeof value - 1;
        LONG rc = RegQueryValueExA(model, "ICON", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(model);
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
        std::string text(value);
        size_t comma = text.find(',');
        std::string file = text.substr(0, comma);
        int index = comma == std::string::npos ? 0 : std::atoi(text.c_str() + comma + 1);
        HICON large = nullptr, small = nullptr;
        ExtractIconExA(file.c_str(), index, &large, &small, 1);
        if (!large && !small) continue;
        auto known = kindIndex_.find(name);
        if (known != kindIndex_.end()) {
            // A built-in picture gives way to the installation's.
            if (large) ImageList_ReplaceIcon(kinds_.large, known->second, large);
            if (small) ImageList_ReplaceIcon(kinds_.small, known->second, small);
        } else {
            int at = append(kinds_, large, small);
            if (at >= 0) kindIndex_.emplace(name, at);
        }
        if (large) DestroyIcon(large);
        if (small) DestroyIcon(small);
    }
    RegCloseKey(printers);
}

HRESULT IconProvider::build() {
    kinds_ = {makeList(SM_CXICON), makeList(SM_CXSMICON)};
    states_ = {makeList(SM_CXICON), makeList(SM_CXSMICON)};
    if (!kinds_.large || !kinds_.small || !states_.large || !states_.small) return E_OUTOFMEMORY;
    for (UINT id = IDS_KIND_FIRST; id <= IDS_KIND_LAST; ++id) addResourcePicture(kinds_, kindIndex_, id, id);
    for (const ModelPicture& m : kModelPictures) addResourcePicture(kinds_, kindIndex_, m.nameId, m.iconId);
    addRegistryPictures();
    for (UINT id = IDS_STATE_FIRST; id <= IDS_STATE_LAST; ++id)
        addResourcePicture(states_, stateIndex_, id, id);
    return S_OK;
}

// ---- IIconProvider ----

STDMETHODIMP IconProvider::ComposeImageLists(const char* kind, const char* state, HIMAGELIST* large,
                                             HIMAGELIST* small) {
    if (!large || !small) return E_POINTER;
    *large = *small = nullptr;
    auto k = kindIndex_.find(kind ? kind : "");
    if (k == kindIndex_.end()) k = kindIndex_.find(kGenericTag);
    if (k == kindIndex_.end()) return E_FAIL;
    auto s = stateIndex_.find(state ? state : "");
    if (s == stateIndex_.end()) s = stateIndex_.find(kStateNullTag);
    if (s == stateIndex_.end()) return E_FAIL;
    HIMAGELIST l = ImageList_Merge(kinds_.large, k->second, states_.large, s->second, 0, 0);
    HIMAGELIST sm = ImageList_Merge(kinds_.small, k->second, states_.small, s->second, 0, 0);
    if (!l || !sm) {
        if (l) ImageList_Destroy(l);
        if (sm) ImageList_Destroy(sm);
        return E_OUTOFMEMORY;
    }
    *large = l;
    *small = sm;
    return S_OK;
}

STDMETHODIMP IconProvider::ComposeIcon(const char* kind, const char* state, HICON* large, HICON* small) {
    if (!large || !small) return E_POINTER;
    HIMAGELIST l = nullptr, s = nullptr;
    HRESULT hr = ComposeImageLists(kind, state, &l, &s);
    if (FAILED(hr)) return hr;
    if (*large && *small) {
        // The given icons go underneath: put them in lists of their own and merge again.
        HIMAGELIST underL = makeList(SM_CXICON), underS = makeList(SM_CXSMICON);
        HIMAGELIST mergedL = nullptr, mergedS = nullptr;
        if (underL && underS && ImageList_ReplaceIcon(underL, -1, *large) >= 0 &&
            ImageList_ReplaceIcon(underS, -1, *small) >= 0) {
            mergedL = ImageList_Merge(underL, 0, l, 0, 0, 0);
            mergedS = ImageList_Merge(underS, 0, s, 0, 0, 0);
        }
        for (HIMAGELIST list : {underL, underS, l, s})
            if (list) ImageList_Destroy(list);
        l = mergedL;
        s = mergedS;
        if (!l || !s) {
            if (l) ImageList_Destroy(l);
            if (s) ImageList_Destroy(s);
            return E_FAIL;
        }
    }
    HICON newLarge = ImageList_GetIcon(l, 0, ILD_NORMAL), newSmall = ImageList_GetIcon(s, 0, ILD_NORMAL);
    ImageList_Destroy(l);
    ImageList_Destroy(s);
    if (!newLarge || !newSmall) {
        if (newLarge) DestroyIcon(newLarge);
        if (newSmall) DestroyIcon(newSmall);
        return E_FAIL;
    }
    *large = newLarge;
    *small = newSmall;
    return S_OK;
}

}  // namespace foldext
