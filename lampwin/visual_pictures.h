// What the visual pane draws: the picture selection taken from the printer's configuration, and
// the list of bitmaps one paint puts down, in order, from the selection, the status and the
// animation frames of the moment. Plain logic: the pane turns the list into drawing.
#pragma once
#include <optional>
#include <vector>

#include <windows.h>

#include "hub/records.h"

namespace lampwin {

// The printer as drawn: which of the seven hopper combinations (view 1 to 7, 0 for none of
// them), whether the tray and the duplex unit are there, paper lying in the tray.
struct PictureSelection {
    int view = 0;
    int tray = 0;
    int duplex = 0;
    bool paperInTray = false;
    bool separateToner = false;
};

// The selection from "PrinterBinConfig" and "PrinterOptConfig".
PictureSelection selectPictures(const hub::EntryList<hub::BinEntryRecord>& bins,
                                const hub::EntryList<hub::OptionEntryRecord>& options);
// A selection that cannot be drawn (no known view, no tray, a duplex unit without a tray) is drawn
// as the largest printer: view 7, tray and duplex unit.
PictureSelection drawableSelection(const PictureSelection& selection);
// Pixels the printer's pictures move down in a view, so that every view stands on the desk.
int viewShift(int view);

// One bitmap put down by a paint: copied unchanged (opaque) or without its key colour.
struct PictureDraw {
    UINT bitmap = 0;
    int x = 0;
    int y = 0;
    bool transparent = false;
    bool operator==(const PictureDraw&) const = default;
};

// The moving pictures as they stand between two ticks; bitmap 0 where nothing is shown.
struct AnimationFrames {
    UINT cablePiece = 0;  // the bare cable piece over the packet's previous place
    POINT cablePrevious{};
    UINT cablePacket = 0;
    POINT cablePosition{};
    UINT paperBackdrop = 0;
    UINT paperFrame = 0;
    UINT sleepBackdrop = 0;
    UINT sleepFrame = 0;
};

// Everything one paint depends on. The selection is a drawable one.
struct VisualScene {
    PictureSelection selection;
    bool network = false;
    DWORD status = 0;
    LONG detail = 0;
    hub::EntryList<hub::BinEntryRecord> bins;
    // The source the printer feeds from; none when it is not known.
    std::optional<WORD> feeder;
    DWORD printingPictureBits = 0;  // "PrintingStatus", second word
    AnimationFrames frames;
};

// The bitmaps of one paint, in drawing order: background, printer, paper levels, the status's
// pictures, the duplex unit and the animation frames.
std::vector<PictureDraw> visualPaintList(const VisualScene& scene);

}  // namespace lampwin
