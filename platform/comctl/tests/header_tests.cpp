// The header: items by message with their index edges, the change notifications (and a refused
// change), layout, hit testing, clicks on button items, and what it draws.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/display.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/windows.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace automation = inkw::automation;

struct Event {
    UINT code;
    int item;
    bool operator==(const Event&) const = default;
};
std::vector<Event> g_events;
bool g_refuse = false;

std::optional<LRESULT> parentProc(HWND, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHEADERA*>(lp);
        g_events.push_back({nm->hdr.code, nm->iItem});
        return nm->hdr.code == HDN_ITEMCHANGINGA && g_refuse ? TRUE : FALSE;
    }
    return std::nullopt;
}

class HeaderTest : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&icc));
        recorder_ = std::make_unique<inkw_test::RecordingParent>("columns", 400, 200, nullptr, parentProc);
        parent_ = recorder_->hwnd();
        header_ = CreateWindowExA(0, WC_HEADERA, nullptr, WS_CHILD | WS_VISIBLE | HDS_BUTTONS, 0, 0, 380, 24,
                                  parent_, reinterpret_cast<HMENU>(UINT_PTR(3)), nullptr, nullptr);
        g_events.clear();
        g_refuse = false;
    }
    void TearDown() override {
        recorder_.reset();
        FreshMachine::TearDown();
    }
    int insert(int index, const char* text, int width, int fmt = HDF_LEFT | HDF_STRING) {
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = const_cast<char*>(text);
        item.cxy = width;
        item.fmt = fmt;
        return int(SendMessageA(header_, HDM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item)));
    }
    std::string text(int index) {
        char buf[64] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof buf;
        SendMessageA(header_, HDM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
        return buf;
    }
    std::unique_ptr<inkw_test::RecordingParent> recorder_;
    HWND parent_ = nullptr, header_ = nullptr;
};

TEST_F(HeaderTest, ItemsWithTheirIndexEdges) {
    EXPECT_EQ(insert(0, "name", 100), 0);
    EXPECT_EQ(insert(5, "state", 80), 1);  // past the end appends
    EXPECT_EQ(insert(1, "model", 60), 1);
    EXPECT_EQ(insert(-1, "bad", 10), -1);
    EXPECT_EQ(SendMessageA(header_, HDM_INSERTITEMA, 0, 0), -1);
    EXPECT_EQ(SendMessageA(header_, HDM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(text(0), "name");
    EXPECT_EQ(text(1), "model");
    EXPECT_EQ(text(2), "state");

    HDITEMA item{};
    item.mask = HDI_WIDTH | HDI_FORMAT;
    ASSERT_TRUE(SendMessageA(header_, HDM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.cxy, 80);
    EXPECT_EQ(item.fmt, HDF_LEFT | HDF_STRING);
    EXPECT_FALSE(SendMessageA(header_, HDM_GETITEMA, 3, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessageA(header_, HDM_GETITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessageA(header_, HDM_GETITEMA, 0, 0));

    // A small buffer takes what fits.
    char small[4] = {};
    HDITEMA t{};
    t.mask = HDI_TEXT;
    t.pszText = small;
    t.cchTextMax = sizeof small;
    SendMessageA(header_, HDM_GETITEMA, 2, reinterpret_cast<LPARAM>(&t));
    EXPECT_STREQ(small, "sta");

    RECT r{};
    ASSERT_TRUE(SendMessageA(header_, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.left, 160);
    EXPECT_EQ(r.right, 240);
    EXPECT_FALSE(SendMessageA(header_, HDM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)));

    EXPECT_FALSE(SendMessageA(header_, HDM_DELETEITEM, 3, 0));
    ASSERT_TRUE(SendMessageA(header_, HDM_DELETEITEM, 0, 0));
    EXPECT_EQ(text(0), "model");
    EXPECT_EQ(SendMessageA(header_, HDM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_TRUE(g_events.empty());  // inserting and deleting tell the parent nothing
}

TEST_F(HeaderTest, ChangesAreAnnouncedAndMayBeRefused) {
    insert(0, "name", 100);
    HDITEMA item{};
    item.mask = HDI_WIDTH;
    item.cxy = 150;
    ASSERT_TRUE(SendMessageA(header_, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(g_events, (std::vector<Event>{{HDN_ITEMCHANGINGA, 0}, {HDN_ITEMCHANGEDA, 0}}));
    RECT r{};
    SendMessageA(header_, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.right, 150);

    g_refuse = true;
    g_events.clear();
    item.cxy = 20;
    EXPECT_FALSE(SendMessageA(header_, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(g_events, (std::vector<Event>{{HDN_ITEMCHANGINGA, 0}}));
    SendMessageA(header_, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.right, 150);
    EXPECT_FALSE(SendMessageA(header_, HDM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
}

TEST_F(HeaderTest, LayoutAndHitTest) {
    insert(0, "name", 100);
    insert(1, "state", 80);
    RECT area{0, 0, 300, 150};
    WINDOWPOS wp{};
    HDLAYOUT layout{&area, &wp};
    ASSERT_TRUE(SendMessageA(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(wp.x, 0);
    EXPECT_EQ(wp.y, 0);
    EXPECT_EQ(wp.cx, 300);
    EXPECT_GT(wp.cy, 10);
    EXPECT_EQ(area.top, wp.cy);  // the rest is left below the header
    EXPECT_FALSE(SendMessageA(header_, HDM_LAYOUT, 0, 0));

    struct Case {
        POINT pt;
        int item;
        UINT flags;
    };
    const Case cases[] = {
        {{50, 10}, 0, HHT_ONHEADER},  {{100, 10}, 0, HHT_ONDIVIDER}, {{150, 10}, 1, HHT_ONHEADER},
        {{250, 10}, -1, HHT_NOWHERE}, {{50, -5}, -1, HHT_ABOVE},     {{-5, 10}, -1, HHT_TOLEFT},
    };
    for (const Case& c : cases) {
        HDHITTESTINFO hit{c.pt, 0, 0};
        EXPECT_EQ(SendMessageA(header_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item);
        EXPECT_EQ(hit.iItem, c.item);
        EXPECT_EQ(hit.flags, c.flags);
    }
}

TEST_F(HeaderTest, ClickingAButtonItem) {
    insert(0, "name", 100);
    insert(1, "state", 80);
    ASSERT_TRUE(automation::click(header_, POINT{140, 10}));
    EXPECT_EQ(g_events, (std::vector<Event>{{HDN_ITEMCLICKA, 1}}));

    // A press carried off the item is no click; without HDS_BUTTONS nothing is a click.
    g_events.clear();
    SendMessageA(header_, WM_LBUTTONDOWN, 0x0001 /* MK_LBUTTON */, MAKELPARAM(40, 10));
    SendMessageA(header_, WM_MOUSEMOVE, 0x0001, MAKELPARAM(140, 10));
    SendMessageA(header_, WM_LBUTTONUP, 0, MAKELPARAM(140, 10));
    EXPECT_TRUE(g_events.empty());
    SetWindowLongA(header_, GWL_STYLE, GetWindowLongA(header_, GWL_STYLE) & ~HDS_BUTTONS);
    automation::click(header_, POINT{40, 10});
    EXPECT_TRUE(g_events.empty());
}

TEST_F(HeaderTest, DrawsEachTitleWithItsAlignment) {
    insert(0, "name", 100);
    insert(1, "size", 80, HDF_RIGHT | HDF_STRING);
    UpdateWindow(header_);
    std::vector<std::pair<std::string, UINT>> texts;
    int raised = 0;
    for (const auto& op : inkw::display::displayList(header_)) {
        if (op.kind == inkw::display::OpKind::Text)
            texts.push_back({op.text, op.format & (DT_CENTER | DT_RIGHT)});
        if (op.kind == inkw::display::OpKind::Edge && op.edge == EDGE_RAISED) ++raised;
    }
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, UINT>>{{"name", DT_LEFT}, {"size", DT_RIGHT}}));
    EXPECT_EQ(raised, 3);  // two items and the rest of the bar
}

}  // namespace
