// A key that carries its character (VK_PACKET, the UTF-16 character in lParam's upper word), as
// the display sends what a keyboard of another layout or an input method typed: TranslateMessage
// gives it as WM_CHAR in code page 932, a double-byte character as its lead and trail bytes.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <vector>

namespace {

using Packet = inkw_test::FreshMachine;

TEST_F(Packet, ACharacterKeyBecomesItsCodePageBytes) {
    struct Case {
        WCHAR ch;
        std::vector<WPARAM> bytes;
    };
    const Case cases[] = {{u'@', {0x40}}, {u'ｱ', {0xB1}}, {u'あ', {0x82, 0xA0}}, {u'表', {0x95, 0x5C}}};
    HWND hwnd = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    for (const Case& c : cases) {
        inkw::automation::MessageRecorder rec({hwnd});
        MSG key{hwnd, WM_KEYDOWN, VK_PACKET, LPARAM(1) | (LPARAM(c.ch) << 16), 0, {}};
        EXPECT_TRUE(TranslateMessage(&key));
        inkw::automation::pumpUntilIdle();
        std::vector<WPARAM> got;
        for (const auto& r : rec.messages())
            if (r.message == WM_CHAR) got.push_back(r.wParam);
        EXPECT_EQ(got, c.bytes) << "U+" << std::hex << unsigned(c.ch);
    }
    DestroyWindow(hwnd);
}

}  // namespace
