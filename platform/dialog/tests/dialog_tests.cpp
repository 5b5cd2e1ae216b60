// The dialog manager through its Win32 surface: creation order and the focus rule, the template's
// rectangles, Tab and arrow navigation, the default button, mnemonics, edit limits and the modal
// loop answered by automation. Expected sequences were recorded from Windows' dialog manager.
#include <windows.h>

#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/codepage.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "dialog_ids.h"

namespace {

using inkw_test::query;

struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> g_seen;
INT_PTR g_initAnswer = TRUE;
INT_PTR g_endInInit = -1;  // EndDialog from WM_INITDIALOG with this result when not -1

INT_PTR CALLBACK recordingProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back({msg, wParam, lParam});
    switch (msg) {
        case WM_INITDIALOG:
            if (g_endInInit != -1) EndDialog(dlg, g_endInInit);
            return g_initAnswer;
        case WM_COMMAND:
            // Modal tests end on a button; modeless ones only listen.
            if (GetWindowLongPtrA(dlg, DWLP_USER) && HIWORD(wParam) == BN_CLICKED)
                EndDialog(dlg, LOWORD(wParam));
            return TRUE;
    }
    return FALSE;
}

// The dialog manager's own loop: what a program's message loop does for a modeless dialog.
void pump(HWND dlg) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageA(dlg, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void key(HWND dlg, UINT vk, bool shift = false) {
    HWND to = GetFocus();
    if (shift) PostMessageA(to, WM_KEYDOWN, VK_SHIFT, 1);
    PostMessageA(to, WM_KEYDOWN, vk, 1);
    PostMessageA(to, WM_KEYUP, vk, LPARAM(0xC0000001u));
    if (shift) PostMessageA(to, WM_KEYUP, VK_SHIFT, LPARAM(0xC0000001u));
    pump(dlg);
}

void altChar(HWND dlg, char c) {
    PostMessageA(GetFocus(), WM_SYSCHAR, WPARAM(BYTE(c)), LPARAM(1) << 29);
    pump(dlg);
}

void type(HWND dlg, const std::string& cp932) {
    for (char c : cp932) PostMessageA(GetFocus(), WM_CHAR, WPARAM(BYTE(c)), 1);
    pump(dlg);
}

std::string text(HWND hwnd) { return inkw::automation::windowText(hwnd); }
std::string sjis(const char* utf8) { return inkw::cp932::fromUtf8(utf8); }

// The notifications a control sent its dialog, in order.
std::vector<WORD> notices(int id) {
    std::vector<WORD> out;
    for (const Seen& s : g_seen)
        if (s.msg == WM_COMMAND && LOWORD(s.wParam) == id) out.push_back(HIWORD(s.wParam));
    return out;
}

class Dialogs : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        g_seen.clear();
        g_initAnswer = TRUE;
        g_endInInit = -1;
    }
    HWND open() {
        HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_EVERY), nullptr, recordingProc, 0);
        EXPECT_NE(dlg, nullptr);
        pump(dlg);
        return dlg;
    }
};

// ---- Creation ----

TEST_F(Dialogs, CreationSendsFontThenInitDialogAndFocusesTheFirstTabStop) {
    // Windows: with TRUE the focus is set before the dialog is shown; with FALSE the dialog
    // manager still focuses the first tab stop when the dialog is activated.
    struct Case {
        INT_PTR answer;
        std::vector<UINT> order;  // WM_COMMAND stands for the edit's EN_SETFOCUS
    };
    const Case cases[] = {
        {TRUE, {WM_SETFONT, WM_INITDIALOG, WM_COMMAND, WM_SHOWWINDOW}},
        {FALSE, {WM_SETFONT, WM_INITDIALOG, WM_SHOWWINDOW, WM_COMMAND}},
    };
    for (const Case& c : cases) {
        g_seen.clear();
        g_initAnswer = c.answer;
        HWND dlg = open();
        HWND name = GetDlgItem(dlg, IDC_NAME);
        std::vector<UINT> order;
        HFONT font = nullptr;
        for (const Seen& s : g_seen) {
            if (s.msg == WM_SETFONT) font = reinterpret_cast<HFONT>(s.wParam);
            if (s.msg == WM_INITDIALOG) {
                EXPECT_EQ(reinterpret_cast<HWND>(s.wParam), name);
            }
            bool focusNote = s.msg == WM_COMMAND && s.wParam == MAKEWPARAM(IDC_NAME, EN_SETFOCUS);
            if (s.msg == WM_SETFONT || s.msg == WM_INITDIALOG || s.msg == WM_SHOWWINDOW || focusNote)
                order.push_back(s.msg);
        }
        EXPECT_EQ(order, c.order) << "answer " << c.answer;
        EXPECT_EQ(GetFocus(), name);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0)), font);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageA(dlg, IDC_TRAYS, WM_GETFONT, 0, 0)), font);
        char face[64] = {};
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        GetTextFaceA(dc, sizeof face, face);
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_STREQ(face, "MS UI Gothic");
        char cls[16];
        GetClassNameA(dlg, cls, sizeof cls);
        EXPECT_STREQ(cls, "#32770");
        EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
        DestroyWindow(dlg);
    }
}

// ---- Activation ----

// A dialog whose WM_INITDIALOG focused nothing takes the focus itself when it is first activated,
// and its WM_SETFOCUS hands it on to the first tab stop (the dialog then sees WM_KILLFOCUS naming
// that control). Deactivated, it keeps the control focused last and gives it straight back on the
// next activation; a kept control disabled meanwhile goes the first way again.
TEST_F(Dialogs, ActivationSavesTheFocusedControlAndGivesItBack) {
    using Focus = std::vector<std::pair<UINT, HWND>>;  // the dialog's WM_KILLFOCUS names the taker
    auto focusMessages = [] {
        Focus out;
        for (const Seen& s : g_seen)
            if (s.msg == WM_SETFOCUS)
                out.push_back({s.msg, nullptr});
            else if (s.msg == WM_KILLFOCUS)
                out.push_back({s.msg, reinterpret_cast<HWND>(s.wParam)});
        return out;
    };
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    for (INT_PTR answer : {TRUE, FALSE}) {
        SCOPED_TRACE(answer ? "WM_INITDIALOG answered TRUE" : "WM_INITDIALOG answered FALSE");
        g_seen.clear();
        g_initAnswer = answer;
        HWND dlg = open();
        HWND name = GetDlgItem(dlg, IDC_NAME), copies = GetDlgItem(dlg, IDC_COPIES);
        EXPECT_EQ(focusMessages(), (answer ? Focus{} : Focus{{WM_SETFOCUS, nullptr}, {WM_KILLFOCUS, name}}));
        EXPECT_EQ(GetFocus(), name);

        SetFocus(copies);
        g_seen.clear();
        SetActiveWindow(other);
        pump(dlg);
        EXPECT_EQ(GetActiveWindow(), other);
        EXPECT_FALSE(IsChild(dlg, GetFocus()));
        EXPECT_EQ(focusMessages(), Focus{});  // the control lost the focus, not the dialog

        g_seen.clear();
        SetActiveWindow(dlg);
        pump(dlg);
        EXPECT_EQ(GetFocus(), copies);
        EXPECT_EQ(focusMessages(), Focus{});

        SetActiveWindow(other);
        EnableWindow(copies, FALSE);
        g_seen.clear();
        SetActiveWindow(dlg);
        pump(dlg);
        EXPECT_EQ(GetFocus(), name);
        EXPECT_EQ(focusMessages(), (Focus{{WM_SETFOCUS, nullptr}, {WM_KILLFOCUS, name}}));
        DestroyWindow(dlg);
    }
    DestroyWindow(other);
}

TEST_F(Dialogs, ControlsLandOnTheirTemplateRectanglesInTheTemplateFont) {
    HWND dlg = open();
    // The base units of the template font, measured the documented way.
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS UI Gothic");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE letters{};
    TEXTMETRICA tm{};
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    int baseX = int((letters.cx / 26 + 1) / 2), baseY = int(tm.tmHeight);
    RECT unit{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dlg, &unit));
    EXPECT_EQ(unit.right, baseX);
    EXPECT_EQ(unit.bottom, baseY);

    // Place and size map separately, each rounded on its own.
    auto mapped = [&](int x, int y, int cx, int cy) {
        RECT r{x, y, cx, cy};
        MapDialogRect(dlg, &r);
        return RECT{r.left, r.top, r.left + r.right, r.top + r.bottom};
    };
    auto placed = [&](int id) {
        RECT r;
        GetWindowRect(GetDlgItem(dlg, id), &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    struct Place {
        int id, x, y, cx, cy;
    };
    const Place exact[] = {
        {IDC_NAME_LABEL, 7, 7, 40, 8},  {IDC_NAME, 50, 5, 80, 12},     {IDC_PASSWORD, 50, 20, 80, 12},
        {IDC_COPIES, 50, 35, 30, 12},   {IDC_PAPER, 7, 50, 90, 44},    {IDC_A4, 12, 60, 40, 10},
        {IDC_LETTER, 52, 60, 40, 10},   {IDC_DUPLEX, 105, 52, 60, 10}, {IDC_SWATCH, 7, 100, 40, 14},
        {IDC_PICTURE, 50, 100, 30, 14}, {IDC_JOBS, 90, 98, 60, 20},    {IDOK, 110, 140, 50, 14},
        {IDCANCEL, 163, 140, 50, 14},
    };
    for (const Place& p : exact) {
        RECT want = mapped(p.x, p.y, p.cx, p.cy), got = placed(p.id);
        EXPECT_TRUE(EqualRect(&want, &got)) << "control " << p.id << ": " << got.left << "," << got.top << " "
                                            << got.right << "," << got.bottom << " want " << want.left << ","
                                            << want.top << " " << want.right << "," << want.bottom;
    }
    // A list box shows whole items only; a drop-down list is as high as its field.
    RECT trays = placed(IDC_TRAYS), traysWant = mapped(140, 5, 73, 40);
    RECT traysClient;
    GetClientRect(GetDlgItem(dlg, IDC_TRAYS), &traysClient);
    LRESULT itemHeight = SendDlgItemMessageA(dlg, IDC_TRAYS, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_EQ(itemHeight, tm.tmHeight);
    EXPECT_EQ(traysClient.bottom % itemHeight, 0);
    EXPECT_LE(trays.bottom, traysWant.bottom);
    EXPECT_GT(trays.bottom, traysWant.bottom - itemHeight);
    RECT model = placed(IDC_MODEL), modelWant = mapped(105, 78, 108, 60);
    EXPECT_EQ(model.left, modelWant.left);
    EXPECT_EQ(model.right, modelWant.right);
    EXPECT_LT(model.bottom - model.top, modelWant.bottom - modelWant.top);
    RECT dropped;
    SendDlgItemMessageA(dlg, IDC_MODEL, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, modelWant.bottom - modelWant.top);
    // The template gives the client area, placed at its x and y.
    RECT client, whole = mapped(10, 20, 220, 160);
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, whole.right - whole.left);
    EXPECT_EQ(client.bottom, whole.bottom - whole.top);
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    EXPECT_EQ(origin.x, whole.left);
    EXPECT_EQ(origin.y, whole.top);
    DestroyWindow(dlg);
}

// ---- Navigation ----

TEST_F(Dialogs, TabVisitsTabStopsInTemplateOrderSkippingHiddenAndDisabledOnes) {
    HWND dlg = open();
    const int forward[] = {IDC_PASSWORD, IDC_COPIES, IDC_SERIAL, IDC_A4, IDC_DUPLEX, IDC_MANUAL, IDC_TRAYS,
                           IDC_MODEL,    IDC_SWATCH, IDC_JOBS,   IDOK,   IDCANCEL,   IDC_NAME};
    for (int id : forward) {
        key(dlg, VK_TAB);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    key(dlg, VK_TAB, true);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    key(dlg, VK_TAB, true);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);

    // A disabled control is passed over; in a radio group Tab stops at the checked button.
    EnableWindow(GetDlgItem(dlg, IDC_SERIAL), FALSE);
    CheckRadioButton(dlg, IDC_A4, IDC_LETTER, IDC_B5);
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_COPIES)), TRUE);
    key(dlg, VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_B5);
    EXPECT_EQ(GetNextDlgTabItem(dlg, GetDlgItem(dlg, IDC_NAME), TRUE), GetDlgItem(dlg, IDCANCEL));
    EXPECT_EQ(GetNextDlgTabItem(dlg, nullptr, FALSE), GetDlgItem(dlg, IDC_NAME));
    DestroyWindow(dlg);
}

TEST_F(Dialogs, ArrowsMoveWithinTheRadioGroupAndCheckAutomaticButtons) {
    HWND dlg = open();
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_A4)), TRUE);
    SendDlgItemMessageA(dlg, IDC_A4, BM_CLICK, 0, 0);
    ASSERT_EQ(IsDlgButtonChecked(dlg, IDC_A4), UINT(BST_CHECKED));
    struct Step {
        UINT vk;
        int focus;
    };
    // The group runs from A4 to the control before the next WS_GROUP and wraps around.
    const Step steps[] = {
        {VK_DOWN, IDC_B5}, {VK_RIGHT, IDC_LETTER}, {VK_DOWN, IDC_A4}, {VK_UP, IDC_LETTER}, {VK_LEFT, IDC_B5}};
    for (const Step& s : steps) {
        key(dlg, s.vk);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus);
        for (int id : {IDC_A4, IDC_B5, IDC_LETTER})
            EXPECT_EQ(IsDlgButtonChecked(dlg, id), UINT(id == s.focus ? BST_CHECKED : BST_UNCHECKED)) << id;
    }
    EXPECT_EQ(notices(IDC_B5), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
    // Only the checked radio button keeps WS_TABSTOP.
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(dlg, IDC_A4), GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(dlg, IDC_B5), GWL_STYLE) & WS_TABSTOP);
    key(dlg, VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_DUPLEX);
    // A plain check box does not change with the arrows; an edit takes them itself.
    key(dlg, VK_DOWN);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_MANUAL);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_MANUAL), UINT(BST_UNCHECKED));
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_NAME)), TRUE);
    key(dlg, VK_DOWN);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    DestroyWindow(dlg);
}

TEST_F(Dialogs, DefaultButtonFollowsTheFocusAndEnterAndEscChooseButtons) {
    HWND dlg = open();
    HWND ok = GetDlgItem(dlg, IDOK), cancel = GetDlgItem(dlg, IDCANCEL);
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    auto looksDefault = [](HWND b) {
        return (GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    };
    auto lastCommand = [] {
        for (auto it = g_seen.rbegin(); it != g_seen.rend(); ++it)
            if (it->msg == WM_COMMAND && HIWORD(it->wParam) == BN_CLICKED) return int(LOWORD(it->wParam));
        return 0;
    };
    key(dlg, VK_RETURN);  // from the edit
    EXPECT_EQ(lastCommand(), IDOK);
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
    EXPECT_TRUE(looksDefault(cancel));
    EXPECT_FALSE(looksDefault(ok));
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    key(dlg, VK_RETURN);
    EXPECT_EQ(lastCommand(), IDCANCEL);
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_NAME)), TRUE);
    EXPECT_TRUE(looksDefault(ok));
    EXPECT_FALSE(looksDefault(cancel));
    g_seen.clear();
    key(dlg, VK_ESCAPE);
    EXPECT_EQ(lastCommand(), IDCANCEL);
    // DM_SETDEFID moves the default; a disabled default makes Enter do nothing.
    SendMessageA(dlg, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_TRUE(looksDefault(cancel));
    g_seen.clear();
    key(dlg, VK_RETURN);
    EXPECT_EQ(lastCommand(), IDCANCEL);
    EnableWindow(cancel, FALSE);
    g_seen.clear();
    key(dlg, VK_RETURN);
    EXPECT_EQ(lastCommand(), 0);
    DestroyWindow(dlg);
}

TEST_F(Dialogs, MnemonicsFocusTheLabelledControlOrClickTheButton) {
    HWND dlg = open();
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDOK)), TRUE);
    altChar(dlg, 'n');  // the label "名前(&N):" hands the focus on to its edit
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    altChar(dlg, 'P');
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PASSWORD);
    altChar(dlg, 'd');
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_DUPLEX);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_DUPLEX), UINT(BST_CHECKED));
    // On a control that takes no characters, a plain letter is a mnemonic too.
    type(dlg, "b");
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_B5);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_B5), UINT(BST_CHECKED));
    // A Japanese label's double mnemonic: the Latin letter after 0x1E is the one the keyboard gives.
    SetWindowTextA(GetDlgItem(dlg, IDC_DUPLEX), "\x97\xBC\x96\xCA(\x1EU\x1F\xD8)");
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDOK)), TRUE);
    altChar(dlg, 'u');
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_DUPLEX);
    // In an edit the letter is typed.
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_NAME)), TRUE);
    type(dlg, "m");
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_NAME);
    EXPECT_EQ(text(GetDlgItem(dlg, IDC_NAME)), "m");
    DestroyWindow(dlg);
}

// ---- Edit controls in a dialog ----

TEST_F(Dialogs, EditLimitsCountCp932BytesAndNeverSplitACharacter) {
    HWND dlg = open();
    HWND name = GetDlgItem(dlg, IDC_NAME);
    EXPECT_EQ(SendMessageA(name, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageA(name, EM_LIMITTEXT, 5, 0);
    g_seen.clear();
    type(dlg, "abcdefg");
    EXPECT_EQ(text(name), "abcde");
    std::vector<WORD> got = notices(IDC_NAME);
    std::vector<WORD> want;
    for (int i = 0; i < 5; ++i) want.insert(want.end(), {EN_UPDATE, EN_CHANGE});
    want.insert(want.end(), {EN_MAXTEXT, EN_MAXTEXT});
    EXPECT_EQ(got, want);

    // A replacement that does not fit is cut to the limit, and the parent hears so first.
    SendMessageA(name, EM_SETSEL, 0, -1);
    g_seen.clear();
    SendMessageA(name, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("1234567"));
    EXPECT_EQ(text(name), "12345");
    EXPECT_EQ(notices(IDC_NAME), (std::vector<WORD>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));

    SetDlgItemTextA(dlg, IDC_NAME, "");
    SendMessageA(name, EM_LIMITTEXT, 4, 0);
    type(dlg, "ab" + sjis("あい"));  // the second double-byte character does not fit
    EXPECT_EQ(text(name), "ab" + sjis("あ"));
    type(dlg, "\b");
    EXPECT_EQ(text(name), "ab");
    // Setting the text is not typing: the limit does not apply.
    SetDlgItemTextA(dlg, IDC_NAME, "1234567890");
    EXPECT_EQ(text(name), "1234567890");
    SendMessageA(name, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(name, EM_GETLIMITTEXT, 0, 0), (GetVersion() & 0x80000000u) ? 0x7FFE : 0x7FFFFFFE);

    // Number-only, read-only and password edits.
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_COPIES)), TRUE);
    type(dlg, "1a2-3");
    EXPECT_EQ(text(GetDlgItem(dlg, IDC_COPIES)), "123");
    BOOL ok = FALSE;
    EXPECT_EQ(GetDlgItemInt(dlg, IDC_COPIES, &ok, FALSE), 123u);
    EXPECT_TRUE(ok);
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_SERIAL)), TRUE);
    type(dlg, "x\b");
    EXPECT_EQ(text(GetDlgItem(dlg, IDC_SERIAL)), "");
    SetDlgItemTextA(dlg, IDC_SERIAL, "SN-1");
    EXPECT_EQ(text(GetDlgItem(dlg, IDC_SERIAL)), "SN-1");
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_PASSWORD)), TRUE);
    type(dlg, "pw" + sjis("鍵"));
    EXPECT_EQ(text(GetDlgItem(dlg, IDC_PASSWORD)), "pw" + sjis("鍵"));
    EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_PASSWORD, EM_GETPASSWORDCHAR, 0, 0), '*');
    DestroyWindow(dlg);
}

TEST_F(Dialogs, EditSelectionIsOrderedClampedAndKeptOnCharacterBoundaries) {
    HWND dlg = open();
    HWND name = GetDlgItem(dlg, IDC_NAME);
    SetWindowTextA(name, ("ab" + sjis("あ") + "c").c_str());  // 5 bytes, the double-byte one at 2 and 3
    struct Case {
        int start, end;
        DWORD wantStart, wantEnd;
    };
    const Case cases[] = {{0, -1, 0, 5}, {2, 1, 1, 2}, {3, 5, 2, 5},
                          {1, 3, 1, 2},  {9, 9, 5, 5}, {4, 4, 4, 4}};
    for (const Case& c : cases) {
        SendMessageA(name, EM_SETSEL, WPARAM(c.start), c.end);
        DWORD s = 99, e = 99;
        LRESULT r = SendMessageA(name, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        EXPECT_EQ(s, c.wantStart) << c.start << "," << c.end;
        EXPECT_EQ(e, c.wantEnd) << c.start << "," << c.end;
        EXPECT_EQ(r, MAKELONG(c.wantStart, c.wantEnd));
    }
    // Tabbing into an edit selects all of it; typing replaces the selection.
    key(dlg, VK_TAB, true);
    key(dlg, VK_TAB);
    DWORD s = 0, e = 0;
    SendMessageA(name, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(s, 0u);
    EXPECT_EQ(e, 5u);
    type(dlg, "z");
    EXPECT_EQ(text(name), "z");
    DestroyWindow(dlg);
}

// ---- Dialog items ----

TEST_F(Dialogs, DialogItemNumbersReadAsDocumented) {
    HWND dlg = open();
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    const Case cases[] = {
        {"42", FALSE, 42, TRUE},
        {"  17x", FALSE, 17, TRUE},
        {"-12", TRUE, UINT(-12), TRUE},
        {"-12", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},
        {"abc", TRUE, 0, FALSE},
        {"4294967295", FALSE, 0xFFFFFFFFu, TRUE},
        {"4294967296", FALSE, 0, FALSE},
        {"2147483648", TRUE, 0, FALSE},
        {"-2147483648", TRUE, 0x80000000u, TRUE},
        {"+5", FALSE, 5, TRUE},
    };
    for (const Case& c : cases) {
        SetDlgItemTextA(dlg, IDC_NAME, c.text);
        BOOL translated = 7;
        EXPECT_EQ(GetDlgItemInt(dlg, IDC_NAME, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    SetDlgItemInt(dlg, IDC_NAME, UINT(-5), TRUE);
    EXPECT_EQ(text(GetDlgItem(dlg, IDC_NAME)), "-5");
    SetDlgItemInt(dlg, IDC_NAME, 0xFFFFFFFFu, FALSE);
    EXPECT_EQ(text(GetDlgItem(dlg, IDC_NAME)), "4294967295");
    char buf[4];
    EXPECT_EQ(GetDlgItemTextA(dlg, IDC_NAME, buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "429");
    EXPECT_EQ(GetDlgItemTextA(dlg, 999, buf, sizeof buf), 0u);
    EXPECT_FALSE(SetDlgItemTextA(dlg, 999, "x"));
    CheckDlgButton(dlg, IDC_MANUAL, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_MANUAL), UINT(BST_CHECKED));
    DestroyWindow(dlg);
}

// ---- Modal loops ----

TEST_F(Dialogs, ModalDialogDisablesItsOwnerAndReturnsTheButtonAutomationClicks) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "DialogTestOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, "DialogTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                 300, nullptr, nullptr, nullptr, nullptr);
    bool ownerWasDisabled = false;
    int calls = 0;
    int handler = inkw::automation::onModal([&](inkw::automation::ModalKind kind, HWND dlg) {
        if (kind != inkw::automation::ModalKind::Dialog) return false;
        ++calls;
        ownerWasDisabled = !IsWindowEnabled(owner);
        SetWindowLongPtrA(dlg, DWLP_USER, 1);
        return inkw::automation::click(
            inkw::automation::findDescendant(dlg, query("Button", nullptr, IDCANCEL)));
    });
    INT_PTR r = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_PLAIN), owner, recordingProc, 0);
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(inkw::automation::findTopLevel(query(nullptr, "Plain")), nullptr);

    // Ended from WM_INITDIALOG, the dialog is never shown and the loop never idles.
    calls = 0;
    g_seen.clear();
    g_endInInit = 42;
    r = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_PLAIN), owner, recordingProc, 0);
    EXPECT_EQ(r, 42);
    EXPECT_EQ(calls, 0);
    for (const Seen& s : g_seen) {
        EXPECT_NE(s.msg, WM_SHOWWINDOW);
    }
    EXPECT_TRUE(IsWindowEnabled(owner));
    inkw::automation::removeModalHandler(handler);

    // A missing template fails with -1.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), owner, recordingProc, 0), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    DestroyWindow(owner);
}

// A template built in memory, the way a program hands one to the Indirect functions.
std::vector<WORD> memoryTemplate(DWORD style) {
    std::vector<WORD> t;
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&](const char* s) {
        while (*s) t.push_back(WORD(BYTE(*s++)));
        t.push_back(0);
    };
    dword(style);
    dword(0);
    t.insert(t.end(), {1, 0, 0, 100, 40});  // one control; x, y, cx, cy
    t.insert(t.end(), {0, 0});              // no menu, the dialog class
    text("Memory");
    if (t.size() % 2) t.push_back(0);  // items start on a DWORD boundary
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    dword(0);
    t.insert(t.end(), {10, 10, 50, 14, IDOK, 0xFFFF, 0x0080});
    text("OK");
    t.push_back(0);  // no creation data
    return t;
}

INT_PTR CALLBACK resultProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_USER + 5) {
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, LONG_PTR(0x123456789ABCLL));
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

TEST_F(Dialogs, IndirectTemplateCentresTakesTheForegroundAndAnswersThroughMsgResult) {
    std::vector<WORD> t =
        memoryTemplate(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_CENTER | DS_SETFOREGROUND | DS_MODALFRAME);
    HWND dlg = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), nullptr,
                                          resultProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(GetForegroundWindow(), dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_LE(std::abs((r.left + r.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2), 1);
    // The answer of a handled message is the pointer-sized DWLP_MSGRESULT.
    EXPECT_EQ(SendMessageA(dlg, WM_USER + 5, 0, 0), LRESULT(0x123456789ABCLL));
    int cookie = 0;
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&cookie));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrA(dlg, DWLP_USER)), &cookie);
    EXPECT_EQ(reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dlg, DWLP_DLGPROC)), resultProc);
    DestroyWindow(dlg);
}

TEST_F(Dialogs, ClosingADialogChoosesCancel) {
    HWND dlg = open();
    SendMessageA(dlg, WM_CLOSE, 0, 0);
    pump(dlg);
    EXPECT_EQ(notices(IDCANCEL), (std::vector<WORD>{BN_CLICKED}));
    DestroyWindow(dlg);
}

// F1 in a dialog: the focused control is asked first, then the dialog, then its owner.
std::vector<std::pair<HWND, HELPINFO>> g_dialogHelp;
INT_PTR CALLBACK helpDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HELP) {
        g_dialogHelp.emplace_back(dlg, *reinterpret_cast<const HELPINFO*>(lParam));
        return FALSE;  // not answered here: it goes on to the owner
    }
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}
LRESULT CALLBACK helpOwnerProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HELP) {
        g_dialogHelp.emplace_back(h, *reinterpret_cast<const HELPINFO*>(lParam));
        return TRUE;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
}

TEST_F(Dialogs, F1InAModalDialogAsksTheDialogAboutTheFocusedControlThenItsOwner) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = helpOwnerProc;
    wc.lpszClassName = "DialogHelpOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, "DialogHelpOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                 300, nullptr, nullptr, nullptr, nullptr);
    g_dialogHelp.clear();
    HWND dialog = nullptr, focused = nullptr, yes = nullptr;
    int handler = inkw::automation::onModal([&](inkw::automation::ModalKind kind, HWND dlg) {
        if (kind != inkw::automation::ModalKind::Dialog) return false;
        dialog = dlg;
        focused = GetFocus();
        yes = GetDlgItem(dlg, IDOK);
        inkw::automation::pressKey(VK_F1);
        return inkw::automation::click(
            inkw::automation::findDescendant(dlg, query("Button", nullptr, IDCANCEL)));
    });
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_PLAIN), owner, helpDialogProc, 0), IDCANCEL);
    inkw::automation::removeModalHandler(handler);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(focused, yes);
    ASSERT_EQ(g_dialogHelp.size(), 2u);
    EXPECT_EQ(g_dialogHelp[0].first, dialog);
    EXPECT_EQ(g_dialogHelp[1].first, owner);
    for (auto& [at, hi] : g_dialogHelp) {
        EXPECT_EQ(hi.cbSize, sizeof(HELPINFO));
        EXPECT_EQ(hi.iContextType, HELPINFO_WINDOW);
        EXPECT_EQ(hi.iCtrlId, IDOK);
        EXPECT_EQ(hi.hItemHandle, focused);
    }
    DestroyWindow(owner);
}

}  // namespace
