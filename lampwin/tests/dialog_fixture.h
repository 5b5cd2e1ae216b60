// The window on the simulator with the manual clock, and a script that answers the modal loops of
// its dialogs: each step acts on the dialog open at the time, message boxes are answered and
// recorded as they come.
#pragma once
#include "plugin_fixture.h"

#include <commctrl.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/effects.h>
#include <inkw_test/text.h>

#include <functional>
#include <vector>

namespace lampwin_test {

namespace automation = inkw::automation;

struct Box {
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
};

class DialogScript {
public:
    using Step = std::function<void(HWND dialog)>;
    // Message boxes are answered with this button.
    explicit DialogScript(std::vector<Step> steps, int boxAnswer = IDOK)
        : steps_(std::move(steps)), answer_(boxAnswer) {
        id_ = automation::onModal(
            [this](automation::ModalKind kind, HWND window) { return act(kind, window); });
    }
    ~DialogScript() { automation::removeModalHandler(id_); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    const std::vector<Box>& boxes() const { return boxes_; }
    std::size_t stepsDone() const { return next_; }
    // The dialogs the steps acted on, with their captions (UTF-8).
    const std::vector<std::string>& captions() const { return captions_; }

private:
    bool act(automation::ModalKind kind, HWND window) {
        if (kind == automation::ModalKind::MessageBox) {
            automation::Query text;
            text.id = 0xFFFF;
            text.cls = "Static";
            boxes_.push_back(
                {inkw_test::u8(automation::windowText(window)),
                 inkw_test::u8(automation::windowText(automation::findDescendant(window, text)))});
            PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(answer_), 0);
            return true;
        }
        if (kind != automation::ModalKind::Dialog || next_ >= steps_.size()) return false;
        captions_.push_back(inkw_test::u8(automation::windowText(window)));
        steps_[next_++](window);
        return true;
    }

    std::vector<Step> steps_;
    int answer_;
    std::size_t next_ = 0;
    std::vector<Box> boxes_;
    std::vector<std::string> captions_;
    int id_ = 0;
};

class Dialogs : public Plugin {
protected:
    void SetUp() override {
        Plugin::SetUp();
        automation::useManualClock();
    }
    void start(DWORD authority = 0x1F) {
        load(STATHUB_LIBRARY);
        addPrinter();
        ASSERT_EQ(stathub::sim::setNumber(kPrinter, stathub::sim::Setting::Authority, authority), 0);
        ASSERT_EQ(init(kPrinter, parent), 0);
        ASSERT_EQ(display(main, 1), 0);
        settle();
    }
    void run(uint64_t ms) {
        automation::advance(ms);
        stathub::sim::tick();
        settle();
    }
    static void settle() { pumpAwhile(40); }
    // A command's state on its toolbar button and menu item together.
    std::string state(UINT command) const {
        HWND toolbar = GetDlgItem(main, 502);
        LRESULT button = SendMessageA(toolbar, TB_GETSTATE, command, 0);
        UINT menu = GetMenuState(GetMenu(main), command, MF_BYCOMMAND);
        bool enabled = (button & TBSTATE_ENABLED) != 0, down = (button & TBSTATE_CHECKED) != 0;
        bool grayed = (menu & MF_GRAYED) != 0;
        if (enabled && !down && !grayed) return "enabled";
        if (enabled && down && grayed) return "pressed";
        if (!enabled && !down && grayed) return "off";
        if (!enabled && down && grayed) return "checked-off";
        return "mixed";
    }
    static std::string text(HWND dialog, int id) {
        char buffer[512] = {};
        GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
        return inkw_test::u8(buffer);
    }
    static void setText(HWND dialog, int id, const char* value) { SetDlgItemTextA(dialog, id, value); }
    // Writes a snapshot of a window when INKW_LAMPWIN_SNAPSHOTS names a folder.
    static void snapshot(HWND window, const std::string& name) {
        if (const char* folder = std::getenv("INKW_LAMPWIN_SNAPSHOTS")) {
            automation::pumpUntilIdle();
            inkw::display::writeSnapshot(window, std::string(folder) + "/" + name + ".png");
        }
    }
};

}  // namespace lampwin_test
