// The visual pane on the simulated duplex printer with three hoppers: paper out on each source, a
// jam in each place and power save each show their marks; with INKW_LAMPWIN_SNAPSHOTS set each
// step is also written as a snapshot of the window.
#include "dialog_fixture.h"

#include <algorithm>

namespace lampwin_test {
namespace {

namespace sim = stathub::sim;

// Runs the status library against a simulated printer and checks which bitmaps its picture pane
// puts down. startDuplex has to come first: it loads the library, shapes the printer and opens the
// window that the other helpers search. Each test then sets a condition, lets the window settle
// and looks for bitmap numbers in the pane's display list, so the checks need no comparison of
// pixels. The snapshots are extra output and decide nothing.
class VisualTour : public Dialogs {
protected:
    void startDuplex() {
        load(STATHUB_LIBRARY);
        addPrinter();
        ASSERT_EQ(
            sim::modify(kPrinter,
                        [](stathub::Printer& p) {
                            // Hopper kinds 1, 2 and 3 make the selection code 0x321, which is view
                            // 5. The bins are in place before init, so the window opens with them.
                            p.bins = {{1, 1, 9, 100}, {2, 2, 9, 50}, {3, 3, 9, 25}, {2001, 2001, 9, 254}};
                            p.options = {{1, 1}};
                            return LONG(0);
                        }),
            0);
        ASSERT_EQ(init(kPrinter, parent), 0);
        ASSERT_EQ(display(main, 1), 0);
        settle();
    }
    HWND visualPane() const {
        automation::Query q;
        q.cls = std::string("BMPClass ") + kPrinter;
        return automation::findDescendant(main, q);
    }
    // Pending messages are pumped first, so that a paint still waiting is in the list before it is
    // read.
    std::vector<int> bitmaps() const {
        automation::pumpUntilIdle();
        std::vector<int> out;
        for (const inkw::display::Op& op : inkw::display::displayList(visualPane()))
            if (op.kind == inkw::display::OpKind::Bitmap) out.push_back(op.resource);
        return out;
    }
    static bool has(const std::vector<int>& list, int bitmap) {
        return std::find(list.begin(), list.end(), bitmap) != list.end();
    }
};

TEST_F(VisualTour, PaperOutOnEachSourceAndAJamInEachPlaceShowTheirMarks) {
    startDuplex();
    struct Step {
        const char* name;
        const char* condition;
        sim::ConditionDetail detail;
        int mark;  // a bitmap the pane must draw
    };
    auto source = [](WORD s) {
        sim::ConditionDetail d;
        d.source = s;
        d.paper = 9;
        return d;
    };
    auto jam = [](LONG places) {
        sim::ConditionDetail d;
        d.jam = places;
        return d;
    };
    // In view 5 hopper 2 uses the standard mark 6101 and hopper 3 the large one, 6102. Bitmap 6181
    // goes with every jam place, so each jam step expects a mark that tells its place apart.
    const Step steps[] = {
        {"no-paper-hopper1", "no-paper", source(1), 6101}, {"no-paper-hopper2", "no-paper", source(2), 6101},
        {"no-paper-hopper3", "no-paper", source(3), 6102}, {"no-paper-tray", "no-paper", source(2001), 6106},
        {"jam-body", "paper-jam", jam(1), 6171},           {"jam-feed", "paper-jam", jam(2), 6124},
        {"jam-duplex", "paper-jam", jam(4), 6167},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(sim::setCondition(kPrinter, s.condition, s.detail), 0);
        settle();
        EXPECT_TRUE(has(bitmaps(), s.mark));
        snapshot(main, std::string("tour-") + s.name);
        // Each condition is cleared before the next, since 6101 serves two steps and a leftover
        // mark would let the second pass wrongly.
        ASSERT_EQ(sim::clearCondition(kPrinter, s.condition), 0);
        settle();
        EXPECT_FALSE(has(bitmaps(), s.mark)) << "ready again";
    }
    EXPECT_EQ(destroy(main), 0);
}

TEST_F(VisualTour, PowerSaveShowsTheSleepingPrinter) {
    startDuplex();
    ASSERT_EQ(sim::setCondition(kPrinter, "power-save"), 0);
    settle();
    run(2000);
    std::vector<int> list = bitmaps();
    // The sleeping picture is animated, so any number in the range will do.
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](int b) { return b >= 6701 && b <= 6708; }));
    snapshot(main, "tour-power-save");
    EXPECT_EQ(destroy(main), 0);
}

}  // namespace
}  // namespace lampwin_test
