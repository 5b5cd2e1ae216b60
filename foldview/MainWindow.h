// The object that owns the browser window: its frame (menu bar, toolbar, status bar, the two
// panes and the splitter between them), its commands, its layout and what it stores per user.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <memory>
#include <string>

#include "ExpShellBrowser.h"
#include "frame_state.h"
#include "imainwindow.h"

namespace foldview {

enum class Mode { List, Administrator };

class MainWindow final : public IMainWindow {
public:
    static constexpr const char* kClassName = "FOLDVIEW";

    // The mode is fixed before Initialize; the held password is what the gate accepted.
    explicit MainWindow(Mode mode = Mode::List, std::string heldPassword = {});
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IMainWindow
    STDMETHODIMP Initialize() override;
    STDMETHODIMP Show(int nShowCmd) override;

    HWND window() const { return state_.mainWindow; }
    // The browser object and the hosted view, for the message loop.
    IShellBrowser* browser() const { return state_.browser; }
    bool viewHasFocus() const { return state_.focus == Focus::View; }
    IShellView* currentView() const { return state_.currentView.get(); }
    // Destroys the window (after the message loop has ended).
    void destroy();

    // The class object's CreateInstance for an outside COM client (aggregation refused).
    static HRESULT createForClient(IUnknown* outer, REFIID riid, void** ppv);

private:
    ~MainWindow();
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    LRESULT onCreate();
    void onCommand(UINT id);
    void onMenuSelect(UINT item, UINT flags, HMENU menu);
    void onSize(int width, int height);
    void onButtonDown(int x);
    void onMouseMove(int x);
    void onButtonUp();
    void saveAndEnd(bool closing);
    void onActivateRequest(bool administratorRequested);
    void toggleBar(UINT command);
    void changePassword();
    void showMainHelp();
    void setStatusText(const char* text);
    // The tracking strip: the client area between toolbar and status bar.
    RECT trackingArea() const;
    void invertBar(int x);
    void placePanes();

    std::atomic<ULONG> refs_{1};
    Mode mode_;
    FrameState state_;
    ExpShellBrowser* browserObject_ = nullptr;
    RECT initialRect_{0, 0, 500, 400};
    bool tracking_ = false, moved_ = false;
    int barX_ = 0;
    HWND conflictNotice_ = nullptr;
};

}  // namespace foldview
