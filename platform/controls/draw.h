// The classic look of the standard controls, drawn with the system's drawing functions.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace inkw::controls {

struct ButtonLook {
    UINT type = 0;
    DWORD style = 0;
    UINT check = 0;
    bool pushed = false;
    bool focused = false;
    bool enabled = true;
    HFONT font = nullptr;
};
void drawButton(HWND hwnd, HDC dc, const ButtonLook& look);

void drawStatic(HWND hwnd, HDC dc, DWORD style, HFONT font, HANDLE image);

struct EditLook {
    std::string shown;  // the text as shown (password characters already in place)
    int selStart = 0, selEnd = 0;
    bool focused = false;
    bool enabled = true;
    bool readOnly = false;
    HFONT font = nullptr;
};
void drawEdit(HWND hwnd, HDC dc, const EditLook& look);

struct ListLook {
    std::vector<std::string> texts;  // the visible items, from the top index
    int top = 0;
    int selected = -1;
    int itemHeight = 16;
    bool focused = false;
    bool enabled = true;
    HFONT font = nullptr;
};
void drawList(HWND hwnd, HDC dc, const ListLook& look);

void drawComboField(HWND hwnd, HDC dc, const std::string& text, bool focused, bool enabled, bool dropped,
                    int fieldHeight, HFONT font);

}  // namespace inkw::controls
