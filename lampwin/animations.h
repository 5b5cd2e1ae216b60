// The moving pictures of the visual pane, as plain state stepped by their timers: the data packet
// on the cable, the sheet coming out of the printer and the sleeping printer in power save.
#pragma once
#include <windows.h>

#include "visual_pictures.h"

namespace lampwin {

// Timer periods in milliseconds.
inline constexpr UINT kCablePeriod = 200;
inline constexpr UINT kPaperPeriod = 120;
inline constexpr UINT kSleepPeriod = 200;

// The cable piece and the packet running along it towards the printer. On the network the
// packet runs high from the computer to the hub and low from the hub to the printer.
struct CableAnimation {
    bool running = false;
    bool network = false;
    UINT packet = 0;
    POINT position{};
    POINT previous{};

    void start(bool overNetwork);
    void tick();
    void clear() { *this = CableAnimation{}; }
};

// One sheet coming out: frames 6502 to 6514 over the backdrop, then the animation stands still.
struct PaperAnimation {
    bool running = false;  // its timer ticks
    UINT backdrop = 0;     // 0: nothing shown
    UINT frame = 0;

    // A page was printed; the backdrop shows the sheets already out when the document had pages
    // before.
    void start(bool hadPages);
    // False once the last frame is shown: the timer stops.
    bool tick();
    // The document is done: the frame to draw once more (the last sheet out, or 0 when nothing
    // was shown); the animation is cleared.
    UINT finish();
    void clear() { *this = PaperAnimation{}; }
};

// The printer asleep: frames 6701 to 6708 in turn over its backdrop.
struct SleepAnimation {
    bool running = false;
    UINT backdrop = 0;
    UINT frame = 0;

    void start(bool paperInTray);
    void tick();
    void clear() { *this = SleepAnimation{}; }
};

// The frames a paint draws for the three animations.
AnimationFrames framesOf(const CableAnimation& cable, const PaperAnimation& paper,
                         const SleepAnimation& sleep);

// The sheet that has left the printer, drawn once when the document ends.
inline constexpr UINT kPaperLastFrame = 6515;
// The bare cable piece that covers where the packet was.
inline constexpr UINT kCablePiece = 15101;

}  // namespace lampwin
