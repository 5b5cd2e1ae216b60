// IconProvider: the process's one icon composer. It keeps the kind pictures (models, connection
// overlays) and the state overlays in image lists keyed by their tag texts, and draws a state
// over a kind. GetIcon creates it on first use and keeps it until the module unloads.
#pragma once
#include <inkw/comserver.h>
#include <commctrl.h>

#include <map>
#include <string>

namespace foldext {

interface IIconProvider : public IUnknown {
    // On entry *large and *small may hold icons to draw under the composition (both must be
    // non-null to be used; the caller keeps them); on success they hold new icons.
    STDMETHOD(ComposeIcon)(const char* kind, const char* state, HICON* large, HICON* small) PURE;
    // Two new one-image lists holding the state drawn over the kind.
    STDMETHOD(ComposeImageLists)
    (const char* kind, const char* state, HIMAGELIST* large, HIMAGELIST* small) PURE;
};

class IconProvider final : public IIconProvider, public inkw::com::Object<IconProvider> {
public:
    IconProvider() = default;
    ~IconProvider() override;
    static const inkw::com::InterfaceEntry* interfaces();
    INKW_COM_IUNKNOWN

    // Loads the pictures: the kind tags, the model table, the models' "ICON" values, the states.
    HRESULT build();

    // IIconProvider
    STDMETHODIMP ComposeIcon(const char* kind, const char* state, HICON* large, HICON* small) override;
    STDMETHODIMP ComposeImageLists(const char* kind, const char* state, HIMAGELIST* large,
                                   HIMAGELIST* small) override;

private:
    struct ListPair {
        HIMAGELIST large = nullptr;
        HIMAGELIST small = nullptr;
    };
    // Appends a pair of pictures (either may be null: that list gets an empty picture) and
    // returns the index of the large one.
    int append(ListPair& lists, HICON large, HICON small);
    // Adds a tag with the module's icon of the same number (or an empty picture).
    void addResourcePicture(ListPair& lists, std::map<std::string, int>& map, UINT textId, UINT iconId);
    void addRegistryPictures();

    ListPair kinds_, states_;
    std::map<std::string, int> kindIndex_, stateIndex_;
};

}  // namespace foldext
