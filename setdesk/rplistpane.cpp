// The list panes and their owner-drawn lines.
#include "rplistpane.h"

#include <algorithm>

#include "paneres.h"
#include "rpitem.h"

namespace {

constexpr int kMaxLines = 4;
constexpr COLORREF kMarkedOnHighlight = RGB(255, 255, 0);
constexpr COLORREF kMarkedOnWindow = RGB(0, 0, 255);
constexpr COLORREF kFocusDark = RGB(0, 0, 0);
constexpr COLORREF kFocusLight = RGB(255, 255, 255);
// "ＭＳ Ｐゴシック" in the system code page.
constexpr char kFace[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

// A dotted frame of alternating light and dark pixels just inside rect.
void dottedFrame(HDC dc, const RECT& rect) {
    int w = rect.right - rect.left;
    int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    int n = 0;
    auto dot = [&](int x, int y) { SetPixel(dc, x, y, (n++ % 2) ? kFocusDark : kFocusLight); };
    for (int x = 0; x < w; ++x) dot(rect.left + x, rect.top);
    for (int y = 1; y < h; ++y) dot(rect.right - 1, rect.top + y);
    for (int x = w - 2; x >= 0; --x) dot(rect.left + x, rect.bottom - 1);
    for (int y = h - 2; y > 0; --y) dot(rect.left, rect.top + y);
}

}  // namespace

CRPListPane::CRPListPane(CRPItem& item, UINT templateId) : CRPDialogPane(item, templateId) {}

CRPChoiceItem* CRPListPane::Choices() const { return dynamic_cast<CRPChoiceItem*>(&m_item); }

HWND CRPListPane::List() const { return GetDlgItem(m_hWnd, IDC_PANE_LIST); }

std::vector<int> CRPListPane::LineHeights(int listHeight, int choices) {
    std::vector<int> heights;
    if (choices <= 0) return heights;
    const int inner = std::max(0, listHeight - 4);
    const int lines = std::min(choices, kMaxLines);
    const int each = inner / lines;
    heights.assign(static_cast<std::size_t>(choices), each);
    heights.back() += inner - each * lines;
    return heights;
}

void CRPListPane::Fill() {
    HWND list = List();
    m_shown = m_item.GetChoices();
    RECT rect{};
    GetWindowRect(list, &rect);
    m_heights = LineHeights(rect.bottom - rect.top, static_cast<int>(m_shown.size()));
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The list box's lines share one height; the last line is drawn down to the bottom so that
    // it takes the remainder.
    if (!m_heights.empty()) SendMessageA(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(m_heights.front(), 0));
    for (const std::string& choice : m_shown)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
}

void CRPListPane::OnInit() {
    Fill();
    m_marked = m_item.GetPosition();
    UpdateControl();
}

void CRPListPane::UpdateControl() {
    HWND list = List();
    if (!list) return;
    // The paper source's choices follow the bin list.
    if (m_item.GetChoices() != m_shown) Fill();
    CRPChoiceItem* choices = Choices();
    int position = choices ? choices->GetSelected() : m_item.GetPosition();
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
    EnableWindow(list, m_item.IsEnabled() ? TRUE : FALSE);
    InvalidateRect(list, nullptr, TRUE);
}

void CRPListPane::Sync() {
    m_marked = m_item.GetPosition();
    Update();
}

bool CRPListPane::Focus() {
    HWND list = List();
    if (!list || !IsWindowEnabled(list)) return false;
    SetFocus(list);
    return true;
}

bool CRPListPane::OnCommand(int id, int code, HWND control) {
    if (id != IDC_PANE_LIST || code != LBN_SELCHANGE) return false;
    int selected = static_cast<int>(SendMessageA(control, LB_GETCURSEL, 0, 0));
    if (selected < 0) return true;
    m_item.SelectChoice(selected);
    NotifyView();
    return true;
}

bool CRPListPane::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_DRAWITEM: {
            auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (draw->CtlID != IDC_PANE_LIST) return false;
            DrawLine(*draw);
            *result = TRUE;
            return true;
        }
        default:
            return false;
    }
}

void CRPListPane::DrawLine(const DRAWITEMSTRUCT& item) {
    const bool hasLine = item.itemID < m_shown.size();
    const int line = static_cast<int>(item.itemID);
    const int width = item.rcItem.right - item.rcItem.left;
    // Every line's text has the font of the shared line height; the last line's remainder is
    // only more background.
    const int lineHeight = item.rcItem.bottom - item.rcItem.top;
    int height = lineHeight;
    if (hasLine && line < static_cast<int>(m_heights.size()) && line + 1 == static_cast<int>(m_shown.size()))
        height = m_heights.back();
    if (width <= 0 || height <= 0) return;
    const bool marked = hasLine && line == m_marked;
    const bool enabled = IsWindowEnabled(item.hwndItem) != FALSE;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;

    COLORREF back, text;
    if (!enabled) {
        back = GetSysColor(COLOR_BTNFACE);
        text = marked ? kMarkedOnHighlight : GetSysColor(COLOR_GRAYTEXT);
    } else if (selected) {
        back = GetSysColor(COLOR_HIGHLIGHT);
        text = marked ? kMarkedOnHighlight : GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else {
        back = GetSysColor(COLOR_WINDOW);
        text = marked ? kMarkedOnWindow : GetSysColor(COLOR_WINDOWTEXT);
    }

    // The line is drawn off-screen and copied, so that it never flickers between its steps.
    HDC memory = CreateCompatibleDC(item.hDC);
    HBITMAP bitmap = CreateCompatibleBitmap(item.hDC, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT local{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(memory, &local, brush);
    DeleteObject(brush);
    if (hasLine) {
        HFONT font =
            CreateFontA(lineHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kFace);
        HGDIOBJ oldFont = SelectObject(memory, font);
        SetBkMode(memory, TRANSPARENT);
        SetTextColor(memory, text);
        RECT textRect{4, 0, width - 2, lineHeight};
        const std::string& choice = m_shown[static_cast<std::size_t>(line)];
        DrawTextA(memory, choice.c_str(), static_cast<int>(choice.size()), &textRect,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(memory, oldFont);
        DeleteObject(font);
    }
    if (item.itemState & ODS_FOCUS) dottedFrame(memory, local);
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}
