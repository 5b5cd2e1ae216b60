// The visual pane's pictures as plain logic: the selection from the configuration, the list of
// bitmaps a paint puts down and the steps of the cable, paper and sleep animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animations.h"
#include "visual_pictures.h"

namespace {

using lampwin::AnimationFrames;
using lampwin::PictureDraw;
using lampwin::PictureSelection;
using lampwin::VisualScene;

hub::EntryList<hub::BinEntryRecord> bins(std::initializer_list<hub::BinEntryRecord> list) {
    hub::EntryList<hub::BinEntryRecord> out;
    out.entries = list;
    out.declaredCount = static_cast<DWORD>(out.entries.size());
    return out;
}
hub::EntryList<hub::OptionEntryRecord> options(std::initializer_list<hub::OptionEntryRecord> list) {
    hub::EntryList<hub::OptionEntryRecord> out;
    out.entries = list;
    out.declaredCount = static_cast<DWORD>(out.entries.size());
    return out;
}
hub::BinEntryRecord bin(WORD source, WORD kind, BYTE level = 100) { return {source, kind, 9, level}; }
const hub::BinEntryRecord kTray = {2001, 2001, 9, 0};

std::string text(const std::vector<PictureDraw>& list) {
    std::string s;
    for (const PictureDraw& d : list)
        s += std::to_string(d.bitmap) + "@" + std::to_string(d.x) + "," + std::to_string(d.y) +
             (d.transparent ? "t " : " ");
    return s;
}
bool has(const std::vector<PictureDraw>& list, PictureDraw wanted) {
    return std::find(list.begin(), list.end(), wanted) != list.end();
}
std::vector<UINT> numbers(const std::vector<PictureDraw>& list) {
    std::vector<UINT> out;
    for (const PictureDraw& d : list) out.push_back(d.bitmap);
    return out;
}
// The bitmaps a paint draws after the background, the printer and the paper levels.
std::vector<UINT> after(const std::vector<PictureDraw>& list, std::size_t skip) {
    std::vector<UINT> all = numbers(list);
    return std::vector<UINT>(all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())),
                             all.end());
}

VisualScene scene(std::initializer_list<hub::BinEntryRecord> b,
                  std::initializer_list<hub::OptionEntryRecord> o = {}) {
    VisualScene s;
    s.bins = bins(b);
    s.selection = lampwin::drawableSelection(lampwin::selectPictures(s.bins, options(o)));
    return s;
}

TEST(PictureSelection, ViewsTrayDuplexAndTheReplacementOfWhatCannotBeDrawn) {
    struct Case {
        std::vector<hub::BinEntryRecord> bins;
        WORD duplexValue;  // 0: no option 1
        int view, tray, duplex;
        int drawnView, drawnDuplex;
    } cases[] = {
        {{bin(1, 1), kTray}, 0, 1, 1, 0, 1, 0},
        {{bin(1, 1), bin(2, 2), kTray}, 1, 2, 1, 1, 2, 1},
        {{bin(1, 1), bin(2, 3), kTray}, 0, 3, 1, 0, 3, 0},
        {{bin(1, 1), bin(2, 2), bin(3, 2), kTray}, 0, 4, 1, 0, 4, 0},
        {{bin(1, 1), bin(2, 2), bin(3, 3), kTray}, 0, 5, 1, 0, 5, 0},
        {{bin(1, 1), bin(2, 3), bin(3, 2), kTray}, 0, 6, 1, 0, 6, 0},
        {{bin(1, 1), bin(2, 3), bin(3, 3), kTray}, 0, 7, 1, 0, 7, 0},
        // An unknown combination, no tray, a second tray, a duplex value other than 1.
        {{bin(1, 2), kTray}, 0, 0, 1, 0, 7, 1},
        {{bin(1, 1)}, 0, 1, 0, 0, 7, 1},
        {{bin(1, 1), kTray, {1001, 1001, 9, 0}}, 0, 1, 0, 0, 7, 1},
        {{bin(1, 1), kTray}, 2, 1, 1, 0, 1, 0},
        // No configuration at all.
        {{}, 1, 0, 0, 1, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " tray " << c.tray << " duplex " << c.duplex);
        hub::EntryList<hub::BinEntryRecord> b;
        b.entries = c.bins;
        hub::EntryList<hub::OptionEntryRecord> o;
        if (c.duplexValue) o.entries.push_back({1, c.duplexValue});
        PictureSelection s = lampwin::selectPictures(b, o);
        EXPECT_EQ(s.view, c.view);
        EXPECT_EQ(s.tray, c.tray);
        EXPECT_EQ(s.duplex, c.duplex);
        PictureSelection drawn = lampwin::drawableSelection(s);
        EXPECT_EQ(drawn.view, c.drawnView);
        EXPECT_EQ(drawn.duplex, c.drawnDuplex);
        EXPECT_EQ(drawn.tray, 1);
    }
    PictureSelection s =
        lampwin::selectPictures(bins({bin(1, 1), {2001, 2001, 9, 254}}), options({{4001, 0}}));
    EXPECT_TRUE(s.paperInTray);
    EXPECT_TRUE(s.separateToner);
    EXPECT_FALSE(lampwin::selectPictures(bins({bin(1, 1), kTray}), {}).paperInTray);
}

TEST(VisualPaint, HoppersOfKindsOneThreeTwoDrawViewSixTwoPixelsDown) {
    VisualScene s = scene({bin(1, 1, 100), bin(2, 3, 50), bin(3, 2, 0), kTray});
    s.status = 38;
    std::vector<PictureDraw> list = lampwin::visualPaintList(s);
    ASSERT_GE(list.size(), 7u) << text(list);
    EXPECT_EQ(list[0], (PictureDraw{15001, 0, 0, false}));
    // The lower hopper first, then the upper one, then the body over them.
    EXPECT_EQ(list[1], (PictureDraw{6002, 64, 108, true})) << text(list);
    EXPECT_EQ(list[2], (PictureDraw{6003, 64, 93, true}));
    EXPECT_EQ(list[3], (PictureDraw{6001, 0, 2, true}));
    // Levels: hopper 3 empty, hopper 2 half, hopper 1 full, each at its view-6 place.
    EXPECT_EQ(list[4], (PictureDraw{6014, 5, 117, true}));
    EXPECT_EQ(list[5], (PictureDraw{6012, 5, 103, true}));
    EXPECT_EQ(list[6], (PictureDraw{6011, 5, 89, true}));
    EXPECT_EQ(list.size(), 7u) << text(list);
}

TEST(VisualPaint, NoConfigurationDrawsTheLargestPrinterWithItsDuplexUnit) {
    VisualScene s = scene({});
    s.status = 38;
    EXPECT_EQ(s.selection.view, 7);
    std::vector<PictureDraw> list = lampwin::visualPaintList(s);
    EXPECT_EQ(text(list), "15001@0,0 6003@64,106t 6003@64,91t 6001@0,0t 15011@151,119 ");
    // Printing on the second side shows the working duplex unit.
    s.printingPictureBits = 1;
    EXPECT_TRUE(has(lampwin::visualPaintList(s), {15012, 151, 119, false}));
}

TEST(VisualPaint, PaperLevelsAndMissingCassettes) {
    struct Case {
        hub::BinEntryRecord source;
        bool paperInTray;
        PictureDraw wanted;  // view 1 (shift 30) for source 1; view 4 (shift 4) for the others
    } cases[] = {
        {bin(1, 1, 25), false, {6013, 5, 117, true}},   {bin(1, 1, 253), false, {6016, 69, 121, true}},
        {bin(1, 1, 253), true, {6018, 69, 121, true}},  {bin(2, 2, 253), false, {6016, 69, 108, true}},
        {bin(3, 2, 253), false, {6016, 69, 121, true}}, {bin(3, 4, 253), false, {6017, 69, 121, true}},
        {bin(2, 2, 100), false, {6011, 5, 104, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted.bitmap);
        std::vector<hub::BinEntryRecord> b = {c.source, {2001, 2001, 9, BYTE(c.paperInTray ? 254 : 0)}};
        if (c.source.source != 1) {
            b.push_back(bin(1, 1, 77));  // a level without a gauge
            if (c.source.source != 2)
                b.push_back(bin(2, 2, 77));
            else
                b.push_back(bin(3, 2, 77));
        }
        VisualScene s;
        s.bins.entries = b;
        PictureSelection sel = lampwin::selectPictures(s.bins, {});
        if (c.source.source != 1) {
            sel.view = 4;  // a hopper of kind 4 has no view of its own: draw it as view 4
        }
        s.selection = lampwin::drawableSelection(sel);
        s.status = 38;
        std::vector<PictureDraw> list = lampwin::visualPaintList(s);
        EXPECT_TRUE(has(list, c.wanted)) << text(list);
        if (c.paperInTray) {
            EXPECT_TRUE(has(list, {6004, 55, 90, true})) << text(list);
        }
    }
}

// The status pictures of each status over a printer of view 1 (30 pixels down) without a duplex
// unit: what follows the background, the body and the one level gauge.
TEST(VisualPaint, StatusPicturesOfEveryStatus) {
    struct Case {
        DWORD status;
        LONG detail;
        std::vector<UINT> pictures;
    } cases[] = {
        {38, 0, {}},
        {32, 0, {}},
        {6, 0, {6023}},
        {7, 0, {10002}},
        {9, 0, {6021}},
        {11, 0, {6022, 10001}},
        {12, 0, {6162, 6164, 6151}},
        {13, 0, {6162, 6164, 6152}},
        {14, 0, {6161}},
        {17, 0, {6021}},
        {22, 0, {6021}},
        {23, 0, {6026}},
        {24, 0, {6162, 6164, 6152}},
        {26, 0, {6028}},
        {27, 0, {6022}},
        {31, 0, {6024}},
        {35, 0, {6725}},
        {39, 0, {10003}},
        {40, 0, {6023}},
        // Jams by place: body; feed (hopper 1's path, then the feed mark); duplex; all three.
        {15, 1, {6169, 6171, 6181}},
        {15, 2, {6121, 6124, 6181}},
        {15, 4, {6165, 6167, 6181}},
        {15, 5, {6169, 6171, 6181}},
        {15, 0, {6181, 6169, 6171, 6181}},
        {15, 3, {6181, 6169, 6171, 6181}},
        // Covers: the printer's (also for 0), the duplex unit's, both.
        {16, 1, {6161, 6162, 6163, 6169, 6170}},
        {16, 0, {6161, 6162, 6163, 6169, 6170}},
        {16, 2, {6161, 6165, 6166}},
        {16, 3, {6161, 6162, 6163, 6169, 6170}},
        // The empty or wrong source: hopper 1, the tray, an unknown source.
        {19, 1, {6101}},
        {19, 4, {6106}},
        {19, 0, {}},
        {20, 1, {6111}},
        {21, 4, {6117}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " detail " << c.detail);
        VisualScene s = scene({bin(1, 1, 100), kTray});
        s.status = c.status;
        s.detail = c.detail;
        std::vector<PictureDraw> list = lampwin::visualPaintList(s);
        EXPECT_EQ(after(list, 3), c.pictures) << text(list);
        for (std::size_t i = 3; i < list.size(); ++i) {
            EXPECT_TRUE(list[i].transparent);
            // Pictures below 10001 move with the view; the others stay where they are.
            if (list[i].bitmap == 6101) {
                EXPECT_EQ(list[i].y, 100);
            }
            if (list[i].bitmap == 10001) {
                EXPECT_EQ(list[i].y, 106);
            }
        }
    }
}

// The pictures that depend on the view: the sources of statuses 14, 15 and 19 in every view.
TEST(VisualPaint, SourcePicturesFollowTheView) {
    struct Case {
        std::vector<hub::BinEntryRecord> bins;
        DWORD status;
        LONG detail;
        std::optional<WORD> feeder;
        std::vector<PictureDraw> wanted;
        std::vector<UINT> absent;
    } cases[] = {
        // No paper in hopper 2 of view 2 (shift 17) and of view 3 (shift 15).
        {{bin(1, 1), bin(2, 2), kTray}, 19, 2, {}, {{6101, 53, 100, true}}, {6102}},
        {{bin(1, 1), bin(2, 3), kTray}, 19, 2, {}, {{6102, 53, 97, true}}, {6101}},
        // Hopper 3 in views 4 to 7.
        {{bin(1, 1), bin(2, 2), bin(3, 2), kTray}, 19, 3, {}, {{6101, 53, 100, true}}, {6102}},
        {{bin(1, 1), bin(2, 2), bin(3, 2), kTray}, 20, 3, {}, {{6111, 53, 98, true}}, {6112}},
        {{bin(1, 1), bin(2, 2), bin(3, 3), kTray}, 19, 3, {}, {{6102, 53, 97, true}}, {6101}},
        {{bin(1, 1), bin(2, 3), bin(3, 2), kTray}, 19, 3, {}, {{6101, 53, 100, true}}, {6102}},
        {{bin(1, 1), bin(2, 3), bin(3, 3), kTray}, 21, 3, {}, {{6112, 53, 97, true}}, {6111}},
        // Missing cassettes up to the feeding source: hoppers 2 and 3 of view 7, feeding from 2.
        {{bin(1, 1), bin(2, 3, 253), bin(3, 3, 253), kTray},
         14,
         0,
         WORD(2),
         {{6161, 55, 65, true}, {6122, 58, 104, true}, {6123, 46, 104, true}},
         {6121}},
        // The same feeding source unknown: hopper 3 too.
        {{bin(1, 1), bin(2, 3, 253), bin(3, 3, 253), kTray},
         14,
         0,
         {},
         {{6122, 58, 119, true}, {6123, 46, 119, true}, {6122, 58, 104, true}},
         {}},
        // A jam on the feed path of view 4: the third hopper's mark stands three pixels right.
        {{bin(1, 1), bin(2, 2), bin(3, 2), kTray},
         15,
         2,
         WORD(3),
         {{6121, 61, 121, true}, {6124, 46, 121, true}, {6121, 58, 108, true}, {6121, 58, 95, true}},
         {6123}},
        // Feeding from the tray: only the feed mark.
        {{bin(1, 1), bin(2, 2), kTray}, 15, 2, WORD(2001), {{6181, 71, 86, true}}, {6121, 6124}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " detail " << c.detail);
        VisualScene s;
        s.bins.entries = c.bins;
        s.selection = lampwin::drawableSelection(lampwin::selectPictures(s.bins, {}));
        s.status = c.status;
        s.detail = c.detail;
        s.feeder = c.feeder;
        std::vector<PictureDraw> list = lampwin::visualPaintList(s);
        for (const PictureDraw& w : c.wanted) EXPECT_TRUE(has(list, w)) << w.bitmap << ": " << text(list);
        for (UINT a : c.absent) {
            std::vector<UINT> n = numbers(list);
            EXPECT_EQ(std::count(n.begin(), n.end(), a), 0) << a << ": " << text(list);
        }
    }
}

TEST(VisualPaint, AnUnsupportedPrinterShowsItsMarkAndNothingMoves) {
    VisualScene s = scene({bin(1, 1, 50), kTray}, {{1, 1}});
    s.status = 8;
    s.frames.cablePacket = 15102;
    s.frames.cablePiece = 15101;
    s.frames.paperBackdrop = 6581;
    s.frames.paperFrame = 6505;
    std::vector<PictureDraw> list = lampwin::visualPaintList(s);
    EXPECT_EQ(text(list), "15001@0,0 6001@0,30t 6012@5,117t 10004@0,0t ");
}

TEST(VisualPaint, AnimationFramesComeLastOverTheDuplexUnit) {
    VisualScene s = scene({bin(1, 1, 100), bin(2, 3, 100), bin(3, 3, 100), kTray}, {{1, 1}});
    s.status = 32;
    s.network = true;
    s.frames.cablePiece = 15101;
    s.frames.cablePrevious = {331, 97};
    s.frames.cablePacket = 15103;
    s.frames.cablePosition = {325, 97};
    s.frames.paperBackdrop = 6582;
    s.frames.paperFrame = 6507;
    std::vector<PictureDraw> list = lampwin::visualPaintList(s);
    ASSERT_GE(list.size(), 5u);
    EXPECT_EQ(list[0].bitmap, 15002u);
    std::vector<PictureDraw> tail(list.end() - 5, list.end());
    EXPECT_EQ(text(tail), "15011@151,119 15101@331,97 15103@325,97 6582@74,0 6507@74,0t ");
}

TEST(Animations, TheCablePacketRunsToThePrinterAndStartsAgain) {
    struct Step {
        LONG x, y;
        UINT packet;
    };
    auto run = [](bool network, int ticks) {
        lampwin::CableAnimation cable;
        cable.start(network);
        std::vector<Step> steps{{cable.position.x, cable.position.y, cable.packet}};
        for (int i = 0; i < ticks; ++i) {
            POINT before = cable.position;
            cable.tick();
            EXPECT_EQ(cable.previous.x, before.x);
            EXPECT_EQ(cable.previous.y, before.y);
            steps.push_back({cable.position.x, cable.position.y, cable.packet});
        }
        return steps;
    };
    // On a direct cable: 331, 325, ... 163 on row 105, alternating pictures, then 331 again.
    std::vector<Step> direct = run(false, 30);
    for (int i = 0; i <= 28; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(direct[i].x, 331 - 6 * i);
        EXPECT_EQ(direct[i].y, 105);
        EXPECT_EQ(direct[i].packet, i % 2 ? 15103u : 15102u);
    }
    EXPECT_EQ(direct[29].x, 331);
    EXPECT_EQ(direct[29].packet, 15102u);
    EXPECT_EQ(direct[30].packet, 15103u);
    // On the network: high to 259, through the hub to 223 low, on to 163, then 331 high again.
    std::vector<Step> net = run(true, 25);
    EXPECT_EQ(net[0].y, 97);
    EXPECT_EQ(net[12].x, 259);
    EXPECT_EQ(net[12].y, 97);
    EXPECT_EQ(net[12].packet, 15102u);
    EXPECT_EQ(net[13].x, 223);
    EXPECT_EQ(net[13].y, 105);
    EXPECT_EQ(net[13].packet, 15102u);
    EXPECT_EQ(net[14].x, 217);
    EXPECT_EQ(net[14].packet, 15103u);
    EXPECT_EQ(net[23].x, 163);
    EXPECT_EQ(net[24].x, 331);
    EXPECT_EQ(net[24].y, 97);
    EXPECT_EQ(net[24].packet, 15102u);
}

TEST(Animations, PaperFramesRunOnceAndSleepFramesGoRound) {
    lampwin::PaperAnimation paper;
    paper.start(false);
    EXPECT_EQ(paper.backdrop, 6581u);
    std::vector<UINT> frames{paper.frame};
    while (paper.tick()) frames.push_back(paper.frame);
    frames.push_back(paper.frame);
    std::vector<UINT> wanted;
    for (UINT f = 6502; f <= 6514; ++f) wanted.push_back(f);
    EXPECT_EQ(frames, wanted);
    EXPECT_FALSE(paper.running);
    EXPECT_FALSE(paper.tick());
    EXPECT_EQ(paper.frame, 6514u);
    paper.start(true);
    EXPECT_EQ(paper.backdrop, 6582u);
    // The document ends: the last sheet once, then nothing; with nothing shown, nothing.
    EXPECT_EQ(paper.finish(), 6515u);
    EXPECT_EQ(paper.backdrop, 0u);
    EXPECT_EQ(paper.finish(), 0u);
    paper.start(true);

    lampwin::SleepAnimation sleep;
    sleep.start(true);
    EXPECT_EQ(sleep.backdrop, 6732u);
    std::vector<UINT> seen{sleep.frame};
    for (int i = 0; i < 9; ++i) {
        sleep.tick();
        seen.push_back(sleep.frame);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{6702, 6703, 6704, 6705, 6706, 6707, 6708, 6701, 6702, 6703}));
    sleep.start(false);
    EXPECT_EQ(sleep.backdrop, 6731u);

    AnimationFrames f = lampwin::framesOf({}, paper, sleep);
    EXPECT_EQ(f.cablePacket, 0u);
    EXPECT_EQ(f.paperBackdrop, 6582u);
    EXPECT_EQ(f.sleepFrame, 6702u);
}

}  // namespace
