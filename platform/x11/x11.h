// The X11 display: each visible top-level window of the process shown as an X window, drawn from
// the window's picture, and the person's pointer and keys handed to the window's thread as input.
// One thread per process owns the connection; the window threads talk to it through commands and
// it answers them through tasks run on their queues.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace inkw::x11 {

// Which display the process uses: INKWARDEN_DISPLAY=headless or x11; without it, X11 when
// DISPLAY names a display.
enum class Choice { Headless, X11 };
Choice chosenBackend();

// What the connection thread hands to a window's thread.
struct PointerEvent {
    enum class Kind { Move, Press, Release } kind = Kind::Move;
    HWND top = nullptr;  // the X window's top-level window
    POINT screen{};
    int button = 0;      // 1 left, 2 middle, 3 right, 4/5 wheel up/down, 6/7 wheel left/right
    unsigned state = 0;  // X modifier and button mask before the event
    uint32_t time = 0;   // X server time in milliseconds
};
struct KeyEvent {
    HWND top = nullptr;
    bool press = true;
    bool repeat = false;  // a held key's repetition
    UINT vk = 0;
    bool extended = false;
    UINT scan = 0;
    unsigned state = 0;
    std::string text;              // CP932, what the key or the input method typed (may be empty)
    bool fromInputMethod = false;  // committed text without a key of its own
};

// Runs on the window's thread: hit tests, capture, activation, cursors, double clicks, then the
// messages into its input queue.
void deliverPointer(const PointerEvent& e);
void deliverKey(const KeyEvent& e);

// A press counts as the second of a double click when it follows the first on the same window
// and button within the double-click time and the double-click rectangle.
struct Press {
    HWND hwnd = nullptr;
    UINT message = 0;  // the button-down message of the first press (client or non-client)
    uint32_t time = 0;
    POINT screen{};
};
bool isDoubleClick(const Press& first, const Press& second, UINT doubleClickTime, SIZE box);

// The virtual key of an X key symbol as the Japanese keyboard names its keys; 0 when none.
struct KeyName {
    UINT vk = 0;
    bool extended = false;
};
KeyName virtualKeyOf(unsigned long keysym);

// The desktop's notification service, where a desktop runs; gives up quietly without one (false:
// no session bus or no client for it). The request goes out in the background.
bool notifyDesktop(const std::string& summaryUtf8, const std::string& bodyUtf8);

}  // namespace inkw::x11
