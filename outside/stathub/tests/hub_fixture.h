// What the library's tests share: a fresh machine with the library loaded by its file and all
// its exports resolved, a window that records what it is posted, and ways to wait for messages.
#pragma once
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <hub/stathub.h>

#include "sim.h"

namespace stathub_test {

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Posted> g_posted;

inline LRESULT CALLBACK recordProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m >= WM_USER) {
        g_posted.push_back({m, w, l});
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

// Little-endian record bytes, written out by hand so that a check does not lean on the encoders
// it checks.
struct Bytes {
    std::vector<BYTE> b;
    Bytes& u32(DWORD v) {
        for (int i = 0; i < 4; ++i) b.push_back(BYTE(v >> (8 * i)));
        return *this;
    }
    Bytes& u16(WORD v) {
        b.push_back(BYTE(v));
        b.push_back(BYTE(v >> 8));
        return *this;
    }
    Bytes& u8(BYTE v) {
        b.push_back(v);
        return *this;
    }
    Bytes& text(const std::string& s, std::size_t field) {
        for (std::size_t i = 0; i < field; ++i) b.push_back(i < s.size() ? BYTE(s[i]) : 0);
        return *this;
    }
    Bytes& zeros(std::size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

class HubTest : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        g_posted.clear();
        module_ = LoadLibraryA(STATHUB_LIBRARY);
        ASSERT_TRUE(module_) << GetLastError();
        for (std::size_t i = 0; i < hub::kHubExportCount; ++i) {
            auto e = static_cast<hub::HubExport>(i);
            FARPROC f = GetProcAddress(module_, hub::hubExportName(e));
            ASSERT_TRUE(f) << hub::hubExportName(e);
            h.set(e, f);
        }
        WNDCLASSA wc{};
        wc.lpfnWndProc = recordProc;
        wc.lpszClassName = "StathubTestWindow";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "StathubTestWindow", "stathub test", 0, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        for (hub::HMANAGER m : opened_) h.CloseManager(m);
        if (window) DestroyWindow(window);
        if (module_) FreeLibrary(module_);
        FreshMachine::TearDown();
    }

    // Adds a printer and connects to it.
    hub::HMANAGER open(const stathub::sim::PrinterSpec& spec) {
        EXPECT_EQ(stathub::sim::addPrinter(spec), 0);
        return connect(spec.name);
    }
    hub::HMANAGER connect(const std::string& name) {
        hub::HMANAGER m = nullptr;
        EXPECT_EQ(h.OpenManagerExA(name.c_str(), 0, hub::kModeStatusWindow, &m), 0);
        EXPECT_TRUE(m);
        if (m) opened_.push_back(m);
        return m;
    }
    std::vector<BYTE> read(hub::HMANAGER m, const char* item) {
        DWORD needed = 0;
        EXPECT_EQ(h.GetPrinterStatusA(m, item, nullptr, 0, &needed), 0) << item;
        std::vector<BYTE> b(needed);
        EXPECT_EQ(h.GetPrinterStatusA(m, item, b.data(), needed, &needed), 0) << item;
        return b;
    }
    DWORD readDword(hub::HMANAGER m, const char* item) {
        DWORD v = 0, needed = 0;
        EXPECT_EQ(h.GetPrinterStatusA(m, item, &v, 4, &needed), 0) << item;
        return v;
    }
    DWORD statusWord(hub::HMANAGER m, int w) {
        std::vector<BYTE> b = read(m, "CurrentStatus");
        return b.size() == 24
                   ? DWORD(b[4 * w] | b[4 * w + 1] << 8 | b[4 * w + 2] << 16 | DWORD(b[4 * w + 3]) << 24)
                   : 0;
    }

    // Dispatches what has arrived; waits up to a second of real time for `count` of `message`.
    static int pumpFor(UINT message, int count = 1, int ms = 1000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
            if (seen(message) >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < end);
        return seen(message);
    }
    static int seen(UINT message) {
        int n = 0;
        for (const Posted& p : g_posted) n += p.message == message;
        return n;
    }

    hub::HubEntryPoints h;
    HWND window = nullptr;

private:
    HMODULE module_ = nullptr;
    std::vector<hub::HMANAGER> opened_;
};

}  // namespace stathub_test
