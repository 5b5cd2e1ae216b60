// No C++ exception leaves the platform: what a window procedure, an enumeration callback, a
// thread's routine or a class factory throws stops at the platform's barrier, and memory running out inside a
// call is that call's documented failure, not an exception in the caller.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>
#include <objbase.h>

#include <inkw/com_table.h>

#include <fstream>
#include <new>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr UINT kThrowRuntime = WM_USER + 1;
constexpr UINT kThrowNoMemory = WM_USER + 2;
constexpr UINT kAnswer = WM_USER + 3;
bool g_throwOnCreate = false;

LRESULT CALLBACK throwingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE && g_throwOnCreate) throw std::runtime_error("refused at creation");
    if (m == kThrowRuntime) throw std::runtime_error("a window procedure's fault");
    if (m == kThrowNoMemory) throw std::bad_alloc();
    if (m == kAnswer) return 42;
    return DefWindowProcA(h, m, w, l);
}

class Barriers : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        g_throwOnCreate = false;
        WNDCLASSA wc{};
        wc.lpfnWndProc = throwingProc;
        wc.lpszClassName = "BarrierTest";
        RegisterClassA(&wc);
    }
    HWND make() {
        return CreateWindowExA(0, "BarrierTest", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    }
};

TEST_F(Barriers, WhatAWindowProcedureThrowsStopsAtTheMessageItAnswered) {
    HWND w = make();
    ASSERT_TRUE(w);
    // Sent, posted and dispatched, and through CallWindowProcA: each answers 0, the window lives on.
    SetLastError(0);
    EXPECT_EQ(SendMessageA(w, kThrowRuntime, 0, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNAL_ERROR));
    EXPECT_EQ(SendMessageA(w, kThrowNoMemory, 0, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(CallWindowProcA(throwingProc, w, kThrowRuntime, 0, 0), 0);
    ASSERT_TRUE(PostMessageA(w, kThrowRuntime, 0, 0));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, w, kThrowRuntime, kThrowRuntime, PM_REMOVE));
    EXPECT_EQ(DispatchMessageA(&msg), 0);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(SendMessageA(w, kAnswer, 0, 0), 42);

    // A throw at WM_NCCREATE answers FALSE there, which refuses the creation.
    g_throwOnCreate = true;
    EXPECT_EQ(make(), nullptr);
    g_throwOnCreate = false;

    // An enumeration's callback that throws ends the enumeration as a failure.
    EXPECT_FALSE(EnumWindows([](HWND, LPARAM) -> BOOL { throw std::runtime_error("callback"); }, 0));
    DestroyWindow(w);
}

// A thread whose routine throws ends with the failure's exit code; the process goes on.
TEST_F(Barriers, AThreadWhoseRoutineThrowsEndsWithAFailureCode) {
    struct Case {
        LPTHREAD_START_ROUTINE routine;
        DWORD code;
    };
    const Case cases[] = {
        {[](LPVOID) -> DWORD { throw std::runtime_error("a routine's fault"); }, DWORD(ERROR_INTERNAL_ERROR)},
        {[](LPVOID) -> DWORD { throw std::bad_alloc(); }, DWORD(ERROR_NOT_ENOUGH_MEMORY)},
        {[](LPVOID) -> DWORD { return 7; }, 7},
    };
    for (const Case& c : cases) {
        HANDLE t = CreateThread(nullptr, 0, c.routine, nullptr, 0, nullptr);
        ASSERT_TRUE(t);
        EXPECT_EQ(WaitForSingleObject(t, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeThread(t, &code));
        EXPECT_EQ(code, c.code);
        CloseHandle(t);
    }
}

// A class object whose CreateInstance throws, registered by the program itself.
class ThrowingFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        static const inkw::com::InterfaceEntry kInterfaces[] = {
            inkw::com::interfaceEntry<ThrowingFactory, IClassFactory>(IID_IClassFactory),
            {nullptr, nullptr},
        };
        return inkw::com::queryFromTable(this, kInterfaces, riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, void**) override { throw std::bad_alloc(); }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

TEST_F(Barriers, AClassFactoryThatThrowsMakesCoCreateInstanceFail) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    const CLSID clsid = {0x1b2c3d4e, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
    ThrowingFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(clsid, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              E_OUTOFMEMORY);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    CoUninitialize();
}

// Memory running out inside a drawing call: the call fails as documented. (The address-space
// limit this needs does not mix with the address sanitizer's shadow memory.)
TEST_F(Barriers, RunningOutOfMemoryInADrawingCallIsItsFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address-space limits do not work under the address sanitizer";
#else
    pid_t pid = ::fork();
    if (pid == 0) {
        std::ifstream status("/proc/self/status");
        long kb = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0) kb = std::stol(line.substr(7));
        rlimit limit{rlim_t(kb + 65536) * 1024, rlim_t(kb + 65536) * 1024};
        ::setrlimit(RLIMIT_AS, &limit);
        // 20000 x 20000 pixels of 32 bits: 1.6 GB, far past the limit.
        HDC dc = CreateCompatibleDC(nullptr);
        SetLastError(0);
        HBITMAP big = CreateBitmap(20000, 20000, 1, 32, nullptr);
        int code = big ? 2 : GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? 0 : 1;
        HBITMAP small = CreateCompatibleBitmap(dc, 16, 16);
        if (!small) code = 3;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another error; 2: made; 3: nothing works after it";
#endif
}

// Memory running out in a comparison of texts, which has no failure to answer: the order of their
// bytes is the answer, and the error code tells why.
TEST_F(Barriers, RunningOutOfMemoryInATextComparisonAnswersTheOrderOfTheBytes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address-space limits do not work under the address sanitizer";
#else
    pid_t pid = ::fork();
    if (pid == 0) {
        // Two texts of 32 MB that differ at their ends: weighing each takes 256 MB.
        std::string a(32 << 20, 'a'), b = a;
        a.back() = 'c';
        b.back() = 'B';
        std::ifstream status("/proc/self/status");
        long kb = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0) kb = std::stol(line.substr(7));
        rlimit limit{rlim_t(kb + 65536) * 1024, rlim_t(kb + 65536) * 1024};
        ::setrlimit(RLIMIT_AS, &limit);
        int code = 0;
        SetLastError(0);
        if (lstrcmpA(a.c_str(), b.c_str()) != 1 || GetLastError() != ERROR_NOT_ENOUGH_MEMORY) code |= 1;
        SetLastError(0);
        if (lstrcmpiA(b.c_str(), a.c_str()) != -1 || GetLastError() != ERROR_NOT_ENOUGH_MEMORY) code |= 2;
        if (lstrcmpA("a", "B") != -1) code |= 4;  // with its weights again: letters before case
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: lstrcmpA, 2: lstrcmpiA, 4: a small comparison after them";
#endif
}

}  // namespace
