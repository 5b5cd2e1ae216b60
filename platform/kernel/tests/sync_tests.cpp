// Mutexes and events, named and unnamed, within a process and between processes; threads,
// critical sections and interlocked operations.
#include <gtest/gtest.h>
#include <windows.h>

#include <inkw/clock.h>
#include <inkw_test/fresh_machine.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

namespace {

using Objects = inkw_test::FreshMachine;

DWORD waitOn(HANDLE h, DWORD ms) { return WaitForSingleObject(h, ms); }

TEST_F(Objects, NamedMutexOwnershipAndRecursion) {
    SetLastError(0xDEAD);
    HANDLE m = CreateMutexA(nullptr, TRUE, "FOLDVIEWMutex");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // A second create opens the same mutex, says so and does not take it.
    HANDLE again = CreateMutexA(nullptr, TRUE, "FOLDVIEWMutex");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_NE(again, m);

    // Recursion: owned once by creation, twice more by waits.
    EXPECT_EQ(waitOn(again, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(waitOn(m, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD otherWait = 0, otherRelease = 0, otherError = 0;
    auto fromOtherThread = [&] {
        std::thread t([&] {
            otherWait = waitOn(m, 0);
            otherRelease = ReleaseMutex(m);
            otherError = GetLastError();
        });
        t.join();
    };
    fromOtherThread();
    EXPECT_EQ(otherWait, static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(otherRelease, 0u);
    EXPECT_EQ(otherError, static_cast<DWORD>(ERROR_NOT_OWNER));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    fromOtherThread();
    EXPECT_EQ(otherWait, static_cast<DWORD>(WAIT_TIMEOUT)) << "still held once";
    EXPECT_TRUE(ReleaseMutex(again));
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    fromOtherThread();
    EXPECT_EQ(otherWait, static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(otherRelease);

    HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, "FOLDVIEWMutex");
    EXPECT_NE(opened, nullptr);
    // Names are case-sensitive.
    SetLastError(0);
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, "foldviewmutex"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // The mutex lapses with its last handle.
    CloseHandle(m);
    CloseHandle(again);
    CloseHandle(opened);
    SetLastError(0);
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, "FOLDVIEWMutex"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Objects, AbandonedByAnExitingThread) {
    HANDLE m = CreateMutexA(nullptr, FALSE, nullptr);
    std::thread([&] { EXPECT_EQ(waitOn(m, 0), static_cast<DWORD>(WAIT_OBJECT_0)); }).join();
    EXPECT_EQ(waitOn(m, 1000), static_cast<DWORD>(WAIT_ABANDONED));
    EXPECT_EQ(waitOn(m, 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "the abandoned mutex is ours now";
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(m);
}

TEST_F(Objects, EventsResetManuallyOrByTheirWaiter) {
    struct Case {
        BOOL manual;
        DWORD secondWait;
    } cases[] = {{TRUE, WAIT_OBJECT_0}, {FALSE, WAIT_TIMEOUT}};
    for (const Case& c : cases) {
        for (const char* name : {static_cast<const char*>(nullptr), "RemotePannel::ZOK Quillmark 460S2"}) {
            SCOPED_TRACE(std::string(c.manual ? "manual " : "auto ") + (name ? name : "unnamed"));
            HANDLE e = CreateEventA(nullptr, c.manual, TRUE, name);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(waitOn(e, 0), static_cast<DWORD>(WAIT_OBJECT_0));
            EXPECT_EQ(waitOn(e, 0), c.secondWait);
            EXPECT_TRUE(ResetEvent(e));
            EXPECT_EQ(waitOn(e, 10), static_cast<DWORD>(WAIT_TIMEOUT));
            // A waiter blocked on another thread wakes when the event is set.
            DWORD woke = WAIT_FAILED;
            std::thread waiter([&] { woke = waitOn(e, 20000); });
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(SetEvent(e));
            waiter.join();
            EXPECT_EQ(woke, static_cast<DWORD>(WAIT_OBJECT_0));
            EXPECT_EQ(waitOn(e, 0), c.secondWait);
            CloseHandle(e);
        }
    }
}

TEST_F(Objects, AccessRightsAndKindsAreChecked) {
    HANDLE e = CreateEventA(nullptr, TRUE, FALSE, "ZOKGRP:ChangeGroupPrinter");
    HANDLE m = CreateMutexA(nullptr, FALSE, "SomeMutex");
    HANDLE modifyOnly = OpenEventA(EVENT_MODIFY_STATE, FALSE, "ZOKGRP:ChangeGroupPrinter");
    HANDLE syncOnly = OpenEventA(SYNCHRONIZE, FALSE, "ZOKGRP:ChangeGroupPrinter");
    ASSERT_TRUE(e && m && modifyOnly && syncOnly);

    EXPECT_TRUE(SetEvent(modifyOnly));
    SetLastError(0);
    EXPECT_EQ(waitOn(modifyOnly, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(waitOn(syncOnly, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    SetLastError(0);
    EXPECT_FALSE(ResetEvent(syncOnly));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    struct Case {
        const char* what;
        bool ok;
    } cases[] = {
        {"CreateEventA on a mutex's name", CreateEventA(nullptr, TRUE, FALSE, "SomeMutex") != nullptr},
        {"OpenEventA on a mutex's name", OpenEventA(SYNCHRONIZE, FALSE, "SomeMutex") != nullptr},
        {"CreateMutexA on an event's name",
         CreateMutexA(nullptr, FALSE, "ZOKGRP:ChangeGroupPrinter") != nullptr},
        {"SetEvent on a mutex", SetEvent(m) != FALSE},
        {"ReleaseMutex on an event", ReleaseMutex(e) != FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.ok) << c.what;
    }
    SetLastError(0);
    EXPECT_FALSE(SetEvent(m));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, "SomeMutex"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0);
    EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(waitOn(reinterpret_cast<HANDLE>(0x1234), 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    for (HANDLE h : {e, m, modifyOnly, syncOnly}) EXPECT_TRUE(CloseHandle(h));
}

TEST_F(Objects, ADuplicateKeepsTheObjectAlive) {
    HANDLE e = CreateEventA(nullptr, TRUE, FALSE, "Shared");
    HANDLE dup = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), e, GetCurrentProcess(), &dup, 0, FALSE,
                                DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(e)) << "closed by the duplication";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(SetEvent(dup));
    HANDLE opened = OpenEventA(SYNCHRONIZE, FALSE, "Shared");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(waitOn(opened, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(opened);
    CloseHandle(dup);
    EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, "Shared"), nullptr);
}

TEST_F(Objects, WaitForAnyOfSeveral) {
    HANDLE a = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE b = CreateEventA(nullptr, FALSE, FALSE, "second");
    HANDLE both[] = {a, b};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(b);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 1000), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "auto reset";
    CloseHandle(a);
    CloseHandle(b);
}

// A child process takes a named mutex and sets a named manual-reset event, then is killed.
TEST_F(Objects, HeldByAKilledProcess) {
    HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, "KernelChildReady");
    ASSERT_NE(ready, nullptr);
    ::setenv("KERNEL_CHILD_MODE", "hold", 1);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char line[] = "child";
    ASSERT_TRUE(CreateProcessA(KERNEL_CHILD, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ::unsetenv("KERNEL_CHILD_MODE");
    ASSERT_EQ(waitOn(ready, 20000), static_cast<DWORD>(WAIT_OBJECT_0));

    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, "KernelTestMutex");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(waitOn(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the child owns it";
    SetLastError(0);
    HANDLE created = CreateMutexA(nullptr, TRUE, "KernelTestMutex");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(created);
    HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, "KernelTestEvent");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(waitOn(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(waitOn(event, 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "manual reset";
    CloseHandle(event);

    DWORD waited = WAIT_FAILED;
    std::thread waiter([&] { waited = waitOn(mutex, 20000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(::kill(static_cast<pid_t>(pi.dwProcessId), SIGKILL), 0);
    waiter.join();
    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_ABANDONED));
    EXPECT_EQ(waitOn(pi.hProcess, 20000), static_cast<DWORD>(WAIT_OBJECT_0));

    // The waiter's thread has ended holding the mutex; it is abandoned again, then free.
    EXPECT_EQ(waitOn(mutex, 1000), static_cast<DWORD>(WAIT_ABANDONED));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(waitOn(mutex, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(ReleaseMutex(mutex));

    // The dead child's handle to the event was its last: the event has lapsed.
    SetLastError(0);
    EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, "KernelTestEvent"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // And with our last handle the mutex goes too: a new create makes a new one.
    CloseHandle(mutex);
    SetLastError(0xDEAD);
    HANDLE fresh = CreateMutexA(nullptr, FALSE, "KernelTestMutex");
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(waitOn(fresh, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    ReleaseMutex(fresh);
    CloseHandle(fresh);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(ready);
}

// Sleep rests on the process clock: with a manual clock a minute passes when the test says so.
TEST(Threads, SleepFollowsTheManualClock) {
    inkw::clock::useManual();
    std::atomic<bool> woke{false};
    HANDLE t = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            Sleep(60000);
            static_cast<std::atomic<bool>*>(p)->store(true);
            return 0;
        },
        &woke, 0, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(waitOn(t, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    inkw::clock::advance(59999);
    EXPECT_EQ(waitOn(t, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(woke.load());
    inkw::clock::advance(1);
    EXPECT_EQ(waitOn(t, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(woke.load());
    CloseHandle(t);
}

TEST(Threads, ExitCodeAndWait) {
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE t = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
            return 0xBEEF;
        },
        go, 0, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(waitOn(t, 10), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(go);
    EXPECT_EQ(waitOn(t, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 0xBEEFu);
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeThread(go, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(t);
    CloseHandle(go);
}

TEST(Threads, CriticalSectionExcludesAndRecurses) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    BOOL otherGot = TRUE;
    std::thread([&] { otherGot = TryEnterCriticalSection(&cs); }).join();
    EXPECT_FALSE(otherGot);
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    std::thread([&] {
        otherGot = TryEnterCriticalSection(&cs);
        if (otherGot) LeaveCriticalSection(&cs);
    }).join();
    EXPECT_TRUE(otherGot);

    // Unlocked read-modify-write under the section from several threads loses nothing.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 20000; ++k) {
                EnterCriticalSection(&cs);
                long v = counter;
                counter = v + 1;
                LeaveCriticalSection(&cs);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 80000);
    DeleteCriticalSection(&cs);
}

TEST(Threads, InterlockedAnswersAsDocumented) {
    LONG v = 5;
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 8), 9) << "no match: unchanged";
    EXPECT_EQ(v, 9);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 9), 9);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 10), 1);
    EXPECT_EQ(v, 11);
    LONG shared = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 10000; ++k) InterlockedIncrement(&shared);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(shared, 40000);
}

}  // namespace
