// Message boxes as automation meets them: real dialogs whose buttons, keys and help button
// answer as documented, with the owner disabled while they are open.
#include <windows.h>

#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/codepage.h>
#include <inkw/effects.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/windows.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using inkw_test::query;

using inkw::automation::ModalKind;
namespace automation = inkw::automation;

std::string sjis(const char* utf8) { return inkw::cp932::fromUtf8(utf8); }

class MessageBoxes : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "MessageBoxTestOwner";
        RegisterClassA(&wc);
        owner_ = CreateWindowExA(0, "MessageBoxTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 400, 300, nullptr, nullptr, nullptr, nullptr);
        helpContext_ = 0;
    }
    void TearDown() override {
        if (handler_) automation::removeModalHandler(handler_);
        DestroyWindow(owner_);
        FreshMachine::TearDown();
    }
    // Answers the next message box with act, once.
    void answer(std::function<void(HWND box)> act) {
        if (handler_) automation::removeModalHandler(handler_);
        handler_ = automation::onModal([this, act](ModalKind kind, HWND box) {
            if (kind != ModalKind::MessageBox) return false;
            ++opened_;
            ownerDisabled_ = !IsWindowEnabled(owner_);
            act(box);
            return true;
        });
    }
    static LRESULT CALLBACK ownerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_HELP) helpContext_ = reinterpret_cast<HELPINFO*>(l)->dwContextId;
        return DefWindowProcA(h, m, w, l);
    }
    static HWND button(HWND box, const std::string& text) {
        return automation::findDescendant(box, query("Button", text.c_str()));
    }
    // Posts a key to the focus, the way a keyboard would reach the box's loop.
    static void post(UINT vk) {
        PostMessageA(GetFocus(), WM_KEYDOWN, vk, 1);
        PostMessageA(GetFocus(), WM_KEYUP, vk, LPARAM(0xC0000001u));
    }

    HWND owner_ = nullptr;
    int handler_ = 0;
    int opened_ = 0;
    bool ownerDisabled_ = false;
    static inline DWORD_PTR helpContext_ = 0;
};

TEST_F(MessageBoxes, TheClickedButtonIsTheAnswer) {
    struct Case {
        UINT type;
        const char* button;
        int result;
    };
    const Case cases[] = {
        {MB_OK, "OK", IDOK},
        {MB_OKCANCEL, "キャンセル", IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, "いいえ(&N)", IDNO},
        {MB_YESNOCANCEL, "はい(&Y)", IDYES},
        {MB_ABORTRETRYIGNORE | MB_ICONHAND, "再試行(&R)", IDRETRY},
        {MB_RETRYCANCEL | MB_ICONEXCLAMATION, "キャンセル", IDCANCEL},
    };
    for (const Case& c : cases) {
        std::string caption, shown;
        bool found = false, hasIcon = false;
        RECT place{};
        answer([&](HWND box) {
            HWND icon = automation::findDescendant(box, query("Static", nullptr, 20));
            hasIcon = icon && SendMessageA(icon, STM_GETICON, 0, 0) != 0;
            GetWindowRect(box, &place);
            caption = automation::windowText(box);
            shown = automation::windowText(automation::findDescendant(box, query("Static", nullptr, 0xFFFF)));
            HWND b = button(box, sjis(c.button));
            found = b != nullptr;
            automation::click(b);
        });
        opened_ = 0;
        EXPECT_EQ(MessageBoxA(owner_, sjis("用紙がありません").c_str(), "lampwin", c.type), c.result)
            << c.button;
        EXPECT_TRUE(found) << c.button;
        EXPECT_EQ(opened_, 1);
        EXPECT_TRUE(ownerDisabled_);
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_EQ(caption, "lampwin");
        EXPECT_EQ(hasIcon, (c.type & MB_ICONMASK) != 0) << c.button;
        // Centred on the screen (DS_CENTER).
        EXPECT_LE(std::abs((place.left + place.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2), 1);
        EXPECT_LE(std::abs((place.top + place.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2), 1);
        EXPECT_EQ(shown, sjis("用紙がありません"));
    }
}

TEST_F(MessageBoxes, EnterChoosesTheDefaultButtonAndEscCancelsWhereThereIsCancel) {
    struct Case {
        UINT type;
        UINT vk;
        int result;  // 0: the key is ignored and the test then clicks the first button
    };
    const Case cases[] = {
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, IDCANCEL},
        {MB_OKCANCEL, VK_RETURN, IDOK},
        {MB_OK, VK_ESCAPE, IDOK},  // a box with only OK takes Esc as OK
        {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_YESNO, VK_ESCAPE, 0},
        {MB_ABORTRETRYIGNORE, VK_ESCAPE, 0},
    };
    for (const Case& c : cases) {
        int round = 0;
        answer([&](HWND box) {
            if (round++ == 0) {
                post(c.vk);
                return;
            }
            automation::click(automation::findDescendant(box, query("Button", nullptr)));
        });
        int r = MessageBoxA(owner_, "text", "caption", c.type);
        if (c.result) {
            EXPECT_EQ(r, c.result) << std::hex << c.type << " key " << c.vk;
            EXPECT_EQ(round, 1);
        } else {
            EXPECT_EQ(round, 2) << std::hex << c.type << ": the key should be ignored";
            EXPECT_TRUE(r == IDYES || r == IDABORT) << r;
        }
    }
}

TEST_F(MessageBoxes, DefaultCaptionIconSoundAndTheHelpButton) {
    inkw::effects::clear();
    std::string caption;
    answer([&](HWND box) {
        caption = automation::windowText(box);
        automation::click(button(box, "OK"));
    });
    EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(caption, sjis("エラー"));
    auto beeps = inkw::effects::read("MessageBeep");
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_EQ(beeps[0].flags, uint32_t(MB_ICONEXCLAMATION));

    // The help button asks the owner for help with the box's context and leaves the box open.
    MSGBOXPARAMSA p{};
    p.cbSize = sizeof p;
    p.hwndOwner = owner_;
    p.lpszText = "text";
    p.lpszCaption = "caption";
    p.dwStyle = MB_OKCANCEL | MB_HELP;
    p.dwContextHelpId = 1234;
    int round = 0;
    answer([&](HWND box) {
        if (round++ == 0)
            automation::click(button(box, sjis("ヘルプ")));
        else
            automation::click(button(box, "OK"));
    });
    EXPECT_EQ(MessageBoxIndirectA(&p), IDOK);
    EXPECT_EQ(round, 2);
    EXPECT_EQ(helpContext_, DWORD_PTR(1234));

    p.cbSize = 0;
    EXPECT_EQ(MessageBoxIndirectA(&p), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(MessageBoxes, TaskModalBoxWithoutOwnerDisablesTheThreadsWindows) {
    bool disabled = false;
    answer([&](HWND box) {
        disabled = !IsWindowEnabled(owner_);
        automation::click(button(box, "OK"));
    });
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

}  // namespace
