// The picture selection and the drawing order of the visual pane, with the places of every
// picture of the printer, its paper sources and its troubles.
#include "visual_pictures.h"

#include "status_table.h"

namespace lampwin {
namespace {

// The views a picture belongs to, each with both duplex values, ended by a zero triple.
constexpr OverlayView kView4[] = {{4, 1, 0}, {4, 1, 1}, {0, 0, 0}};
constexpr OverlayView kView5[] = {{5, 1, 0}, {5, 1, 1}, {0, 0, 0}};
constexpr OverlayView kView6[] = {{6, 1, 0}, {6, 1, 1}, {0, 0, 0}};
constexpr OverlayView kView7[] = {{7, 1, 0}, {7, 1, 1}, {0, 0, 0}};
// The views whose second hopper is of kind 2 (codes 0x21, 0x221 and 0x321), drawn with the
// 250-sheet picture.
constexpr OverlayView kViews245[] = {{2, 1, 0}, {2, 1, 1}, {4, 1, 0}, {4, 1, 1},
                                     {5, 1, 0}, {5, 1, 1}, {0, 0, 0}};
// The views whose second hopper is of kind 3 (codes 0x31, 0x231 and 0x331), drawn with the
// 500-sheet picture.
constexpr OverlayView kViews367[] = {{3, 1, 0}, {3, 1, 1}, {6, 1, 0}, {6, 1, 1},
                                     {7, 1, 0}, {7, 1, 1}, {0, 0, 0}};
// Every view that has a second hopper, for marks that look the same on both sizes.
constexpr OverlayView kViews2To7[] = {{2, 1, 0}, {2, 1, 1}, {3, 1, 0}, {3, 1, 1}, {4, 1, 0},
                                      {4, 1, 1}, {5, 1, 0}, {5, 1, 1}, {6, 1, 0}, {6, 1, 1},
                                      {7, 1, 0}, {7, 1, 1}, {0, 0, 0}};
constexpr OverlayView kViews46[] = {{4, 1, 0}, {4, 1, 1}, {6, 1, 0}, {6, 1, 1}, {0, 0, 0}};
constexpr OverlayView kViews57[] = {{5, 1, 0}, {5, 1, 1}, {7, 1, 0}, {7, 1, 1}, {0, 0, 0}};

constexpr UINT kLocalBackground = 15001;
constexpr UINT kNetworkBackground = 15002;
constexpr UINT kDuplexUnit = 15011;
constexpr UINT kDuplexUnitPrinting = 15012;
constexpr POINT kDuplexPlace{151, 119};
// Bitmaps from this number on are drawn where they are, whatever the view.
constexpr WORD kUnshiftedFrom = 10001;

// The printer: the added hoppers under the body (a 250-sheet 6002, a 500-sheet 6003), the body,
// and the paper lying in the tray.
constexpr PictureOverlay kLayers[] = {
    {6002, 64, 104, kView4},   {6002, 64, 106, kView6},   {6003, 64, 104, kView5}, {6003, 64, 106, kView7},
    {6002, 64, 91, kViews245}, {6003, 64, 91, kViews367}, {6001, 0, 0, kAllViews},
};
constexpr PictureOverlay kPaperInTray{6004, 55, 60, kAllViews};

// The paper level of each source: where its gauge stands, where its missing cassette shows.
struct LevelIndicator {
    WORD source;
    POINT level;
    POINT noCassette;
    const OverlayView* views;
};
// Rows of one source name different views, so a source gets at most one gauge. Hopper 3 stands two
// pixels lower in views 6 and 7 than in 4 and 5, because the hopper above it is the taller one.
constexpr LevelIndicator kLevels[] = {
    {3, {5, 113}, {69, 117}, kView4},    {3, {5, 115}, {69, 119}, kView6},
    {3, {5, 114}, {69, 117}, kView5},    {3, {5, 116}, {69, 119}, kView7},
    {2, {5, 100}, {69, 104}, kViews245}, {2, {5, 101}, {69, 104}, kViews367},
    {1, {5, 87}, {69, 91}, kAllViews},
};

// A null list holds no view. The loop ends only at a triple of three zeros, so a list without one
// would be read past its end.
bool holds(const OverlayView* views, int view, int duplex) {
    for (const OverlayView* v = views; v && (v->view || v->one || v->duplex); ++v)
        if (v->view == view && v->one == 1 && v->duplex == duplex) return true;
    return false;
}

// Turns places given for the unshifted printer into entries of the caller's list, which it holds
// by reference and which must outlive it. Entries are only appended, so the order of calls is the
// order of painting.
class Painter {
public:
    Painter(const VisualScene& scene, std::vector<PictureDraw>& out)
        : view_(scene.selection.view), duplex_(scene.selection.duplex), shift_(viewShift(view_)), out_(out) {}

    // Takes the place as it is: neither the view filter nor the shift applies, so callers add
    // shift() themselves where the picture moves with the printer.
    void opaque(UINT bitmap, int x, int y) { out_.push_back({bitmap, x, y, false}); }
    void transparent(UINT bitmap, int x, int y) { out_.push_back({bitmap, x, y, true}); }
    bool matches(const OverlayView* views) const { return holds(views, view_, duplex_); }
    int shift() const { return shift_; }
    int view() const { return view_; }

    void overlay(WORD bitmap, int x, int y, const OverlayView* views) {
        if (!matches(views)) return;
        // In view 1 the shift is 30, so the tray paper 6004 at y 60 is drawn at y 90.
        transparent(bitmap, x, bitmap < kUnshiftedFrom ? y + shift_ : y);
    }
    void overlay(const PictureOverlay& o) { overlay(o.bitmap, o.x, o.y, o.views); }

private:
    int view_;
    int duplex_;
    // Must stay declared after view_, because members are initialised in this order and the shift
    // is worked out from view_.
    int shift_;
    std::vector<PictureDraw>& out_;
};

const hub::BinEntryRecord* binOf(const VisualScene& scene, WORD source) {
    return hub::findBin(scene.bins, source);
}

void paintLevels(const VisualScene& scene, Painter& p) {
    for (const LevelIndicator& indicator : kLevels) {
        if (!p.matches(indicator.views)) continue;
        const hub::BinEntryRecord* bin = binOf(scene, indicator.source);
        // A source the printer does not report gets neither gauge nor cassette mark.
        if (!bin) continue;
        UINT gauge = 0;
        switch (bin->level) {
            case 0:
                gauge = 6014;
                break;
            case 25:
                gauge = 6013;
                break;
            case 50:
                gauge = 6012;
                break;
            case 100:
                gauge = 6011;
                break;
            // Only the four exact levels have a gauge. Any other value leaves gauge at 0, and then
            // only the no-cassette level draws something.
            default:
                break;
        }
        if (gauge) {
            p.overlay(static_cast<WORD>(gauge), indicator.level.x, indicator.level.y, indicator.views);
        } else if (bin->level == hub::kLevelNoCassette) {
            // Hopper 1 is tested with the tray first: with paper in the tray it takes 6018,
            // otherwise 6016. A lower hopper takes 6016 if it is the 250-sheet kind and keeps 6017
            // if not.
            WORD empty = 6017;
            if (indicator.source == 1 && scene.selection.paperInTray)
                empty = 6018;
            else if (indicator.source == 1 || bin->kind == hub::kKindHopper250)
                empty = 6016;
            p.overlay(empty, indicator.noCassette.x, indicator.noCassette.y, indicator.views);
        }
    }
}

// The marks at a hopper's front: its missing cassette (partner 6123) or the feed path through it
// (partner 6124), one pair for the view the printer is drawn in.
void paintHopperFront(Painter& p, WORD source, WORD partner, bool jam) {
    switch (source) {
        case 1:
            p.overlay(6121, 58, 91, kAllViews);
            p.overlay(partner, 46, 91, kAllViews);
            break;
        case 2:
            p.overlay(6121, 58, 104, kViews245);
            p.overlay(6122, 58, 104, kViews367);
            p.overlay(partner, 46, 104, kViews2To7);
            break;
        case 3:
            // All pairs for hopper 3 are offered and the view filter in overlay lets through just
            // the one that fits. The jam mark sits three pixels further right in view 4 alone.
            p.overlay(6121, jam ? 61 : 58, 117, kView4);
            p.overlay(partner, 46, 117, kView4);
            p.overlay(6121, 58, 119, kView6);
            p.overlay(partner, 46, 119, kView6);
            p.overlay(6122, 58, 117, kView5);
            p.overlay(partner, 46, 117, kView5);
            p.overlay(6122, 58, 119, kView7);
            p.overlay(partner, 46, 119, kView7);
            break;
        default:
            break;
    }
}

// Sources at or before the feeding one (every source while that is unknown), from the lowest.
bool upToFeeder(const VisualScene& scene, WORD source) { return !scene.feeder || source <= *scene.feeder; }

void paintNoCassette(const VisualScene& scene, Painter& p) {
    for (WORD source : {WORD(3), WORD(2), WORD(1)}) {
        const hub::BinEntryRecord* bin = binOf(scene, source);
        // With feeder 2, hoppers 2 and 1 are marked if their cassettes are missing and hopper 3 is
        // passed over.
        if (bin && bin->level == hub::kLevelNoCassette && upToFeeder(scene, source))
            paintHopperFront(p, source, 6123, false);
    }
}

void paintPaperJam(const VisualScene& scene, Painter& p) {
    // A detail of 0 names no place and is taken as all three. The body bit then suppresses the
    // duplex marks and those of hopper 1, leaving the lower hoppers and the body.
    LONG bits = scene.detail == 0 ? LONG(hub::kJamBody | hub::kJamFeed | hub::kJamDuplex) : scene.detail;
    bool body = (bits & hub::kJamBody) != 0;
    if (bits & hub::kJamFeed) {
        // The tray's number 2001 is above every hopper number, so upToFeeder would let all hoppers
        // pass; a jam fed from the tray must therefore be caught here.
        bool fromTray = scene.feeder && *scene.feeder == 2001;
        if (!fromTray) {
            for (WORD source : {WORD(3), WORD(2), WORD(1)}) {
                // The body marks, drawn further down, stand in for those of hopper 1.
                if (source == 1 && body) continue;
                if (binOf(scene, source) && upToFeeder(scene, source))
                    paintHopperFront(p, source, 6124, true);
            }
        }
        p.overlay(6181, 71, 69, kAllViews);
    }
    if ((bits & hub::kJamDuplex) && !body) {
        p.overlay(6165, 56, 60, kAllViews);
        p.overlay(6167, 55, 69, kAllViews);
        p.overlay(6181, 71, 69, kAllViews);
    }
    if (body) {
        p.overlay(6169, 53, 54, kAllViews);
        p.overlay(6171, 51, 79, kAllViews);
        p.overlay(6181, 71, 69, kAllViews);
    }
}

void paintCoverOpen(const VisualScene& scene, Painter& p) {
    LONG bits = scene.detail == 0 ? LONG(hub::kCoverPrinter) : scene.detail;
    // A detail of 0 counts as the printer cover. When both bits are set the printer cover wins and
    // the duplex marks are not drawn.
    if (bits & hub::kCoverPrinter) {
        p.overlay(6161, 55, 65, kAllViews);
        p.overlay(6162, 79, 31, kAllViews);
        p.overlay(6163, 65, 33, kAllViews);
        p.overlay(6169, 53, 54, kAllViews);
        p.overlay(6170, 53, 79, kAllViews);
    } else if (bits & hub::kCoverDuplex) {
        p.overlay(6161, 55, 65, kAllViews);
        p.overlay(6165, 56, 60, kAllViews);
        p.overlay(6166, 55, 69, kAllViews);
    }
}

// The emptied or wrong source of statuses 19 to 21: hopper 1, 2, 3 or the tray by the detail.
void paintPaperSource(const VisualScene& scene, Painter& p, WORD standard, WORD large, WORD tray) {
    // The detail numbers the tray 4, not 2001 as in the bin list. Any other value draws no mark.
    switch (scene.detail) {
        case 1:
            p.overlay(standard, 53, 70, kAllViews);
            break;
        case 2:
            p.overlay(standard, 53, 83, kViews245);
            p.overlay(large, 53, 82, kViews367);
            break;
        case 3:
            // Paper out (6101) sits two pixels lower than the wrong-paper mark, in view 4 only.
            // The filter again picks one of the four: in view 5 the large mark is entered at 95
            // and lands at 97 after the shift of 2.
            p.overlay(standard, 53, standard == 6101 ? 96 : 94, kView4);
            p.overlay(standard, 53, 98, kView6);
            p.overlay(large, 53, 95, kView5);
            p.overlay(large, 53, 97, kView7);
            break;
        case 4:
            p.overlay(tray, 33, 60, kAllViews);
            break;
        default:
            break;
    }
}

void paintStatus(const VisualScene& scene, Painter& p) {
    const PSWStatusEntry& entry = statusEntry(scene.status);
    // The status table's own marks go down first, so the marks chosen by detail below lie over
    // them.
    for (WORD i = 0; i < entry.overlayCount && entry.overlays; ++i) p.overlay(entry.overlays[i]);
    switch (scene.status) {
        case kStatusNoCassette:
            paintNoCassette(scene, p);
            break;
        case kStatusPaperJam:
            paintPaperJam(scene, p);
            break;
        case kStatusCoverOpen:
            paintCoverOpen(scene, p);
            break;
        case kStatusNoPaper:
            paintPaperSource(scene, p, 6101, 6102, 6106);
            break;
        case kStatusWrongPaper:
        case kStatusPaperSizeError:
            paintPaperSource(scene, p, 6111, 6112, 6117);
            break;
        default:
            break;
    }
}

void paintFrames(const VisualScene& scene, Painter& p) {
    const AnimationFrames& f = scene.frames;
    // A bitmap number of 0 means there is no such picture now. The cable piece goes down at the
    // packet's previous place before the packet is drawn at its new one, and neither place is
    // shifted with the view.
    if (f.cablePacket) {
        if (f.cablePiece) p.opaque(f.cablePiece, f.cablePrevious.x, f.cablePrevious.y);
        p.opaque(f.cablePacket, f.cablePosition.x, f.cablePosition.y);
    }
    // The opaque backdrop comes first and the keyed frame over it; without a backdrop the frame is
    // not drawn at all.
    if (f.paperBackdrop) {
        p.opaque(f.paperBackdrop, 74, p.shift());
        if (f.paperFrame) p.transparent(f.paperFrame, 74, p.shift());
    }
    if (f.sleepBackdrop) {
        p.opaque(f.sleepBackdrop, 86, 59 + p.shift());
        if (f.sleepFrame) p.transparent(f.sleepFrame, 86, 59 + p.shift());
    }
}

// A missing source counts as kind 0, which leaves its digit of the selection code empty.
WORD kindOf(const hub::EntryList<hub::BinEntryRecord>& bins, WORD source) {
    const hub::BinEntryRecord* bin = hub::findBin(bins, source);
    return bin ? bin->kind : 0;
}

}  // namespace

PictureSelection selectPictures(const hub::EntryList<hub::BinEntryRecord>& bins,
                                const hub::EntryList<hub::OptionEntryRecord>& options) {
    PictureSelection s;
    // One hexadecimal digit for each hopper, the first one lowest: kinds 1, 2 and 3 give 1 + 32 +
    // 768 = 0x321, view 5. Any kind in source 4 adds at least 4096, which matches no case.
    DWORD code =
        DWORD(kindOf(bins, 1)) + 16u * kindOf(bins, 2) + 256u * kindOf(bins, 3) + 4096u * kindOf(bins, 4);
    switch (code) {
        case 0x1:
            s.view = 1;
            break;
        case 0x21:
            s.view = 2;
            break;
        case 0x31:
            s.view = 3;
            break;
        case 0x221:
            s.view = 4;
            break;
        case 0x321:
            s.view = 5;
            break;
        case 0x231:
            s.view = 6;
            break;
        case 0x331:
            s.view = 7;
            break;
        default:
            // View 0 stands for a combination without a picture; drawableSelection replaces it
            // before painting.
            s.view = 0;
            break;
    }
    DWORD tray = DWORD(kindOf(bins, 1001) % 1000) * 16u + DWORD(kindOf(bins, 2001) % 1000);
    // True only if the kind of source 2001 ends in 001 and source 1001 adds nothing. Kind 2001
    // alone gives 1; a kind of 1001 in source 1001 as well gives 17 and so no tray.
    s.tray = tray == 1 ? 1 : 0;
    const hub::OptionEntryRecord* duplex = hub::findOption(options, hub::kOptionDuplex);
    s.duplex = duplex && duplex->value == 1 ? 1 : 0;
    const hub::BinEntryRecord* trayBin = hub::findBin(bins, 2001);
    s.paperInTray = trayBin && trayBin->level == hub::kLevelPaperPresent;
    s.separateToner = hub::hasSeparateToner(options);
    return s;
}

PictureSelection drawableSelection(const PictureSelection& selection) {
    PictureSelection s = selection;
    // One unusable value replaces view, tray and duplex together, so the three always fit each
    // other. The paper and toner flags are kept.
    if (s.view <= 0 || s.view > 7 || s.tray != 1 || s.duplex > s.tray) {
        s.view = 7;
        s.tray = 1;
        s.duplex = 1;
    }
    return s;
}

// How far the printer moves down when it has fewer or smaller hoppers, so that its lowest hopper
// keeps its place. A 250-sheet one at the bottom comes to y 108 in view 2 (91 + 17), view 4 (104 +
// 4) and view 6 (106 + 2).
int viewShift(int view) {
    switch (view) {
        case 1:
            return 30;
        case 2:
            return 17;
        case 3:
            return 15;
        case 4:
            return 4;
        case 5:
        case 6:
            return 2;
        default:
            return 0;
    }
}

std::vector<PictureDraw> visualPaintList(const VisualScene& scene) {
    std::vector<PictureDraw> out;
    Painter p(scene, out);
    // The list is painted from front to back, so the opaque background must be its first entry or
    // it would cover the rest.
    p.opaque(scene.network ? kNetworkBackground : kLocalBackground, 0, 0);
    for (const PictureOverlay& layer : kLayers) p.overlay(layer);
    if (scene.selection.paperInTray) p.overlay(kPaperInTray);
    paintLevels(scene, p);
    paintStatus(scene, p);
    // An unsupported printer keeps its body and marks but gets no duplex unit and no moving
    // pictures.
    if (scene.status == kStatusUnsupported) return out;
    if (scene.selection.duplex == 1) {
        bool printing = (scene.printingPictureBits & hub::kPrintingSecondDuplexPicture) != 0;
        // Drawn at a fixed place in every view, as opaque() adds no shift.
        p.opaque(printing ? kDuplexUnitPrinting : kDuplexUnit, kDuplexPlace.x, kDuplexPlace.y);
    }
    paintFrames(scene, p);
    return out;
}

}  // namespace lampwin
