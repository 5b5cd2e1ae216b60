// The view pane: the window in which the hosted shell view runs. It makes the first view of the
// root folder and replaces the view whenever the tree pane's selection changes.
#pragma once
#include <inkw/com_table.h>
#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "frame_state.h"
#include "navigation.h"
#include "pane_window.h"

namespace foldview {

class ViewPane {
public:
    static constexpr const char* kClassName = "ViewPane";
    static bool registerClass() { return PaneWindow<ViewPane>::registerClass(); }
    // Creates the pane as a visible child of the main window; its creation makes the first view.
    static HWND create(FrameState* state, const RECT& rect) {
        return PaneWindow<ViewPane>::create(state, rect);
    }

private:
    friend class PaneWindow<ViewPane>;
    explicit ViewPane(FrameState* state) : state_(state) {}
    LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    void onCreate();
    void onSize();
    void onNavigate(NavigationRecord* record, bool reload);
    // The steps of one navigation; false when a step failed.
    bool navigate(NavigationRecord* record);
    bool reload(NavigationRecord* record);
    void onSaveState();
    // The folder settings of the view as it stands now (0 values become 4 and 1).
    void takeCurrentSettings(IShellView* view);
    RECT clientRect() const;
    // Lets go of a view and its folder that are no longer shown. Inside a BrowseObject call the
    // calling view is still on the stack: it is released once that call has returned.
    void retire(inkw::com::ComPtr<IShellView> view, inkw::com::ComPtr<IShellFolder> folder);
    void releaseRetired();
    void publish();

    FrameState* state_;
    HWND hwnd_ = nullptr;
    inkw::com::ComPtr<IShellFolder> folder_;
    inkw::com::ComPtr<IShellView> view_;
    HWND viewWindow_ = nullptr;
    bool navigating_ = false;
    HTREEITEM returningTo_ = nullptr;
    std::vector<IUnknown*> retired_;
};

}  // namespace foldview
