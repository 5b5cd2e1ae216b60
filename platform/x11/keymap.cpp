// X key symbols to the virtual keys of the Japanese keyboard. Printable keys are named by the
// symbol of their unshifted level, so a key means the same virtual key whichever shift is held.
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <windows.h>

#include "x11.h"

namespace inkw::x11 {

// Turns an X key symbol into a virtual key and its extended flag, in two stages. Letters, digits,
// function keys and keypad digits form unbroken runs in both numberings, so arithmetic on the
// offset covers them; whatever is left is looked up in a table. The function keeps no state and
// looks at neither modifiers nor the keyboard layout, so the caller has to pass the symbol of the
// unshifted level.
KeyName virtualKeyOf(unsigned long ks) {
    // Virtual keys for letters are the capitals' ASCII codes, so XK_c, two past XK_a, becomes 'A'
    // + 2 = 'C'. Both cases of a letter give one key.
    if (ks >= XK_a && ks <= XK_z) return {UINT('A' + (ks - XK_a)), false};
    if (ks >= XK_A && ks <= XK_Z) return {UINT(ks), false};
    if (ks >= XK_0 && ks <= XK_9) return {UINT(ks), false};
    // The offset carries over: XK_F5 is four past XK_F1 and gives VK_F1 + 4, which is VK_F5.
    if (ks >= XK_F1 && ks <= XK_F24) return {UINT(VK_F1 + (ks - XK_F1)), false};
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return {UINT(VK_NUMPAD0 + (ks - XK_KP_0)), false};
    struct Row {
        unsigned long ks;
        UINT vk;
        // Tells apart keys that share a virtual key: XK_Insert is extended and XK_KP_Insert is
        // not, while for Enter it is the keypad's key that is extended.
        bool extended;
    };
    static const Row rows[] = {
        {XK_BackSpace, VK_BACK, false},
        {XK_Tab, VK_TAB, false},
        {XK_ISO_Left_Tab, VK_TAB, false},
        {XK_Return, VK_RETURN, false},
        {XK_KP_Enter, VK_RETURN, true},
        {XK_Escape, VK_ESCAPE, false},
        {XK_space, VK_SPACE, false},
        {XK_Pause, VK_PAUSE, false},
        {XK_Print, VK_SNAPSHOT, true},
        {XK_Insert, VK_INSERT, true},
        {XK_Delete, VK_DELETE, true},
        {XK_Home, VK_HOME, true},
        {XK_End, VK_END, true},
        {XK_Prior, VK_PRIOR, true},
        {XK_Next, VK_NEXT, true},
        {XK_Left, VK_LEFT, true},
        {XK_Up, VK_UP, true},
        {XK_Right, VK_RIGHT, true},
        {XK_Down, VK_DOWN, true},
        {XK_KP_Insert, VK_INSERT, false},
        {XK_KP_Delete, VK_DELETE, false},
        {XK_KP_Home, VK_HOME, false},
        {XK_KP_End, VK_END, false},
        {XK_KP_Prior, VK_PRIOR, false},
        {XK_KP_Next, VK_NEXT, false},
        {XK_KP_Left, VK_LEFT, false},
        {XK_KP_Up, VK_UP, false},
        {XK_KP_Right, VK_RIGHT, false},
        {XK_KP_Down, VK_DOWN, false},
        {XK_KP_Begin, VK_CLEAR, false},
        {XK_KP_Multiply, VK_MULTIPLY, false},
        {XK_KP_Add, VK_ADD, false},
        {XK_KP_Subtract, VK_SUBTRACT, false},
        {XK_KP_Decimal, VK_DECIMAL, false},
        {XK_KP_Divide, VK_DIVIDE, true},
        {XK_Shift_L, VK_SHIFT, false},
        {XK_Shift_R, VK_SHIFT, false},
        {XK_Control_L, VK_CONTROL, false},
        {XK_Control_R, VK_CONTROL, true},
        {XK_Alt_L, VK_MENU, false},
        {XK_Meta_L, VK_MENU, false},
        {XK_Alt_R, VK_MENU, true},
        {XK_Meta_R, VK_MENU, true},
        {XK_ISO_Level3_Shift, VK_MENU, true},
        {XK_Super_L, VK_LWIN, true},
        {XK_Super_R, VK_RWIN, true},
        {XK_Menu, VK_APPS, true},
        {XK_Caps_Lock, VK_CAPITAL, false},
        {XK_Num_Lock, VK_NUMLOCK, true},
        {XK_Scroll_Lock, VK_SCROLL, false},
        // The Japanese keyboard's own keys.
        {XK_Zenkaku_Hankaku, VK_KANJI, false},
        {XK_Kanji, VK_KANJI, false},
        {XK_Henkan, VK_CONVERT, false},
        {XK_Muhenkan, VK_NONCONVERT, false},
        {XK_Hiragana_Katakana, VK_KANA, false},
        {XK_Hiragana, VK_KANA, false},
        {XK_Katakana, VK_KANA, false},
        {XK_Eisu_toggle, VK_CAPITAL, false},
        // Printable keys by their unshifted symbol on the Japanese layout (":" and ";" have keys of
        // their own there), and the symbols other layouts put on the same places.
        {XK_minus, 0xBD, false},
        {XK_asciicircum, 0xDE, false},
        {XK_yen, 0xDC, false},
        {XK_backslash, 0xE2, false},
        {XK_at, 0xC0, false},
        {XK_bracketleft, 0xDB, false},
        {XK_bracketright, 0xDD, false},
        {XK_semicolon, 0xBB, false},
        {XK_colon, 0xBA, false},
        {XK_comma, 0xBC, false},
        {XK_period, 0xBE, false},
        {XK_slash, 0xBF, false},
        {XK_equal, 0xBB, false},
        {XK_apostrophe, 0xDE, false},
        {XK_grave, 0xC0, false},
    };
    // The first match wins, so a second row for the same symbol would never be reached, nor would
    // a row for a symbol the ranges above already take. Several symbols may share one virtual key,
    // as semicolon and equal do with 0xBB.
    for (const Row& r : rows)
        if (r.ks == ks) return {r.vk, r.extended};
    // A symbol found nowhere gives an empty name; deliverKey sends a press without a virtual key
    // as its text alone.
    return {};
}

}  // namespace inkw::x11
