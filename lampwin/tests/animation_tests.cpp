// The visual pane's moving pictures on the manual clock: the data packet on the cable while a
// document is sent, the sheets coming out while pages are printed, the sleeping printer in power
// save, and all of them (with the blinking icon) stopping when the user switches animations off.
#include "plugin_fixture.h"

#include <inkw/automation.h>
#include <inkw/display.h>

#include <string>
#include <vector>

namespace lampwin_test {
namespace {

namespace sim = stathub::sim;
namespace automation = inkw::automation;
using inkw::display::BlendMode;
using inkw::display::Op;
using inkw::display::OpKind;

class Animations : public Plugin {
protected:
    void SetUp() override {
        Plugin::SetUp();
        automation::useManualClock();
    }
    void start(DWORD extStatus = 0x3) {
        load(STATHUB_LIBRARY);
        addPrinter();
        ASSERT_EQ(sim::setNumber(kPrinter, sim::Setting::ExtStatus, extStatus), 0);
        ASSERT_EQ(init(kPrinter, parent), 0);
        ASSERT_EQ(display(main, 1), 0);
        settle();
        inkw::automation::Query q;
        q.text = "Bitmap";
        visual = inkw::automation::findDescendant(main, q);
        ASSERT_TRUE(visual);
    }
    static void settle() { pumpAwhile(40); }
    // The window's timers only: the simulated printer stands still.
    static void tick(uint64_t ms) {
        automation::advance(ms);
        settle();
    }
    // The printer moves on too.
    static void run(uint64_t ms) {
        automation::advance(ms);
        sim::tick();
        settle();
    }
    // The pictures of the visual pane's display list, as "number@x,y" with "t" when keyed.
    std::vector<std::string> pictures() const {
        std::vector<std::string> out;
        for (const Op& op : inkw::display::displayList(visual)) {
            if (op.kind != OpKind::Bitmap) continue;
            out.push_back(std::to_string(op.resource) + "@" + std::to_string(op.rect.left) + "," +
                          std::to_string(op.rect.top) + (op.mode == BlendMode::Transparent ? "t" : ""));
        }
        return out;
    }
    std::string last(std::size_t n) const {
        std::vector<std::string> all = pictures();
        std::string s;
        for (std::size_t i = all.size() > n ? all.size() - n : 0; i < all.size(); ++i) s += all[i] + " ";
        return s;
    }
    void switchAnimation(bool on) {
        int handler = automation::onModal([&](automation::ModalKind, HWND dialog) {
            CheckDlgButton(dialog, 510, on ? BST_CHECKED : BST_UNCHECKED);
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
            return true;
        });
        ASSERT_TRUE(automation::chooseMenuCommand(main, 116));
        automation::removeModalHandler(handler);
        settle();
    }
    HWND visual = nullptr;
};

TEST_F(Animations, TheCablePacketRunsTickByTickOnTheCableAndThroughTheHub) {
    start();
    stathub::Delays delays;
    delays.sendMs = 600000;  // the document stays the one being sent
    ASSERT_EQ(sim::setDelays(kPrinter, delays), 0);
    DWORD job = 0;
    ASSERT_EQ(sim::printDocument(kPrinter, "plan.doc", "user", 2, &job), 0);
    settle();
    // Each tick covers the packet's last place with the bare cable and draws it 6 pixels on.
    EXPECT_EQ(last(2), "15101@331,105 15102@331,105 ");
    tick(200);
    EXPECT_EQ(last(2), "15101@331,105 15103@325,105 ");
    tick(200);
    EXPECT_EQ(last(2), "15101@325,105 15102@319,105 ");
    for (int i = 0; i < 26; ++i) tick(200);
    EXPECT_EQ(last(2), "15101@169,105 15102@163,105 ");
    tick(200);
    EXPECT_EQ(last(2), "15101@163,105 15102@331,105 ") << "back at the computer";

    // Over the network it starts again, high from the computer, and leaves the hub low.
    ASSERT_EQ(sim::setNumber(kPrinter, sim::Setting::ExtStatus, 0x3 | hub::kExtNetwork), 0);
    ASSERT_TRUE(pumpUntil([&] { return last(1) == "15102@331,97 "; })) << last(4);
    for (int i = 0; i < 12; ++i) tick(200);
    EXPECT_EQ(last(2), "15101@265,97 15102@259,97 ");
    tick(200);
    EXPECT_EQ(last(2), "15101@259,97 15102@223,105 ");
    tick(200);
    EXPECT_EQ(last(2), "15101@223,105 15103@217,105 ");

    // Sending ends: the packet goes and nothing moves any more.
    ASSERT_EQ(sim::deleteDocument(kPrinter, job), 0);
    auto packetShown = [&] {
        std::string tail = last(1);
        return tail.rfind("15102@", 0) == 0 || tail.rfind("15103@", 0) == 0;
    };
    for (int i = 0; i < 10 && packetShown(); ++i) run(100);
    EXPECT_FALSE(packetShown()) << last(3);
    std::vector<std::string> still = pictures();
    tick(400);
    EXPECT_EQ(pictures(), still);
    EXPECT_EQ(destroy(main), 0);
}

TEST_F(Animations, SheetsComeOutFrameByFrameForEachPage) {
    start();
    // A warning that outranks printing keeps the status as it is while the document prints, so
    // no status change repaints the pane under the sheets.
    ASSERT_EQ(sim::setCondition(kPrinter, "toner-low"), 0);
    settle();
    stathub::Delays delays;
    delays.sendMs = 100;
    delays.pageMs = 2000;
    ASSERT_EQ(sim::setDelays(kPrinter, delays), 0);
    ASSERT_EQ(sim::printDocument(kPrinter, "report.doc", "user", 3), 0);
    settle();
    run(100);
    // The first page: the empty output tray, then frames 6502 to 6514 every 120 ms. The printer
    // of one hopper stands thirty pixels down.
    for (int i = 0; i < 20 && last(1) != "6502@74,30t "; ++i) run(200);
    ASSERT_EQ(last(2), "6581@74,30 6502@74,30t ");
    for (UINT frame = 6503; frame <= 6514; ++frame) {
        tick(120);
        EXPECT_EQ(last(2), "6581@74,30 " + std::to_string(frame) + "@74,30t ");
    }
    std::size_t drawn = pictures().size();
    tick(360);
    EXPECT_EQ(pictures().size(), drawn) << "the frames stop after 6514";
    // The second page goes over the sheet already out.
    bool second = false;
    for (int i = 0; i < 20 && !second; ++i) {
        run(120);
        second = last(2) == "6582@74,30 6502@74,30t ";
    }
    EXPECT_TRUE(second) << last(4);
    // When the document is done the last sheet is put down once (the pane repaints after the
    // queue's change) and no paper picture is left to draw.
    for (int i = 0; i < 40; ++i) run(120);
    for (const std::string& p : pictures()) EXPECT_NE(p.rfind("65", 0), 0u) << p;
    std::vector<std::string> still = pictures();
    tick(360);
    EXPECT_EQ(pictures(), still);
    EXPECT_EQ(destroy(main), 0);
}

TEST_F(Animations, ThePrinterSleepsInPowerSaveUntilAnimationsAreSwitchedOff) {
    start();
    ASSERT_EQ(sim::setCondition(kPrinter, "power-save"), 0);
    ASSERT_TRUE(pumpUntil([&] { return last(1) == "6702@86,89t "; })) << last(4);
    // Over the sleeping printer's backdrop, with the paper lying in its tray.
    EXPECT_EQ(last(2), "6732@86,89 6702@86,89t ");
    for (UINT frame : {6703u, 6704u, 6705u, 6706u, 6707u, 6708u, 6701u, 6702u}) {
        tick(200);
        EXPECT_EQ(last(2), "6732@86,89 " + std::to_string(frame) + "@86,89t ");
    }
    // The icon blinks meanwhile (a warning).
    HWND info = nullptr;
    {
        inkw::automation::Query q;
        q.text = "Information";
        info = inkw::automation::findDescendant(main, q);
    }
    auto icon = [&] {
        for (const Op& op : inkw::display::displayList(info))
            if (op.kind == OpKind::Icon) return op.resource;
        return -1;
    };
    int before = icon();
    tick(200);
    EXPECT_NE(icon(), before);

    switchAnimation(false);
    std::vector<std::string> still = pictures();
    ASSERT_FALSE(still.empty());
    for (const std::string& p : still) EXPECT_EQ(p.rfind("67", 0), p.rfind("6725", 0)) << p << " is a frame";
    EXPECT_EQ(icon(), 4051) << "the icon rests on its first picture";
    tick(600);
    EXPECT_EQ(pictures(), still);
    EXPECT_EQ(icon(), 4051);
    // Switched on again, the sleeping printer moves again.
    switchAnimation(true);
    ASSERT_TRUE(pumpUntil([&] { return last(1) == "6702@86,89t "; })) << last(4);
    EXPECT_EQ(destroy(main), 0);
}

}  // namespace
}  // namespace lampwin_test
