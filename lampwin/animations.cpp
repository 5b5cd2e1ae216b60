// The steps of the cable, paper and sleep animations.
#include "animations.h"

namespace lampwin {
namespace {

// Steps three picture animations, each tick moving plain state that framesOf later turns into the
// frames to paint. Call start before tick, since a tick on a stopped animation changes nothing.
constexpr UINT kPacket = 15102;
constexpr UINT kPacketOther = 15103;
constexpr LONG kCableStart = 331;
constexpr LONG kCableEnd = 162;  // at this x or left of it the packet starts again
constexpr LONG kCableStep = 6;
constexpr LONG kHighRow = 97;
constexpr LONG kLowRow = 105;
constexpr LONG kHubLeave = 258;  // on the network the packet leaves the high cable here ...
constexpr LONG kHubExit = 223;   // ... and comes out of the hub here

constexpr UINT kPaperFirst = 6502;
constexpr UINT kPaperLast = 6514;
constexpr UINT kSleepFirst = 6701;
constexpr UINT kSleepLast = 6708;

}  // namespace

void CableAnimation::start(bool overNetwork) {
    running = true;
    network = overNetwork;
    packet = kPacket;
    position = POINT{kCableStart, network ? kHighRow : kLowRow};
    previous = position;
}

void CableAnimation::tick() {
    if (!running) return;
    // Kept so that the paint can cover the old place with the bare cable piece.
    previous = position;
    LONG x = position.x - kCableStep;
    LONG y = kLowRow;
    if (x <= kCableEnd) x = kCableStart;
    if (network) {
        // On the network x runs 331, 325 and so on to 259 on the high row; the next step, 253,
        // falls inside the hub and jumps to 223 on the low row.
        if (x >= kHubLeave + 1) {
            y = kHighRow;
        } else if (x > kHubExit) {
            x = kHubExit;
        }
    }
    position = POINT{x, y};
    // Each stretch of cable begins with the same picture, then the two alternate.
    bool fresh = x == kCableStart || (network && x == kHubExit);
    packet = fresh ? kPacket : (packet == kPacket ? kPacketOther : kPacket);
}

void PaperAnimation::start(bool hadPages) {
    running = true;
    backdrop = hadPages ? 6582 : 6581;
    frame = kPaperFirst;
}

bool PaperAnimation::tick() {
    if (!running) return false;
    // Twelve ticks lead from 6502 to 6514; the twelfth stops the timer but leaves the backdrop
    // set, so the last frame stays visible.
    if (frame < kPaperLast) ++frame;
    if (frame >= kPaperLast) running = false;
    return running;
}

UINT PaperAnimation::finish() {
    // Must be read before clear, which resets the backdrop.
    UINT last = backdrop ? kPaperLastFrame : 0;
    clear();
    return last;
}

void SleepAnimation::start(bool paperInTray) {
    running = true;
    backdrop = paperInTray ? 6732 : 6731;
    // Starts at 6702; 6701 first appears after the wrap from 6708.
    frame = kSleepFirst + 1;
}

void SleepAnimation::tick() {
    if (!running) return;
    frame = frame >= kSleepLast ? kSleepFirst : frame + 1;
}

AnimationFrames framesOf(const CableAnimation& cable, const PaperAnimation& paper,
                         const SleepAnimation& sleep) {
    AnimationFrames f;
    if (cable.running) {
        f.cablePiece = kCablePiece;
        f.cablePrevious = cable.previous;
        f.cablePacket = cable.packet;
        f.cablePosition = cable.position;
    }
    // Tests the backdrop, not running, because the sheet is still drawn after its timer has
    // stopped.
    if (paper.backdrop) {
        f.paperBackdrop = paper.backdrop;
        f.paperFrame = paper.frame;
    }
    if (sleep.running) {
        f.sleepBackdrop = sleep.backdrop;
        f.sleepFrame = sleep.frame;
    }
    return f;
}

}  // namespace lampwin
