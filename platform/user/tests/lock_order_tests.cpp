// The window manager and the registry used at once from two threads: a thread inside a registry
// transaction asks about windows while the windows' own thread moves, sizes, minimizes and
// restyles them (each of which needs the machine's look, kept in the registry). Neither may wait
// for the other forever.
#include <gtest/gtest.h>
#include <inkw/registry.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

class LockOrder : public inkw_test::FreshMachine {};

TEST_F(LockOrder, ARegistryTransactionMayAskAboutWindowsWhileTheyChangeShape) {
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> stop{false};
    std::atomic<int> shapes{0}, questions{0};

    // The window's thread: every change below recomputes the client area from the look.
    std::thread owner([&] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "LockOrderWindow";
        RegisterClassA(&wc);
        HWND h =
            CreateWindowExA(WS_EX_CLIENTEDGE, "LockOrderWindow", "shape", WS_OVERLAPPEDWINDOW | WS_VSCROLL,
                            10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
        window = h;
        for (int i = 0; !stop && i < 800; ++i) {
            SetWindowPos(h, nullptr, 0, 0, 200 + i % 7, 100 + i % 5,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (i % 50 == 0) {
                ShowWindow(h, SW_MINIMIZE);
                ShowWindow(h, SW_RESTORE);
                SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) ^ WS_HSCROLL);
            }
            ++shapes;
        }
        DestroyWindow(h);
    });
    // Another thread asks about the window from inside read transactions.
    std::thread asker([&] {
        while (!window) std::this_thread::yield();
        while (!stop && questions < 800) {
            inkw::registry::snapshot([&]() -> DWORD {
                RECT r;
                IsWindow(window);
                GetWindowRect(window, &r);
                return ERROR_SUCCESS;
            });
            ++questions;
        }
    });

    auto both = std::async(std::launch::async, [&] {
        owner.join();
        stop = true;
        asker.join();
    });
    if (both.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // The two threads wait for each other; nothing can end them, so the process ends here.
        std::fprintf(stderr, "deadlock after %d changes and %d questions\n", shapes.load(), questions.load());
        std::fflush(stderr);
        std::_Exit(1);
    }
    EXPECT_GT(shapes.load(), 0);
    EXPECT_GT(questions.load(), 0);
}

}  // namespace
