// Wizards: the PSN_ notifications each page hears as the user presses Back, Next, Finish and
// Cancel, pages that refuse to be left or skipped, the buttons a page asks for, modal and
// modeless sheets, and the argument edges of PropertySheetA.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace automation = inkw::automation;
constexpr int kBack = 0x3023, kNext = 0x3024, kFinish = 0x3025;

struct Event {
    int page;
    UINT code;
    bool operator==(const Event&) const = default;
};
std::vector<Event> g_events;
// What each page answers, by notification: nothing set means 0.
struct Answers {
    LRESULT setActive = 0, wizNext = 0, wizBack = 0, wizFinish = 0, queryCancel = 0, killActive = 0;
};
Answers g_answers[3];
DWORD g_buttonsOnActive[3] = {PSWIZB_NEXT, PSWIZB_BACK | PSWIZB_NEXT, PSWIZB_BACK | PSWIZB_FINISH};

INT_PTR CALLBACK pageProc(HWND hwnd, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(lp);
        SetWindowLongPtrA(hwnd, DWLP_USER, psp->lParam);
        g_events.push_back({int(psp->lParam), WM_INITDIALOG});
        return TRUE;
    }
    if (msg != WM_NOTIFY) return FALSE;
    int page = int(GetWindowLongPtrA(hwnd, DWLP_USER));
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    g_events.push_back({page, hdr->code});
    const Answers& a = g_answers[page];
    LRESULT r = 0;
    switch (hdr->code) {
        case PSN_SETACTIVE:
            SendMessageA(hdr->hwndFrom, PSM_SETWIZBUTTONS, 0, g_buttonsOnActive[page]);
            r = a.setActive;
            break;
        case PSN_WIZNEXT:
            r = a.wizNext;
            break;
        case PSN_WIZBACK:
            r = a.wizBack;
            break;
        case PSN_WIZFINISH:
            r = a.wizFinish;
            break;
        case PSN_QUERYCANCEL:
            r = a.queryCancel;
            break;
        case PSN_KILLACTIVE:
            r = a.killActive;
            break;
        default:
            break;
    }
    SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, r);
    return TRUE;
}

class WizardTest : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        automation::useManualClock();
        InitCommonControls();
        g_events.clear();
        for (auto& a : g_answers) a = Answers{};
        DLGTEMPLATE t{};
        t.style = WS_CHILD | DS_CONTROL;
        t.cx = 160;
        t.cy = 90;
        std::memcpy(tmpl_, &t, sizeof t);
        for (int i = 0; i < 3; ++i) {
            pages_[i].dwSize = sizeof(PROPSHEETPAGEA);
            pages_[i].dwFlags = PSP_DLGINDIRECT;
            pages_[i].pResource = reinterpret_cast<LPCDLGTEMPLATEA>(tmpl_);
            pages_[i].pfnDlgProc = pageProc;
            pages_[i].lParam = i;
        }
        header_.dwSize = sizeof header_;
        header_.dwFlags = PSH_WIZARD | PSH_PROPSHEETPAGE | PSH_MODELESS;
        header_.pszCaption = "Add group printer";
        header_.nPages = 3;
        header_.ppsp = pages_;
    }
    static void press(HWND sheet, int id) {
        HWND b = GetDlgItem(sheet, id);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(IsWindowVisible(b) && IsWindowEnabled(b)) << id;
        ASSERT_TRUE(automation::click(b));
    }
    alignas(4) WORD tmpl_[16] = {};
    PROPSHEETPAGEA pages_[3] = {};
    PROPSHEETHEADERA header_{};
};

TEST_F(WizardTest, NextBackAndFinishTellThePagesInOrder) {
    HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&header_));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(automation::windowText(sheet), "Add group printer");
    EXPECT_EQ(g_events, (std::vector<Event>{{0, WM_INITDIALOG}, {0, PSN_SETACTIVE}}));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, kBack)));  // the first page asked for Next only
    HWND first = PropSheet_GetCurrentPageHwnd(sheet);

    g_events.clear();
    press(sheet, kNext);
    EXPECT_EQ(g_events, (std::vector<Event>{
                            {0, PSN_WIZNEXT}, {0, PSN_KILLACTIVE}, {1, WM_INITDIALOG}, {1, PSN_SETACTIVE}}));
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_TRUE(IsWindowVisible(PropSheet_GetCurrentPageHwnd(sheet)));

    // A page that answers -1 stays; one that will not lose activation stays too.
    g_answers[1].wizNext = -1;
    g_events.clear();
    press(sheet, kNext);
    EXPECT_EQ(g_events, (std::vector<Event>{{1, PSN_WIZNEXT}}));
    g_answers[1] = Answers{};
    g_answers[1].killActive = TRUE;
    g_events.clear();
    press(sheet, kNext);
    EXPECT_EQ(g_events, (std::vector<Event>{{1, PSN_WIZNEXT}, {1, PSN_KILLACTIVE}}));

    g_answers[1] = Answers{};
    g_events.clear();
    press(sheet, kNext);
    EXPECT_EQ(g_events, (std::vector<Event>{
                            {1, PSN_WIZNEXT}, {1, PSN_KILLACTIVE}, {2, WM_INITDIALOG}, {2, PSN_SETACTIVE}}));
    // The last page asked for Finish: it stands where Next was.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(sheet, kFinish)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, kNext)));
    if (const char* dir = std::getenv("INKW_TEST_SNAPSHOTS")) {
        automation::pumpUntilIdle();
        inkw::display::writeSnapshot(sheet, std::string(dir) + "/wizard.png");
    }

    g_events.clear();
    press(sheet, kBack);
    EXPECT_EQ(g_events, (std::vector<Event>{{2, PSN_WIZBACK}, {2, PSN_KILLACTIVE}, {1, PSN_SETACTIVE}}));
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);

    g_answers[2].wizFinish = TRUE;  // refused: the wizard stays
    g_events.clear();
    press(sheet, kFinish);
    EXPECT_NE(PropSheet_GetCurrentPageHwnd(sheet), nullptr);
    g_answers[2].wizFinish = 0;
    press(sheet, kFinish);
    EXPECT_EQ(g_events, (std::vector<Event>{{2, PSN_WIZFINISH}, {2, PSN_WIZFINISH}}));
    EXPECT_EQ(PropSheet_GetCurrentPageHwnd(sheet), nullptr);  // done: the owner destroys it
    DestroyWindow(sheet);
}

// A page template's caption names the page; in a wizard the page is drawn without it, as an
// enabled child whose client area fills its window, at the top of the page area.
TEST_F(WizardTest, APageIsShownWithoutItsTemplatesCaptionOrFrame) {
    DLGTEMPLATE t{};
    t.style = WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_DISABLED | DS_MODALFRAME;
    t.cx = 160;
    t.cy = 90;
    std::memset(tmpl_, 0, sizeof tmpl_);
    std::memcpy(tmpl_, &t, sizeof t);
    WORD* after = tmpl_ + sizeof t / sizeof(WORD);
    after[0] = 0;  // no menu
    after[1] = 0;  // the dialog class
    after[2] = 'P';
    after[3] = 'g';
    after[4] = 0;
    HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&header_));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(automation::windowText(sheet), "Add group printer");
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    ASSERT_NE(page, nullptr);
    LONG style = GetWindowLongA(page, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_POPUP | WS_DISABLED), 0) << std::hex << style;
    EXPECT_TRUE(IsWindowEnabled(page));
    RECT window{}, client{};
    GetWindowRect(page, &window);
    GetClientRect(page, &client);
    POINT origin{0, 0};
    ClientToScreen(page, &origin);
    EXPECT_EQ(origin.x, window.left);
    EXPECT_EQ(origin.y, window.top);  // no band above the page's own items
    EXPECT_EQ(client.right, window.right - window.left);
    EXPECT_EQ(client.bottom, window.bottom - window.top);
    // The page's top is the sheet's page area top, the same as a page with no caption.
    POINT top{window.left, window.top};
    ScreenToClient(sheet, &top);
    EXPECT_EQ(top.y, 7);
    // The buttons sit below the page's client area, not below a caption's height more.
    RECT cancel{};
    GetWindowRect(GetDlgItem(sheet, IDCANCEL), &cancel);
    EXPECT_EQ(cancel.top - window.bottom, 11);
    DestroyWindow(sheet);
}

TEST_F(WizardTest, APageThatRefusesActivationIsPassedOver) {
    g_answers[1].setActive = -1;
    HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&header_));
    ASSERT_NE(sheet, nullptr);
    g_events.clear();
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    EXPECT_EQ(g_events, (std::vector<Event>{{0, PSN_WIZNEXT},
                                            {0, PSN_KILLACTIVE},
                                            {1, WM_INITDIALOG},
                                            {1, PSN_SETACTIVE},
                                            {2, WM_INITDIALOG},
                                            {2, PSN_SETACTIVE}}));
    SendMessageA(sheet, PSM_SETTITLEA, 0, reinterpret_cast<LPARAM>("Second title"));
    EXPECT_EQ(automation::windowText(sheet), "Second title");
    DestroyWindow(sheet);
}

TEST_F(WizardTest, AModalWizardEndsWithCancelUnlessThePageRefuses) {
    header_.dwFlags &= ~DWORD(PSH_MODELESS);
    header_.dwFlags |= PSH_HASHELP;
    g_answers[0].queryCancel = TRUE;
    int step = 0;
    int id = automation::onModal([&](automation::ModalKind kind, HWND window) {
        if (kind != automation::ModalKind::Dialog) return false;
        switch (step++) {
            case 0:
                automation::click(GetDlgItem(window, IDHELP));
                return true;
            case 1:
                automation::click(GetDlgItem(window, IDCANCEL));
                return true;  // refused
            case 2:
                g_answers[0].queryCancel = 0;
                automation::click(GetDlgItem(window, IDCANCEL));
                return true;
            default:
                return false;
        }
    });
    EXPECT_EQ(PropertySheetA(&header_), 0);
    automation::removeModalHandler(id);
    EXPECT_EQ(g_events, (std::vector<Event>{{0, WM_INITDIALOG},
                                            {0, PSN_SETACTIVE},
                                            {0, PSN_HELP},
                                            {0, PSN_QUERYCANCEL},
                                            {0, PSN_QUERYCANCEL},
                                            {0, PSN_RESET}}));

    // Finishing a modal wizard returns a positive value.
    g_events.clear();
    header_.nStartPage = 2;
    step = 0;
    id = automation::onModal([&](automation::ModalKind, HWND window) {
        if (step++) return false;
        automation::click(GetDlgItem(window, kFinish));
        return true;
    });
    EXPECT_EQ(PropertySheetA(&header_), 1);
    automation::removeModalHandler(id);
    EXPECT_EQ(g_events, (std::vector<Event>{{2, WM_INITDIALOG}, {2, PSN_SETACTIVE}, {2, PSN_WIZFINISH}}));
}

TEST_F(WizardTest, BadHeadersAndPagesAreRefused) {
    EXPECT_EQ(PropertySheetA(nullptr), -1);
    PROPSHEETHEADERA h = header_;
    h.dwSize = 8;
    EXPECT_EQ(PropertySheetA(&h), -1);
    h = header_;
    h.nPages = 0;
    EXPECT_EQ(PropertySheetA(&h), -1);
    h = header_;
    h.dwFlags &= ~DWORD(PSH_WIZARD);
    EXPECT_EQ(PropertySheetA(&h), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CALL_NOT_IMPLEMENTED));
    EXPECT_EQ(CreatePropertySheetPageA(nullptr), nullptr);
    HPROPSHEETPAGE handles[3];
    for (int i = 0; i < 3; ++i) handles[i] = CreatePropertySheetPageA(&pages_[i]);
    h = header_;
    h.dwFlags &= ~DWORD(PSH_PROPSHEETPAGE);
    h.phpage = handles;
    HWND sheet = reinterpret_cast<HWND>(PropertySheetA(&h));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(g_events.back(), (Event{0, PSN_SETACTIVE}));
    DestroyWindow(sheet);
}

}  // namespace
