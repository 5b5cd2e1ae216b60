// Queues: the order in which messages come, WM_PAINT and WM_TIMER only when nothing else waits,
// sends between threads, timers on the manual clock.
#include <gtest/gtest.h>
#include <inkw/automation.h>
#include <inkw/clock.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::vector<UINT> g_seen;
LRESULT CALLBACK logProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT || m == WM_TIMER || m >= WM_USER) g_seen.push_back(m == WM_USER + 50 ? UINT(w) : m);
    if (m == WM_USER + 9) return LRESULT(w * 2);
    return DefWindowProcA(h, m, w, l);
}

class Queues : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        inkw::clock::useManual();
        WNDCLASSA wc{};
        wc.lpfnWndProc = logProc;
        wc.lpszClassName = "Q";
        ASSERT_TRUE(RegisterClassA(&wc));
        hwnd = CreateWindowExA(0, "Q", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        g_seen.clear();
    }
    HWND hwnd = nullptr;
};

TEST_F(Queues, PostedFirstThenQuitThenPaintThenTimer) {
    // The window was just shown, so it is waiting to be painted; a due timer and posts wait too.
    SetTimer(hwnd, 1, 100, nullptr);
    inkw::clock::advance(100);
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    PostMessageA(hwnd, WM_USER + 2, 0, 0);
    MSG m;
    std::vector<UINT> order;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        DispatchMessageA(&m);
        if (order.size() > 10) break;
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));

    // WM_QUIT comes after posted messages and before painting; GetMessage ends with it.
    InvalidateRect(hwnd, nullptr, FALSE);
    PostQuitMessage(3);
    PostMessageA(hwnd, WM_USER + 3, 0, 0);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_USER + 3));
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, WPARAM(3));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_PAINT));
}

TEST_F(Queues, FiltersAndNoRemoveKeepTheRest) {
    inkw::automation::pumpUntilIdle();
    HWND child = CreateWindowExA(0, "Q", "", WS_CHILD, 0, 0, 5, 5, hwnd, nullptr, nullptr, nullptr);
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    PostMessageA(child, WM_USER + 2, 0, 0);
    PostThreadMessageA(GetWindowThreadProcessId(hwnd, nullptr), WM_USER + 3, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 2, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 2));
    ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));  // thread messages only
    EXPECT_EQ(m.message, UINT(WM_USER + 3));
    EXPECT_EQ(m.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageA(&m, hwnd, 0, 0, PM_REMOVE));  // the window and its children
    EXPECT_EQ(m.message, UINT(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&m, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, child);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_THREAD_ID));
}

std::vector<std::pair<UINT_PTR, DWORD>> g_ticks;
void CALLBACK tickProc(HWND, UINT, UINT_PTR id, DWORD time) { g_ticks.emplace_back(id, time); }

TEST_F(Queues, TimersFireOnTheManualClockOncePerPeriod) {
    inkw::automation::pumpUntilIdle();
    uint64_t start = inkw::clock::nowMs();
    SetTimer(hwnd, 7, 250, nullptr);
    UINT_PTR procTimer = SetTimer(nullptr, 0, 100, tickProc);
    ASSERT_NE(procTimer, 0u);
    g_seen.clear();
    inkw::automation::advance(99);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_TRUE(g_ticks.empty());
    inkw::automation::advance(901);
    EXPECT_EQ(g_seen, std::vector<UINT>(4, WM_TIMER));  // 250, 500, 750, 1000
    ASSERT_EQ(g_ticks.size(), 10u);
    EXPECT_EQ(g_ticks[0], std::make_pair(procTimer, DWORD(start + 100)));
    // Many periods passed unwatched leave one WM_TIMER, as on Windows.
    inkw::clock::advance(5000);
    g_seen.clear();
    inkw::automation::pumpUntilIdle();
    EXPECT_EQ(g_seen, std::vector<UINT>(1, WM_TIMER));
    EXPECT_TRUE(KillTimer(hwnd, 7));
    EXPECT_FALSE(KillTimer(hwnd, 7));
    EXPECT_TRUE(KillTimer(nullptr, procTimer));
    inkw::automation::advance(1000);
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(Queues, GetMessageWakesWhenTheManualClockReachesATimer) {
    inkw::automation::pumpUntilIdle();
    SetTimer(hwnd, 1, 500, nullptr);
    std::thread advancer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        inkw::clock::advance(500);
    });
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_TIMER));
    advancer.join();
}

LRESULT CALLBACK workerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 20) {
        // While the worker handles this, it sends back to the window of the main thread, which
        // is itself waiting in SendMessage: the main thread must serve it meanwhile.
        HWND back = reinterpret_cast<HWND>(l);
        LRESULT r = SendMessageA(back, WM_USER + 9, w, 0);
        return r + 1;
    }
    if (m == WM_USER + 21) return InSendMessage();
    return DefWindowProcA(h, m, w, l);
}

TEST_F(Queues, CrossThreadSendServesTheSendersOwnIncomingSends) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = workerProc;
    wc.lpszClassName = "Worker";
    ASSERT_TRUE(RegisterClassA(&wc));
    std::atomic<HWND> worker{nullptr};
    std::atomic<bool> stop{false};
    std::thread t([&] {
        HWND w = CreateWindowExA(0, "Worker", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        worker = w;
        MSG m;
        while (!stop && GetMessageA(&m, nullptr, 0, 0)) DispatchMessageA(&m);
        DestroyWindow(w);
    });
    while (!worker) std::this_thread::yield();
    g_seen.clear();
    EXPECT_EQ(SendMessageA(worker, WM_USER + 20, 21, reinterpret_cast<LPARAM>(hwnd)), 43);
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_USER + 9}));
    EXPECT_EQ(SendMessageA(worker, WM_USER + 21, 0, 0), TRUE);
    EXPECT_FALSE(InSendMessage());
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutA(worker, WM_USER + 21, 0, 0, SMTO_NORMAL, 1000, &result));
    EXPECT_EQ(result, DWORD_PTR(TRUE));
    stop = true;
    PostMessageA(worker, WM_NULL, 0, 0);
    t.join();
}

TEST_F(Queues, AThreadThatEndsTakesItsWindowsAlong) {
    HWND left = nullptr;
    std::thread t([&] {
        left = CreateWindowExA(0, "Q", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        SetTimer(left, 1, 100, nullptr);
    });
    t.join();
    ASSERT_TRUE(left);
    EXPECT_FALSE(IsWindow(left));
    SetLastError(0);
    EXPECT_EQ(SendMessageA(left, WM_USER + 9, 1, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Queues, SendTimeoutGivesUpOnAThreadThatDoesNotAnswer) {
    std::atomic<HWND> busy{nullptr};
    std::atomic<bool> release{false};
    std::thread t([&] {
        busy = CreateWindowExA(0, "Q", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // never pumps
    });
    while (!busy) std::this_thread::yield();
    DWORD_PTR result = 7;
    EXPECT_FALSE(SendMessageTimeoutA(busy, WM_USER + 9, 1, 0, SMTO_NORMAL, 50, &result));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TIMEOUT));
    release = true;
    t.join();
}

TEST_F(Queues, PaintingProtocol) {
    inkw::automation::pumpUntilIdle();
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    RECT r{10, 10, 20, 20};
    InvalidateRect(hwnd, &r, TRUE);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(hwnd, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.bottom, 20);
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(GetUpdateRect(hwnd, &u, FALSE));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));

    inkw::automation::MessageRecorder rec({hwnd});
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);  // paints at once, without the queue
    std::vector<UINT> got;
    for (auto& x : rec.messages()) got.push_back(x.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));  // erased inside BeginPaint
    EXPECT_FALSE(rec.messages()[0].posted);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    UpdateWindow(hwnd);  // nothing to paint: nothing sent
    EXPECT_EQ(rec.messages().size(), 2u);

    RedrawWindow(hwnd, nullptr, nullptr, RDW_INTERNALPAINT);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_PAINT));
    DispatchMessageA(&m);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));

    // A hidden window is not painted.
    ShowWindow(hwnd, SW_HIDE);
    InvalidateRect(hwnd, nullptr, TRUE);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

// ---- F1 ----

struct HelpSeen {
    HWND at;
    int type, ctrlId;
    HANDLE item;
    bool operator==(const HelpSeen&) const = default;
};
std::vector<HelpSeen> g_help;
bool g_swallowKeyDown = false;
HWND g_answersHelp = nullptr;

LRESULT CALLBACK helpProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_KEYDOWN && g_swallowKeyDown) return 0;
    if (m == WM_HELP) {
        const auto* hi = reinterpret_cast<const HELPINFO*>(l);
        g_help.push_back({h, hi->iContextType, hi->iCtrlId, hi->hItemHandle});
        if (h == g_answersHelp) return TRUE;
    }
    return DefWindowProcA(h, m, w, l);
}

class HelpKey : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        g_help.clear();
        g_swallowKeyDown = false;
        g_answersHelp = nullptr;
        WNDCLASSA wc{};
        wc.lpfnWndProc = helpProc;
        wc.lpszClassName = "HelpKey";
        ASSERT_TRUE(RegisterClassA(&wc));
        owner = CreateWindowExA(0, "HelpKey", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
        top = CreateWindowExA(0, "HelpKey", "owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 100,
                              owner, nullptr, nullptr, nullptr);
        field = CreateWindowExA(0, "HelpKey", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, top,
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
        ASSERT_TRUE(owner && top && field);
        SetForegroundWindow(top);
        SetFocus(field);
        inkw::automation::pumpUntilIdle();
    }
    std::vector<HelpSeen> press(UINT vk, unsigned mods = inkw::automation::kNone) {
        g_help.clear();
        EXPECT_TRUE(inkw::automation::pressKey(vk, mods));
        return g_help;
    }
    HWND owner = nullptr, top = nullptr, field = nullptr;
};

TEST_F(HelpKey, F1AsksTheFocusedWindowAndUnansweredHelpClimbsToTheParentAndTheOwner) {
    using inkw::automation::kAlt;
    using inkw::automation::kCtrl;
    using inkw::automation::kShift;
    auto on = [&](HWND at) { return HelpSeen{at, HELPINFO_WINDOW, 7, field}; };
    EXPECT_EQ(press(VK_F1), (std::vector<HelpSeen>{on(field), on(top), on(owner)}));
    // Shift and Ctrl do not change the key; Alt makes it a system key, which asks nothing.
    EXPECT_EQ(press(VK_F1, kShift).size(), 3u);
    EXPECT_EQ(press(VK_F1, kCtrl).size(), 3u);
    EXPECT_TRUE(press(VK_F1, kAlt).empty());
    EXPECT_TRUE(press(VK_F2).empty());
    // A window that answers help ends the climb.
    g_answersHelp = top;
    EXPECT_EQ(press(VK_F1), (std::vector<HelpSeen>{on(field), on(top)}));
    // Help comes from the key itself, not from the window's handling of WM_KEYDOWN.
    g_swallowKeyDown = true;
    EXPECT_EQ(press(VK_F1), (std::vector<HelpSeen>{on(field), on(top)}));
    // A program's own post of the key is no person's F1.
    g_help.clear();
    PostMessageA(field, WM_KEYDOWN, VK_F1, 1);
    inkw::automation::pumpUntilIdle();
    EXPECT_TRUE(g_help.empty());
    // With nothing focused the key goes to the active window, which is asked about itself.
    SetFocus(nullptr);
    g_answersHelp = nullptr;
    g_swallowKeyDown = false;
    EXPECT_EQ(press(VK_F1),
              (std::vector<HelpSeen>{{top, HELPINFO_WINDOW, 0, top}, {owner, HELPINFO_WINDOW, 0, top}}));
}

}  // namespace
