// The status bar: parts and their edges, texts with their drawing flags, the simple mode, the
// rectangles of parts, its place at the bottom of the parent after WM_SIZE, and what it draws.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/windows.h>
#include <inkw_test/text.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using inkw::display::OpKind;

std::optional<LRESULT> parentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SIZE) {
        // A frame passes its size on, as programs with a status bar do.
        if (HWND sb = GetDlgItem(hwnd, 9)) SendMessageA(sb, WM_SIZE, wp, lp);
        return 0;
    }
    return std::nullopt;
}

class StatusBarTest : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        InitCommonControls();
        recorder_ = std::make_unique<inkw_test::RecordingParent>("status", 400, 200, nullptr, parentProc);
        parent_ = recorder_->hwnd();
        bar_ = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, "ready", parent_, 9);
    }
    void TearDown() override {
        recorder_.reset();
        FreshMachine::TearDown();
    }
    std::string text(int part) {
        char buf[300] = {};
        SendMessageA(bar_, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    std::unique_ptr<inkw_test::RecordingParent> recorder_;
    HWND parent_ = nullptr, bar_ = nullptr;
};

TEST_F(StatusBarTest, StartsWithOnePartHoldingTheWindowText) {
    ASSERT_NE(bar_, nullptr);
    EXPECT_EQ(SendMessageA(bar_, SB_GETPARTS, 0, 0), 1);
    int edge = 0;
    SendMessageA(bar_, SB_GETPARTS, 1, reinterpret_cast<LPARAM>(&edge));
    EXPECT_EQ(edge, -1);
    EXPECT_EQ(text(0), "ready");
    EXPECT_EQ(SendMessageA(bar_, SB_GETTEXTLENGTHA, 0, 0), MAKELONG(5, 0));
}

TEST_F(StatusBarTest, PartsTextsAndTheirEdges) {
    const int edges[3] = {50, 120, -1};
    ASSERT_TRUE(SendMessageA(bar_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
    EXPECT_FALSE(SendMessageA(bar_, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
    EXPECT_FALSE(SendMessageA(bar_, SB_SETPARTS, 257, reinterpret_cast<LPARAM>(edges)));
    EXPECT_FALSE(SendMessageA(bar_, SB_SETPARTS, 2, 0));
    int got[3] = {};
    EXPECT_EQ(SendMessageA(bar_, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(got)), 3);
    EXPECT_EQ(got[0], 50);
    EXPECT_EQ(got[1], 120);
    EXPECT_EQ(got[2], 0);  // only as many as asked for are written
    EXPECT_EQ(SendMessageA(bar_, SB_GETPARTS, 3, 0), 3);

    const std::string japanese = inkw_test::cp932("印刷中");
    ASSERT_TRUE(SendMessageA(bar_, SB_SETTEXTA, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>(japanese.c_str())));
    ASSERT_TRUE(SendMessageA(bar_, SB_SETTEXTA, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("x")));
    EXPECT_FALSE(SendMessageA(bar_, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>("past the end")));
    EXPECT_EQ(text(1), japanese);
    // The length counts bytes; the flags come back in the high word.
    EXPECT_EQ(SendMessageA(bar_, SB_GETTEXTLENGTHA, 1, 0), MAKELONG(6, SBT_POPOUT));
    EXPECT_EQ(SendMessageA(bar_, SB_GETTEXTA, 2, reinterpret_cast<LPARAM>(got)), MAKELONG(1, SBT_NOBORDERS));
    EXPECT_EQ(SendMessageA(bar_, SB_GETTEXTLENGTHA, 7, 0), 0);
    ASSERT_TRUE(SendMessageA(bar_, SB_SETTEXTA, 0, 0));
    EXPECT_EQ(text(0), "");

    RECT r0{}, r1{}, r2{}, client{};
    GetClientRect(bar_, &client);
    ASSERT_TRUE(SendMessageA(bar_, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&r0)));
    ASSERT_TRUE(SendMessageA(bar_, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r1)));
    ASSERT_TRUE(SendMessageA(bar_, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&r2)));
    EXPECT_FALSE(SendMessageA(bar_, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&r2)));
    EXPECT_FALSE(SendMessageA(bar_, SB_GETRECT, 0, 0));
    EXPECT_EQ(r0.right, 50);
    EXPECT_EQ(r1.right, 120);
    EXPECT_GT(r1.left, r0.right - 1);
    EXPECT_EQ(r2.right, client.right);  // -1 reaches the right side
    int borders[3] = {};
    ASSERT_TRUE(SendMessageA(bar_, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    EXPECT_EQ(r1.left, r0.right + borders[2]);
    EXPECT_EQ(r0.top, borders[1]);
}

TEST_F(StatusBarTest, SimpleModeKeepsThePartsAside) {
    const int edges[2] = {100, -1};
    SendMessageA(bar_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessageA(bar_, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("second"));
    SendMessageA(bar_, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessageA(bar_, SB_ISSIMPLE, 0, 0));
    ASSERT_TRUE(SendMessageA(bar_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>("menu help")));
    EXPECT_EQ(text(SB_SIMPLEID), "menu help");
    RECT whole{}, client{};
    GetClientRect(bar_, &client);
    ASSERT_TRUE(SendMessageA(bar_, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&whole)));
    EXPECT_EQ(whole.right, client.right);
    UpdateWindow(bar_);
    bool simpleShown = false, partShown = false;
    for (const auto& op : inkw::display::displayList(bar_)) {
        if (op.kind != OpKind::Text) continue;
        simpleShown |= op.text == "menu help";
        partShown |= op.text == "second";
    }
    EXPECT_TRUE(simpleShown);
    EXPECT_FALSE(partShown);

    SendMessageA(bar_, SB_SIMPLE, FALSE, 0);
    EXPECT_FALSE(SendMessageA(bar_, SB_ISSIMPLE, 0, 0));
    EXPECT_EQ(SendMessageA(bar_, SB_GETPARTS, 0, 0), 2);
    EXPECT_EQ(text(1), "second");
}

TEST_F(StatusBarTest, SitsAtTheBottomOfItsParentAfterASize) {
    SetWindowPos(parent_, nullptr, 0, 0, 500, 300, SWP_NOZORDER | SWP_NOMOVE);
    RECT client{}, bar{};
    GetClientRect(parent_, &client);
    GetWindowRect(bar_, &bar);
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, client.right);
    int height = bar.bottom - bar.top;
    EXPECT_GT(height, 10);

    // A minimum height makes the bar taller than its font needs.
    SendMessageA(bar_, SB_SETMINHEIGHT, 40, 0);
    SendMessageA(bar_, WM_SIZE, 0, 0);
    GetWindowRect(bar_, &bar);
    EXPECT_GT(bar.bottom - bar.top, 40);
}

TEST_F(StatusBarTest, DrawsEachPartsTextWithItsAlignment) {
    const int edges[2] = {150, -1};
    SendMessageA(bar_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessageA(bar_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("left\tmiddle"));
    SendMessageA(bar_, SB_SETTEXTA, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("\t\tright"));
    UpdateWindow(bar_);
    struct Seen {
        std::string text;
        UINT align;
    };
    std::vector<Seen> texts;
    int sunken = 0;
    RECT rightText{};
    for (const auto& op : inkw::display::displayList(bar_)) {
        if (op.kind == OpKind::Text) texts.push_back({op.text, op.format & (DT_CENTER | DT_RIGHT)});
        if (op.kind == OpKind::Text && op.text == "right") rightText = op.rect;
        if (op.kind == OpKind::Edge && op.edge == BDR_SUNKENOUTER) ++sunken;
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "left");
    EXPECT_EQ(texts[0].align, UINT(DT_LEFT));
    EXPECT_EQ(texts[1].text, "middle");
    EXPECT_EQ(texts[1].align, UINT(DT_CENTER));
    EXPECT_EQ(texts[2].text, "right");
    EXPECT_EQ(texts[2].align, UINT(DT_RIGHT));
    EXPECT_EQ(sunken, 1);  // the part without borders has none
    // The size grip keeps its corner free of text.
    RECT client{};
    GetClientRect(bar_, &client);
    EXPECT_LE(rightText.right, client.right - (client.bottom - client.top));
    if (const char* dir = std::getenv("INKW_COMCTL_SNAPSHOTS")) {
        EXPECT_TRUE(inkw::display::writeSnapshot(parent_, std::string(dir) + "/statusbar.png"));
    }
}

}  // namespace
