// The process clock: monotonic by default, manual and deterministic once switched.
#include <gtest/gtest.h>
#include <inkw/clock.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(Clock, MonotonicMovesByItselfAndAdvanceDoesNothing) {
    if (inkw::clock::isManual()) GTEST_SKIP() << "needs a process whose clock is still the real one";
    uint64_t before = inkw::clock::nowMs();
    inkw::clock::advance(100000);  // ignored on the real clock
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint64_t after = inkw::clock::nowMs();
    EXPECT_GE(after - before, 15u);
    EXPECT_LT(after - before, 100000u);
    EXPECT_NEAR(double(GetTickCount()), double(DWORD(inkw::clock::nowMs())), 5.0);
}

TEST(Clock, ManualStandsStillUntilAdvanced) {
    inkw::clock::useManual();
    ASSERT_TRUE(inkw::clock::isManual());
    uint64_t start = inkw::clock::nowMs();
    DWORD tick = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(inkw::clock::nowMs(), start);
    EXPECT_EQ(GetTickCount(), tick);
    inkw::clock::advance(250);
    EXPECT_EQ(inkw::clock::nowMs(), start + 250);
    EXPECT_EQ(GetTickCount(), tick + 250);
    inkw::clock::useManual();  // a second switch keeps the reading
    EXPECT_EQ(inkw::clock::nowMs(), start + 250);
}

TEST(Clock, AdvanceWakesSleepersAndListenersAtTheirDeadline) {
    inkw::clock::useManual();
    uint64_t start = inkw::clock::nowMs();
    std::atomic<bool> woke{false};
    std::thread sleeper([&] {
        inkw::clock::sleepUntil(start + 1000);
        woke = true;
    });
    std::atomic<int> told{0};
    auto id = inkw::clock::addListener([&] { ++told; });
    inkw::clock::advance(999);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(woke.load());
    inkw::clock::advance(1);
    sleeper.join();
    EXPECT_TRUE(woke.load());
    EXPECT_EQ(told.load(), 2);
    inkw::clock::removeListener(id);
    inkw::clock::advance(5);
    EXPECT_EQ(told.load(), 2);
}

TEST(Clock, SleepOnTheRealClockLastsItsTime) {
    if (inkw::clock::isManual()) GTEST_SKIP() << "needs a process whose clock is still the real one";
    uint64_t start = inkw::clock::nowMs();
    inkw::clock::sleepUntil(start + 30);
    EXPECT_GE(inkw::clock::nowMs(), start + 30);
}

}  // namespace
