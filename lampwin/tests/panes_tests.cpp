// Tests of the status window's panes, through the loaded plug-in: what the information pane and the
// message frame draw for a status, the icon's blinking, the help button, and the job area.
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw/effects.h>
#include <inkw/machine_settings.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "plugin_fixture.h"

namespace lampwin_test {
namespace {

using inkw::display::BlendMode;
using inkw::display::Op;
using inkw::display::OpKind;
using inkw_test::cp932;
using inkw_test::u8;

const std::string kFace = cp932("ＭＳ Ｐゴシック");

std::string rectText(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

// The first operation of a window's display list that meets a condition.
std::optional<Op> findOp(HWND window, const std::function<bool(const Op&)>& wanted) {
    for (const Op& op : inkw::display::displayList(window))
        if (wanted(op)) return op;
    return std::nullopt;
}
std::optional<Op> textOp(HWND window) {
    return findOp(window, [](const Op& op) { return op.kind == OpKind::Text; });
}
std::optional<Op> iconOp(HWND window) {
    return findOp(window, [](const Op& op) { return op.kind == OpKind::Icon; });
}

// A window's rectangle in the client coordinates of another.
RECT rectIn(HWND window, HWND reference) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class PanesWindow : public Plugin {
protected:
    HWND pane(const char* title) const {
        inkw::automation::Query q;
        q.text = title;
        return inkw::automation::findDescendant(main, q);
    }
    HWND control(HWND parent, int id) const {
        inkw::automation::Query q;
        q.id = id;
        return inkw::automation::findDescendant(parent, q);
    }
    HWND infoPane() const { return pane("Information"); }
    HWND visualPane() const { return pane("Bitmap"); }
    HWND messageFrame() const { return pane("MsgFrame"); }

    // Sets a condition of the simulated printer and waits until the information pane shows the
    // status's long text.
    void showStatus(const char* condition, const std::string& longText,
                    const stathub::sim::ConditionDetail& detail = {}) {
        ASSERT_EQ(stathub::sim::setCondition(kPrinter, condition, detail), 0);
        waitForLongText(longText);
    }
    void backToReady() {
        for (const char* condition : set_) stathub::sim::clearCondition(kPrinter, condition);
        set_.clear();
        waitForLongText(cp932("印刷できます"));
    }
    void waitForLongText(const std::string& longText) {
        HWND info = infoPane();
        ASSERT_TRUE(info);
        bool shown = pumpUntil([&] {
            std::optional<Op> text = textOp(info);
            return text && text->text == longText;
        });
        ASSERT_TRUE(shown) << inkw::display::displayListJson(info);
    }
    void remember(const char* condition) { set_.push_back(condition); }

private:
    std::vector<const char*> set_;
};

// Each kind of balloon for a status with advice, and no frame for a status without.
TEST_F(PanesWindow, TheMessageFrameShowsTheAdviceInTheBalloonOfTheStatusKind) {
    openDisplayed();
    HWND frame = messageFrame();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(visualPane());
    EXPECT_EQ(GetParent(frame), visualPane());

    stathub::sim::ConditionDetail hopper2A4;
    hopper2A4.source = hub::kSourceHopper2;
    hopper2A4.paper = 9;
    struct Case {
        const char* condition;
        stathub::sim::ConditionDetail detail;
        const char* longText;
        const char* advice;
        int balloon;
        int left;
    } cases[] = {
        {"no-paper", hopper2A4, "用紙がありません", "ﾎｯﾊﾟ2にA4用紙を補給してください。", 16241, 155},
        {"net-offline",
         {},
         "ﾈｯﾄﾜｰｸﾌﾟﾘﾝﾀはｵﾌﾗｲﾝ作業中です",
         "ﾌﾟﾘﾝﾀのﾈｯﾄﾜｰｸ接続を確認したあと、ｵﾌﾗｲﾝ作業を解除してください。",
         16242,
         150},
        {"paused",
         {},
         "ﾌﾟﾘﾝﾀは一時停止中です",
         "ﾌﾟﾘﾝﾀﾌｫﾙﾀﾞでﾌﾟﾘﾝﾀの一時停止を解除してください。ﾌﾟﾘﾝﾀのｱｸｾｽ権がない場合はｼｽﾃﾑ管理者に連絡してくださ"
         "い。",
         16243,
         150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        remember(c.condition);
        showStatus(c.condition, cp932(c.longText), c.detail);
        std::string advice = cp932(c.advice);
        ASSERT_TRUE(pumpUntil([&] {
            std::optional<Op> text = textOp(frame);
            return text && text->text == advice;
        })) << u8(inkw::display::displayListJson(frame));

        EXPECT_TRUE(IsWindowVisible(frame));
        RECT place = rectIn(frame, visualPane());
        RECT expected{c.left, 10, c.left + 200, 110};
        EXPECT_TRUE(EqualRect(&place, &expected)) << rectText(place);

        std::vector<Op> list = inkw::display::displayList(frame);
        ASSERT_GE(list.size(), 2u);
        // The balloon first, keyed, then the advice over it.
        EXPECT_EQ(list[0].kind, OpKind::Bitmap);
        EXPECT_EQ(list[0].resource, c.balloon);
        EXPECT_EQ(list[0].mode, BlendMode::Transparent);
        RECT whole{0, 0, 200, 100};
        EXPECT_TRUE(EqualRect(&list[0].rect, &whole)) << rectText(list[0].rect);
        std::optional<Op> text = textOp(frame);
        ASSERT_TRUE(text);
        RECT box{28, 10, 172, 70};
        EXPECT_TRUE(EqualRect(&text->rect, &box)) << rectText(text->rect);
        EXPECT_EQ(text->face, kFace);
        EXPECT_EQ(text->height, 12);
        EXPECT_EQ(text->weight, FW_NORMAL);
        EXPECT_FALSE(text->opaqueBackground);
        EXPECT_TRUE(text->format & DT_WORDBREAK);
        if (const char* folder = std::getenv("INKW_PANES_SNAPSHOTS"))
            inkw::display::writeSnapshot(main, std::string(folder) + "/frame-" + c.condition + ".png");
        backToReady();
    }
    // Ready has no balloon.
    ASSERT_TRUE(pumpUntil([&] { return !IsWindowVisible(frame); }));
}

TEST_F(PanesWindow, AStatusSetBeforeTheWindowIsShownHasItsBalloonWhenShown) {
    load(STATHUB_LIBRARY);
    addPrinter();
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "no-paper"), 0);
    ASSERT_EQ(init(kPrinter, parent), 0);
    ASSERT_EQ(display(main, 1), 0);
    pumpAwhile(100);
    HWND frame = messageFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(IsWindowVisible(frame));
    RECT place = rectIn(frame, visualPane());
    RECT expected{155, 10, 355, 110};
    EXPECT_TRUE(EqualRect(&place, &expected)) << rectText(place);
    std::optional<Op> text = textOp(frame);
    ASSERT_TRUE(text) << inkw::display::displayListJson(frame);
    EXPECT_EQ(u8(text->text), "用紙を補給してください。");
}

TEST_F(PanesWindow, TheInformationPaneDrawsTheStatusIconAndTheLongText) {
    openDisplayed();
    // The icon keeps its first picture until the clock moves.
    inkw::automation::useManualClock();
    HWND info = infoPane();
    ASSERT_TRUE(info);
    remember("no-paper");
    showStatus("no-paper", cp932("用紙がありません"));

    std::optional<Op> text = textOp(info);
    ASSERT_TRUE(text);
    RECT box{50, 13, 450, 29};
    EXPECT_TRUE(EqualRect(&text->rect, &box)) << rectText(text->rect);
    EXPECT_EQ(text->face, kFace);
    EXPECT_EQ(text->height, 16);
    EXPECT_EQ(text->weight, FW_NORMAL);
    EXPECT_FALSE(text->opaqueBackground);

    // An error: the first picture of the blinking error icon, a little above the text.
    std::optional<Op> icon = iconOp(info);
    ASSERT_TRUE(icon) << inkw::display::displayListJson(info);
    EXPECT_EQ(icon->resource, 4041);
    EXPECT_EQ(icon->rect.left, 5);
    EXPECT_EQ(icon->rect.top, 5 - GetSystemMetrics(SM_CXEDGE));
}

// The icon of each alarm class and its blinking, on the manual clock: errors and warnings cycle
// through four pictures every 200 ms; a printer that is well shows one picture and keeps it.
TEST_F(PanesWindow, TheStatusIconBlinksThroughFourPicturesWhileThePrinterNeedsAttention) {
    openDisplayed();
    HWND info = infoPane();
    ASSERT_TRUE(info);
    inkw::automation::useManualClock();
    inkw::automation::MessageRecorder recorder({main});

    struct Case {
        const char* condition;
        const char* longText;
        std::vector<int> icons;  // at the start and after each 200 ms
    } cases[] = {
        {"no-paper", "用紙がありません", {4041, 4042, 4043, 4044, 4041}},
        {"toner-low", "ﾄﾅｰが減少しています", {4051, 4052, 4053, 4054, 4051}},
        {nullptr, "印刷できます", {4031, 4031, 4031}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longText);
        backToReady();
        if (c.condition) {
            remember(c.condition);
            showStatus(c.condition, cp932(c.longText));
        }
        for (std::size_t tick = 0; tick < c.icons.size(); ++tick) {
            SCOPED_TRACE(tick);
            if (tick) inkw::automation::advance(200);
            ASSERT_TRUE(pumpUntil([&] {
                std::optional<Op> icon = iconOp(info);
                return icon && icon->resource == c.icons[tick];
            })) << inkw::display::displayListJson(info);
        }
    }
    // On the newer look each picture also becomes the window's large icon.
    int largeIcons = 0;
    for (const inkw::automation::Recorded& m : recorder.messages())
        if (m.message == WM_SETICON && m.wParam == ICON_BIG && m.lParam) ++largeIcons;
    EXPECT_GE(largeIcons, 10);
    EXPECT_TRUE(SendMessageA(main, WM_GETICON, ICON_BIG, 0)) << "the window keeps the last one";
}

TEST_F(PanesWindow, WithAnimationsOffTheErrorIconKeepsItsFirstPicture) {
    HKEY key = nullptr;
    std::string name = std::string("Software\\ZOK\\Inkwarden\\") + kPrinter + "\\PSW";
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    DWORD off = 0;
    RegSetValueExA(key, "Animation", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    RegCloseKey(key);
    openDisplayed();
    inkw::automation::useManualClock();
    remember("no-paper");
    showStatus("no-paper", cp932("用紙がありません"));
    inkw::automation::advance(600);
    pumpAwhile(20);
    std::optional<Op> icon = iconOp(infoPane());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->resource, 4041);
}

// Windows NT 3.51 has the old look: thin borders, and no icon handed to the window.
TEST_F(PanesWindow, OnTheOldLookTheIconSitsByTheBorderWidthAndStaysInThePane) {
    ASSERT_TRUE(inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::WindowsNT351).ok());
    load(STATHUB_LIBRARY);
    addPrinter();
    ASSERT_EQ(init(kPrinter, parent), 0);
    inkw::automation::MessageRecorder recorder({main});
    ASSERT_EQ(display(main, 1), 0);
    remember("no-paper");
    showStatus("no-paper", cp932("用紙がありません"));
    std::optional<Op> icon = iconOp(infoPane());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->rect.top, 5 - GetSystemMetrics(SM_CYBORDER));
    for (const inkw::automation::Recorded& m : recorder.messages()) EXPECT_NE(m.message, UINT(WM_SETICON));
}

// On the old look the window's class has no icon: minimized, the window paints the status icon of
// the alarm class and phase itself, and hands the same icon to be dragged.
TEST_F(PanesWindow, OnTheOldLookAMinimizedWindowPaintsAndDragsTheStatusIcon) {
    ASSERT_TRUE(inkw::machine::setWindowsVersion(inkw::machine::WindowsVersion::WindowsNT351).ok());
    openDisplayed();
    ASSERT_EQ(GetClassLongPtrA(main, GCLP_HICON), 0u);
    inkw::automation::useManualClock();
    ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(main));

    auto shows = [&](int resource) {
        return pumpUntil([&] {
            std::optional<Op> icon = iconOp(main);
            return icon && icon->resource == resource && icon->rect.left == 0 && icon->rect.top == 0 &&
                   icon->rect.right == 32 && icon->rect.bottom == 32;
        });
    };
    auto dragged = [&] { return reinterpret_cast<HICON>(SendMessageA(main, WM_QUERYDRAGICON, 0, 0)); };
    auto loaded = [&](int resource) { return LoadIconA(module_, MAKEINTRESOURCEA(resource)); };

    ASSERT_TRUE(shows(4031)) << inkw::display::displayListJson(main);
    EXPECT_EQ(dragged(), loaded(4031));
    // The window's own paint: the background once, the icon over it.
    std::vector<Op> drawn = inkw::display::displayList(main);
    ASSERT_EQ(drawn.size(), 2u) << inkw::display::displayListJson(main);
    EXPECT_EQ(drawn[0].kind, OpKind::Fill);
    EXPECT_EQ(drawn[1].kind, OpKind::Icon);
    auto picture = inkw::display::capture(main);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 32);
    EXPECT_EQ(picture->height, 32);
    EXPECT_NE(std::count(picture->pixels.begin(), picture->pixels.end(), picture->pixels[0]),
              std::ptrdiff_t(picture->pixels.size()))
        << "the icon, not an empty picture";

    // An error blinks through its pictures while minimized; a warning has its own.
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "no-paper"), 0);
    ASSERT_TRUE(shows(4041)) << inkw::display::displayListJson(main);
    EXPECT_EQ(dragged(), loaded(4041));
    inkw::automation::advance(200);
    ASSERT_TRUE(shows(4042)) << inkw::display::displayListJson(main);
    EXPECT_EQ(dragged(), loaded(4042));
    ASSERT_EQ(stathub::sim::clearCondition(kPrinter, "no-paper"), 0);
    ASSERT_TRUE(shows(4031)) << "well again, the blinking stops at its first picture";
    ASSERT_EQ(stathub::sim::setCondition(kPrinter, "toner-low"), 0);
    ASSERT_TRUE(shows(4051)) << inkw::display::displayListJson(main);
    EXPECT_EQ(dragged(), loaded(4051));

    // Restored, the panes show the status that came while it was an icon.
    remember("toner-low");
    ShowWindow(main, SW_RESTORE);
    waitForLongText(cp932("ﾄﾅｰが減少しています"));
}

// The picture's background, drawn first: the printer on its cable, or on the network once the
// printer says so.
TEST_F(PanesWindow, TheVisualPaneDrawsTheBackgroundOfHowThePrinterIsReached) {
    openDisplayed();
    HWND visual = visualPane();
    ASSERT_TRUE(visual);
    auto background = [&](int resource) {
        return pumpUntil([&] {
            std::optional<Op> first = findOp(visual, [](const Op& op) { return op.kind == OpKind::Bitmap; });
            RECT whole{0, 0, 450, 150};
            return first && first->resource == resource && first->mode == BlendMode::Opaque &&
                   EqualRect(&first->rect, &whole);
        });
    };
    EXPECT_TRUE(background(15001)) << inkw::display::displayListJson(visual);
    ASSERT_EQ(stathub::sim::setNumber(kPrinter, stathub::sim::Setting::ExtStatus, 0x3 | hub::kExtNetwork), 0);
    EXPECT_TRUE(background(15002)) << inkw::display::displayListJson(visual);
}

// The help button draws its picture, pressed or not, and opens the help of the current status.
TEST_F(PanesWindow, TheHelpButtonOpensTheHelpOfTheShownStatus) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const char help[] = "C:\\INKWARDEN\\PSW450.HLP";
    RegSetValueExA(key, "PSWHLP", 0, REG_SZ, reinterpret_cast<const BYTE*>(help), sizeof help);
    RegCloseKey(key);
    openDisplayed();
    remember("no-paper");
    stathub::sim::ConditionDetail hopper2A4;
    hopper2A4.source = hub::kSourceHopper2;
    hopper2A4.paper = 9;
    showStatus("no-paper", cp932("用紙がありません"), hopper2A4);

    HWND button = control(messageFrame(), 660);
    ASSERT_TRUE(button);
    EXPECT_EQ(GetParent(button), messageFrame());
    RECT place = rectIn(button, messageFrame());
    RECT expected{160, 60, 174, 74};
    EXPECT_TRUE(EqualRect(&place, &expected)) << rectText(place);
    auto pictureOf = [&](int resource) {
        return pumpUntil([&] {
            return findOp(button,
                          [&](const Op& op) {
                              return op.kind == OpKind::Bitmap && op.resource == resource &&
                                     op.mode == BlendMode::Opaque;
                          })
                .has_value();
        });
    };
    EXPECT_TRUE(pictureOf(16231)) << inkw::display::displayListJson(button);
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(pictureOf(16232)) << inkw::display::displayListJson(button);
    SendMessageA(button, BM_SETSTATE, FALSE, 0);

    inkw::effects::clear();
    ASSERT_TRUE(inkw::automation::click(button));
    std::vector<inkw::effects::Effect> calls = inkw::effects::read("WinHelpA");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, std::string(help) + ">sub1");
    EXPECT_EQ(calls[0].flags, UINT(HELP_CONTEXT));
    EXPECT_EQ(calls[0].data, 25420u);
}

// The job area's controls in their columns, one font for all, the line between the columns.
TEST_F(PanesWindow, TheJobAreaPlacesItsControlsInTwoColumnsWithALineBetween) {
    openDisplayed();
    ASSERT_TRUE(jobArea);
    EXPECT_EQ(GetParent(jobArea), main);
    EXPECT_TRUE(IsWindowVisible(jobArea));
    EXPECT_FALSE(GetWindowLongA(jobArea, GWL_STYLE) & WS_CAPTION);

    struct Place {
        int id;
        RECT rect;
        const char* text;  // nullptr: not looked at
    } places[] = {
        {601, {5, 5, 185, 27}, "印刷中のﾄﾞｷｭﾒﾝﾄ"},
        {602, {10, 27, 40, 49}, "名称"},
        {603, {40, 27, 220, 49}, nullptr},
        {604, {10, 57, 40, 79}, "所有"},
        {605, {40, 57, 220, 79}, nullptr},
        {606, {10, 87, 40, 109}, "完了"},
        {607, {40, 87, 75, 109}, nullptr},
        {608, {75, 87, 110, 109}, "ﾍﾟｰｼﾞ"},
        {609, {110, 87, 220, 109}, "印刷詳細(\x1ER\x1Fｲ)..."},
        {610, {230, 5, 410, 27}, "送信中のﾄﾞｷｭﾒﾝﾄ"},
        {611, {235, 27, 265, 49}, "名称"},
        {612, {265, 27, 445, 49}, nullptr},
        {613, {235, 57, 265, 79}, "所有"},
        {614, {265, 57, 445, 79}, nullptr},
        {615, {335, 87, 445, 109}, "送信詳細(\x1ET\x1Fｿ)..."},
        {616, {225, 0, 227, 116}, nullptr},
    };
    HFONT font = nullptr;
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        HWND c = GetDlgItem(jobArea, p.id);
        ASSERT_TRUE(c);
        RECT r = rectIn(c, jobArea);
        EXPECT_TRUE(EqualRect(&r, &p.rect)) << rectText(r);
        if (p.text) {
            EXPECT_EQ(u8(inkw::automation::windowText(c)), p.text);
        }
        if (p.id == 616) continue;
        auto f = reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0));
        EXPECT_TRUE(f);
        if (!font) font = f;
        EXPECT_EQ(f, font);
    }
    LOGFONTA lf{};
    ASSERT_TRUE(font && GetObjectA(font, sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, 14);
    EXPECT_EQ(std::string(lf.lfFaceName), kFace);
    for (int field : {603, 605, 607, 612, 614})
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(jobArea, field), GWL_STYLE) & ES_READONLY);

    // The line: the button face's shadow, then its highlight, down the whole height.
    HWND separator = GetDlgItem(jobArea, 616);
    std::vector<Op> lines;
    ASSERT_TRUE(pumpUntil([&] {
        lines.clear();
        for (const Op& op : inkw::display::displayList(separator))
            if (op.kind == OpKind::Line) lines.push_back(op);
        return lines.size() == 2;
    })) << inkw::display::displayListJson(separator);
    EXPECT_EQ(lines[0].from.x, 0);
    EXPECT_EQ(lines[0].to.x, 0);
    EXPECT_EQ(lines[0].color, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(lines[1].from.x, 1);
    EXPECT_EQ(lines[1].to.x, 1);
    EXPECT_EQ(lines[1].color, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(lines[1].from.y, 0);
    EXPECT_EQ(lines[1].to.y, 116);
    // The background is the button face.
    HDC dc = GetDC(jobArea);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(jobArea, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(jobArea)));
    ReleaseDC(jobArea, dc);
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_BTNFACE));
}

TEST_F(PanesWindow, TheJobAreaButtonsAreTheMainWindowsListCommands) {
    openDisplayed();
    ASSERT_TRUE(jobArea);
    for (int id : {609, 615}) {
        SCOPED_TRACE(id);
        inkw::automation::MessageRecorder recorder({main});
        // A list may open as a modal dialog; close whatever opens.
        int handler = inkw::automation::onModal([](inkw::automation::ModalKind, HWND window) {
            EndDialog(window, IDCANCEL);
            return true;
        });
        ASSERT_TRUE(inkw::automation::click(GetDlgItem(jobArea, id)));
        inkw::automation::removeModalHandler(handler);
        bool forwarded = false;
        for (const inkw::automation::Recorded& m : recorder.messages())
            if (m.message == WM_COMMAND && LOWORD(m.wParam) == id) forwarded = true;
        EXPECT_TRUE(forwarded);
    }
}

}  // namespace
}  // namespace lampwin_test

namespace lampwin_test {
namespace {

std::string drawnText(HWND window) {
    std::string s;
    for (const Op& op : inkw::display::displayList(window)) {
        if (op.kind != OpKind::Bitmap) continue;
        s += std::to_string(op.resource) + "@" + std::to_string(op.rect.left) + "," +
             std::to_string(op.rect.top) +
             (op.mode == BlendMode::Transparent ? "t "
              : op.mode == BlendMode::Opaque    ? " "
                                                : "? ");
    }
    return s;
}

// The printer as the window draws it: the background copied from the library's bits, the printer
// and its one hopper's gauge through the key colour, and the marks of a status over them.
TEST_F(PanesWindow, TheVisualPaneDrawsThePrinterItsPaperAndItsTrouble) {
    openDisplayed();
    HWND visual = visualPane();
    ASSERT_TRUE(visual);
    // One standard hopper, full, and paper in the tray: view 1, thirty pixels down.
    EXPECT_TRUE(pumpUntil([&] {
        return drawnText(visual) == "15001@0,0 6001@0,30t 6004@55,90t 6011@5,117t ";
    })) << drawnText(visual);
    remember("no-paper");
    stathub::sim::ConditionDetail hopper1;
    hopper1.source = 1;
    showStatus("no-paper", cp932("用紙がありません"), hopper1);
    EXPECT_TRUE(pumpUntil([&] { return drawnText(visual).find("6101@53,100t") != std::string::npos; }))
        << drawnText(visual);
    // A copy for a person to look at.
    EXPECT_TRUE(inkw::display::writeSnapshot(main, ::testing::TempDir() + "lampwin_visual_no_paper.png"));
    // Every picture drawn is one of the library's and as large as the pane expects.
    for (const Op& op : inkw::display::displayList(visual)) {
        if (op.kind != OpKind::Bitmap) continue;
        EXPECT_GT(op.size.cx, 0) << op.resource;
        EXPECT_LE(op.rect.right, 450) << op.resource;
        EXPECT_LE(op.rect.bottom, 150) << op.resource;
    }
}

}  // namespace
}  // namespace lampwin_test
