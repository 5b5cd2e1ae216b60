// The information pane: the status icon and the long status text, and the icon's blinking while
// the printer needs attention (timer 301).
#include "guard.h"
#include "job_control.h"
#include "window_steps.h"
#include "notifications.h"
#include "module_strings.h"
#include "panes.h"
#include "procedures.h"
#include "status_texts.h"
#include "status_window.h"
#include "table_items.h"

namespace lampwin {
namespace {

// "ＭＳ Ｐゴシック" in the system code page.
constexpr char kFace[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr UINT kIconPeriod = 200;
constexpr int kIconPhases = 4;
constexpr RECT kLongTextBox{50, 13, 450, 29};

WORD alarmClassOf(const PSWData& data) { return statusEntry(data.status.status).alarmClass; }

// The icon stands a little higher than the pane's edge so that it lines up with the text.
int iconTop(const PSWData& data) { return 5 - GetSystemMetrics(newerLook(data) ? SM_CXEDGE : SM_CYBORDER); }

std::string longText(PSWData& data) {
    TableStatusItems items(*data.items, nullptr, nullptr);
    return composeLongText(data.status, items, ModuleStrings(pswInstance()));
}

void onPaint(HWND pane, PSWData& data) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(pane, &ps);
    if (!dc) return;
    if (data.statusIcon) DrawIcon(dc, 5, iconTop(data), data.statusIcon);
    std::string text = longText(data);
    if (!text.empty()) {
        HFONT font = createPaneFont(16);
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        int oldMode = SetBkMode(dc, TRANSPARENT);
        RECT box = kLongTextBox;
        DrawTextA(dc, text.c_str(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        SetBkMode(dc, oldMode);
        if (font) {
            SelectObject(dc, oldFont);
            DeleteObject(font);
        }
    }
    EndPaint(pane, &ps);
}

void stopIconTimer(PSWData& data) {
    if (data.main) KillTimer(data.main, PSW_TIMER_ICON);
    data.iconAnimating = false;
    data.iconPhase = 0;
}

void onIconTick(PSWData& data) {
    if (alarmClassOf(data) == hub::kAlarmNormal || !data.animation) {
        stopIconTimer(data);
    } else {
        data.iconPhase = (data.iconPhase + 1) % kIconPhases;
    }
    refreshStatusIcon(data);
    if (!IsIconic(data.main)) repaintInfoPane(data);
}

}  // namespace

HFONT createPaneFont(int height) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFace);
}

UINT statusIconNumber(const PSWData& data) {
    int phase = data.iconPhase >= 0 && data.iconPhase < kIconPhases ? data.iconPhase : 0;
    switch (alarmClassOf(data)) {
        case hub::kAlarmError:
            return 4041 + static_cast<UINT>(phase);
        case hub::kAlarmWarning:
            return 4051 + static_cast<UINT>(phase);
        default:
            return 4031;
    }
}

void refreshStatusIcon(PSWData& data) {
    data.statusIconNumber = statusIconNumber(data);
    // Icons loaded from a module are shared: they are never destroyed.
    data.statusIcon = LoadIconA(pswInstance(), MAKEINTRESOURCEA(data.statusIconNumber));
    if (!data.main) return;
    if (newerLook(data) && data.statusIcon)
        SendMessageA(data.main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(data.statusIcon));
    if (IsIconic(data.main)) InvalidateRect(data.main, nullptr, TRUE);
}

void paintIconicWindow(PSWData& data, HDC dc) {
    if (!dc || !data.main) return;
    RECT client{};
    GetClientRect(data.main, &client);
    auto background = reinterpret_cast<HBRUSH>(GetClassLongPtrA(data.main, GCLP_HBRBACKGROUND));
    FillRect(dc, &client, background ? background : GetSysColorBrush(COLOR_BTNFACE));
    if (data.statusIcon) DrawIcon(dc, 0, 0, data.statusIcon);
}

void repaintInfoPane(PSWData& data) {
    if (data.infoPane) InvalidateRect(data.infoPane, nullptr, TRUE);
}

void restartAnimations(PSWData& data) {
    // The icon blinks while the printer needs attention, when the user lets animations run.
    bool blink = data.animation && alarmClassOf(data) != hub::kAlarmNormal;
    if (blink && data.main) {
        if (!data.iconAnimating) {
            SetTimer(data.main, PSW_TIMER_ICON, kIconPeriod, IconTimerProc);
            data.iconAnimating = true;
        }
    } else {
        stopIconTimer(data);
    }
    refreshPictureAnimations(data);
    refreshStatusIcon(data);
    repaintInfoPane(data);
    // Showing the window comes here too, and a status that arrived while it was hidden placed no
    // balloon: the message frame follows the status shown.
    placeMessageFrame(data);
}

}  // namespace lampwin

INKW_EXPORT LRESULT CALLBACK InfoWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return lampwin::guarded("InfoWndProc", LRESULT(0), [&] {
        return lampwin::paintingPaneProc(hWnd, uMsg, wParam, lParam, lampwin::onPaint);
    });
}

INKW_EXPORT VOID CALLBACK IconTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    lampwin::guarded("IconTimerProc", 0, [&] {
        if (lampwin::PSWData* data = lampwin::pswDataOf(hWnd)) lampwin::onIconTick(*data);
        return 0;
    });
}
