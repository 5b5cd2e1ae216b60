// The status bar: the printer's model and where it is connected, in two parts, or one line of help
// for the menu item being selected.
#include <commctrl.h>

#include "hub/records.h"
#include "window_steps.h"
#include "module_strings.h"
#include "panes.h"

namespace lampwin {
namespace {

constexpr UINT kModelLabel = 1141;  // "機種 - "
constexpr UINT kPortLabel = 1142;   // "接続先 - "
constexpr UINT kSystemMenuHelp = 1201;
constexpr UINT kFirstPopupHelp = 1211;
constexpr int kPopupCount = 3;
constexpr int kModelPartRight = 227;
// The bar draws a part's text this far inside the part's edges.
constexpr int kPartTextInset = 3;
constexpr char kEllipsis[] = "...";

// Menu items whose help is the string of their own number.
constexpr UINT kItemsWithHelp[] = {111,         112,      113,        114,        115,     116,
                                   117,         141,      142,        SC_SIZE,    SC_MOVE, SC_MINIMIZE,
                                   SC_MAXIMIZE, SC_CLOSE, SC_RESTORE, SC_TASKLIST};

std::string loadString(UINT id) { return ModuleStrings(pswInstance()).load(id); }

// The string number of a selected menu item's help; 0 for an item without help.
UINT menuHelpString(UINT item, UINT flags) {
    if (flags & MF_POPUP) {
        if (flags & MF_SYSMENU) return kSystemMenuHelp;
        return item < kPopupCount ? kFirstPopupHelp + item : 0;
    }
    if (flags & MF_SEPARATOR) return 0;
    for (UINT id : kItemsWithHelp)
        if (id == item) return item;
    return 0;
}

// The model and port texts from the records read last.
void composeTexts(PSWData& data) {
    if (!data.items) return;
    data.modelText =
        hub::decodePrinterModel(data.items->record(hub::Item::PrinterModel)).value_or(std::string());
    data.portText.clear();
    if (std::optional<hub::PortRecord> port = hub::decodePort(data.items->record(hub::Item::Port))) {
        data.portText = port->portName;
        if (!port->computerName.empty()) data.portText += "(" + port->computerName + ")";
    }
}

int textWidth(HDC dc, const std::string& text) {
    SIZE size{};
    if (!GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size)) return 0;
    return size.cx;
}

// The room for text in a part of the bar.
int partTextWidth(HWND bar, int part, int fallbackWidth) {
    RECT r{};
    int width = SendMessageA(bar, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&r))
                    ? r.right - r.left
                    : fallbackWidth;
    return width - 2 * kPartTextInset;
}

void useBarFont(PSWData& data) {
    if (!data.statusBarFont) return;
    if (reinterpret_cast<HFONT>(SendMessageA(data.statusBar, WM_GETFONT, 0, 0)) != data.statusBarFont)
        SendMessageA(data.statusBar, WM_SETFONT, reinterpret_cast<WPARAM>(data.statusBarFont), TRUE);
}

void setParts(HWND bar, std::initializer_list<int> rightEdges) {
    int edges[2] = {};
    int count = 0;
    for (int edge : rightEdges) edges[count++] = edge;
    SendMessageA(bar, SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(edges));
}

}  // namespace

std::string fitText(HDC dc, const std::string& text, int width) {
    if (textWidth(dc, text) <= width) return text;
    if (textWidth(dc, kEllipsis) > width) return std::string();
    // Grow the beginning one character at a time; a two-byte character is taken whole or not at all.
    std::size_t kept = 0;
    while (kept < text.size()) {
        std::size_t next = kept + 1;
        if (IsDBCSLeadByte(static_cast<BYTE>(text[kept])) && next < text.size()) ++next;
        if (textWidth(dc, text.substr(0, next) + kEllipsis) > width) break;
        kept = next;
    }
    return text.substr(0, kept) + kEllipsis;
}

HWND createStatusBar(PSWData& data) {
    InitCommonControls();
    HWND bar =
        CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_BORDER, 0, 0, 0, 0, data.main,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kStatusBarId)), pswInstance(), nullptr);
    if (!bar) return nullptr;
    data.statusBar = bar;
    useBarFont(data);
    // The documented minimum counts the bar's vertical border twice on top of the drawing area.
    int borders[3] = {};
    SendMessageA(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    SendMessageA(bar, SB_SETMINHEIGHT, static_cast<WPARAM>(kStatusBarMinHeight - 2 * borders[1]), 0);
    showStatusBarParts(data);
    return bar;
}

void showStatusBarParts(PSWData& data) {
    composeTexts(data);
    // While a menu is open the bar shows the menu's help; the parts come back when it closes.
    if (!data.statusBar || data.menuSelecting) return;
    HWND bar = data.statusBar;
    useBarFont(data);
    setParts(bar, {kModelPartRight, kClientWidth});
    HDC dc = GetDC(bar);
    if (!dc) return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    std::string model =
        fitText(dc, loadString(kModelLabel) + data.modelText, partTextWidth(bar, 0, kModelPartRight));
    std::string port = fitText(dc, loadString(kPortLabel) + data.portText,
                               partTextWidth(bar, 1, kClientWidth - kModelPartRight));
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(model.c_str()));
    SendMessageA(bar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(port.c_str()));
}

void onMenuSelect(PSWData& data, UINT item, UINT flags, HMENU menu) {
    if (helpModeOn(data)) leaveHelpMode(data);
    if (flags == 0xFFFF && !menu) {
        data.menuSelecting = false;
        showStatusBarParts(data);
        return;
    }
    data.menuSelecting = true;
    if (!data.statusBar) return;
    UINT help = menuHelpString(item, flags);
    std::string text = help ? loadString(help) : std::string();
    setParts(data.statusBar, {kClientWidth});
    SendMessageA(data.statusBar, SB_SETTEXTA, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace lampwin
