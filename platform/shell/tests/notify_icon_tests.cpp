// Shell_NotifyIconA: icons added once, changed and removed; a balloon's text goes to the outside
// effects (and to a desktop's notifications, which a headless test has none of); the first, short
// form of the record has no balloon.
#include <gtest/gtest.h>
#include <inkw/effects.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/text.h>
#include <windows.h>
#include <shellapi.h>

#include <cstring>

namespace {

class NotifyIcon : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        window_ =
            CreateWindowExA(0, "Static", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window_);
        inkw::effects::clear();
    }
    void TearDown() override {
        DestroyWindow(window_);
        FreshMachine::TearDown();
    }
    NOTIFYICONDATAA record(UINT flags, const std::string& info = {}) const {
        NOTIFYICONDATAA n{};
        n.cbSize = sizeof n;
        n.hWnd = window_;
        n.uID = 7;
        n.uFlags = flags;
        std::strncpy(n.szTip, "tip", sizeof n.szTip - 1);
        std::strncpy(n.szInfo, info.c_str(), sizeof n.szInfo - 1);
        std::strncpy(n.szInfoTitle, "Inkwarden PSW - Quillmark 450", sizeof n.szInfoTitle - 1);
        n.dwInfoFlags = NIIF_ERROR;
        return n;
    }
    HWND window_ = nullptr;
};

TEST_F(NotifyIcon, AnIconIsAddedOnceChangedAndRemoved) {
    NOTIFYICONDATAA n = record(NIF_TIP);
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &n)) << "not added yet";
    EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &n));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &n)) << "added twice";
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &n));
    EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &n));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &n));
    n.cbSize = 8;
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &n));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    n = record(NIF_TIP);
    n.hWnd = reinterpret_cast<HWND>(uintptr_t(0x1234));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &n)) << "no such window";
    EXPECT_TRUE(inkw::effects::read("Shell_NotifyIconA").empty());
}

TEST_F(NotifyIcon, ABalloonsTextIsRecordedWithItsTitleAndTheShortRecordHasNone) {
    std::string text = inkw_test::cp932("紙づまりです");
    NOTIFYICONDATAA n = record(NIF_INFO, text);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &n));
    auto notes = inkw::effects::read("Shell_NotifyIconA");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].target, text);
    EXPECT_EQ(notes[0].field("title"), "Inkwarden PSW - Quillmark 450");
    EXPECT_EQ(notes[0].flags, uint32_t(NIIF_ERROR));
    EXPECT_EQ(notes[0].outcome, "no desktop");
    // The first form of the record ends before the balloon's fields.
    n.cbSize = NOTIFYICONDATAA_V1_SIZE;
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &n));
    // An empty text takes a balloon away and tells no one.
    n = record(NIF_INFO, "");
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &n));
    EXPECT_EQ(inkw::effects::read("Shell_NotifyIconA").size(), 1u);
}

}  // namespace
