// Automation: finding controls, clicks and typing as a user, and the window tree as JSON.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/json_check.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;
LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
        case WM_LBUTTONDOWN:
            g_events.push_back("down " + std::to_string(GET_X_LPARAM(l)) + "," +
                               std::to_string(GET_Y_LPARAM(l)));
            break;
        case WM_LBUTTONUP:
            g_events.push_back("up");
            break;
        case WM_CHAR:
            g_events.push_back(std::string("char ") + char(w));
            break;
        case WM_SETFOCUS:
            g_events.push_back("focus");
            break;
    }
    return DefWindowProcA(h, m, w, l);
}

class Automation : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "Panel";
        ASSERT_TRUE(RegisterClassA(&wc));
        top =
            CreateWindowExA(0, "Panel", "\x83\x76\x83\x8a\x83\x93\x83\x5e", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            10, 10, 208, 127, nullptr, nullptr, nullptr, nullptr);
        field = CreateWindowExA(0, "Panel", "name", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 6, 40, 20, top,
                                (HMENU)1001, nullptr, nullptr);
        hidden = CreateWindowExA(0, "Panel", "", WS_CHILD, 0, 0, 1, 1, top, (HMENU)1002, nullptr, nullptr);
        inkw::automation::pumpUntilIdle();
        g_events.clear();
    }
    HWND top = nullptr, field = nullptr, hidden = nullptr;
};

TEST_F(Automation, FindClickAndType) {
    using inkw::automation::Query;
    EXPECT_EQ(inkw::automation::findTopLevel(Query{"panel", std::nullopt, std::nullopt}), top);
    EXPECT_EQ(inkw::automation::findDescendant(top, Query{std::nullopt, std::nullopt, 1002}), hidden);
    EXPECT_EQ(inkw::automation::findDescendant(top, Query{std::nullopt, std::nullopt, 1002, true}), nullptr);
    EXPECT_EQ(inkw::automation::findDescendant(top, Query{std::nullopt, std::string("name"), std::nullopt}),
              field);

    SetFocus(field);
    g_events.clear();
    ASSERT_TRUE(inkw::automation::click(field));
    EXPECT_EQ(g_events, (std::vector<std::string>{"down 20,10", "up"}));
    EXPECT_FALSE(inkw::automation::click(hidden));

    g_events.clear();
    ASSERT_TRUE(inkw::automation::typeText("aB1\x83\x41"));  // ア as the input method hands it over
    EXPECT_EQ(g_events, (std::vector<std::string>{"char a", "char B", "char 1", "char \x83", "char \x41"}));
}

TEST_F(Automation, WindowTreeAsJson) {
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING | MF_CHECKED, 7, "\x95\x5c\x8e\xa6(&V)");
    SetMenu(top, bar);
    std::string json = inkw::automation::dumpTreeJson();
    char h[64];
    std::snprintf(h, sizeof h, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(top)));
    RECT c;
    GetClientRect(top, &c);
    std::string want =
        std::string("{\"windows\":[{\"hwnd\":\"") + h +
        "\",\"class\":\"Panel\",\"text\":\"プリンタ\",\"style\":\"0x14cf0000\",\"visible\":true,"
        "\"enabled\":true,\"rect\":[10,10,218,137],\"client\":[" +
        std::to_string(c.right) + "," + std::to_string(c.bottom) +
        "],\"menu\":[{\"text\":\"表示(&V)\",\"id\":7,\"checked\":true}],\"children\":[";
    ASSERT_EQ(json.substr(0, want.size()), want);
    EXPECT_NE(json.find("\"id\":1002,\"style\":\"0x40000000\",\"visible\":false"), std::string::npos);
    EXPECT_NE(json.find("\"text\":\"name\",\"id\":1001"), std::string::npos);
    EXPECT_EQ(json.substr(json.size() - 4), "]}]}");
}

TEST_F(Automation, TheTreeIsValidJsonWhateverTheTextsHoldAndNeverShowsAPassword) {
    // Control characters, the double-mnemonic marks, quotes, backslashes, a trail byte 0x5C and
    // a lone lead byte, in a window title and in menu texts.
    const char* texts[] = {"tab\there\nline \"q\" back\\slash",
                           "\x01\x1E"
                           "P\x1F\xB2 \x7F",
                           "\x83\x5C\x81"};
    SetWindowTextA(field, texts[0]);
    HMENU bar = CreateMenu(), popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 9, texts[1]);
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), texts[2]);
    SetMenu(top, bar);
    HWND password = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 5, 30, 80, 20, top,
                                    (HMENU)1003, nullptr, nullptr);
    ASSERT_TRUE(password);
    SetWindowTextA(password, "s3cret!");
    inkw::automation::pumpUntilIdle();

    std::string json = inkw::automation::dumpTreeJson();
    EXPECT_EQ(inkw_test::jsonProblem(json), "") << json;
    EXPECT_NE(json.find("\"text\":\"tab\\there\\nline \\\"q\\\" back\\\\slash\""), std::string::npos) << json;
    EXPECT_NE(json.find("\\u001e"), std::string::npos);
    EXPECT_EQ(json.find("s3cret"), std::string::npos);
    EXPECT_NE(json.find("\"textLength\":7,\"id\":1003"), std::string::npos) << json;
}

}  // namespace
