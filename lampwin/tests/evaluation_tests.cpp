// The status evaluation: priority order of the table, the detail items each status registers and
// reads, and the help topic and long text chosen from status and detail.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "fake_items.h"
#include "status_evaluation.h"
#include "status_texts.h"

using lampwin_test::FakeItems;
using lampwin_test::statusBits;

namespace {

// The condition of every status as the printer reports it, written out independently of the
// table: word, bit, status, alarm class, help context, frame kind.
struct Condition {
    unsigned word, bit;
    DWORD status;
    WORD alarmClass;
    WORD help;
    WORD frame;
};
constexpr Condition kConditions[] = {
    {1, 20, 1, 1, 25401, 3},  {1, 16, 2, 0, 25402, 2},  {1, 19, 3, 0, 25403, 2},  {1, 18, 4, 1, 25404, 2},
    {1, 17, 5, 1, 25405, 2},  {1, 12, 6, 0, 25406, 3},  {1, 10, 7, 1, 25407, 3},  {1, 9, 8, 0, 25408, 1},
    {1, 7, 9, 0, 25409, 1},   {5, 2, 10, 1, 25411, 0},  {1, 8, 11, 0, 25412, 1},  {2, 13, 12, 0, 25413, 1},
    {2, 31, 13, 0, 25414, 1}, {2, 30, 14, 0, 25415, 1}, {2, 16, 15, 0, 25416, 1}, {2, 15, 16, 0, 25417, 1},
    {2, 20, 17, 0, 25418, 1}, {2, 21, 18, 0, 25419, 1}, {2, 23, 19, 0, 25420, 1}, {2, 26, 20, 0, 25422, 1},
    {2, 18, 21, 0, 25423, 1}, {2, 22, 22, 0, 25424, 1}, {2, 8, 23, 1, 25425, 1},  {2, 29, 24, 0, 25426, 1},
    {2, 17, 25, 0, 25427, 1}, {2, 19, 26, 1, 25429, 1}, {2, 12, 27, 0, 25430, 1}, {5, 1, 28, 0, 25431, 3},
    {2, 9, 29, 1, 25432, 1},  {2, 2, 30, 1, 25433, 1},  {2, 4, 31, 1, 25435, 1},  {2, 3, 32, 2, 25436, 0},
    {3, 0, 33, 0, 25437, 3},  {3, 1, 34, 2, 25438, 0},  {2, 6, 35, 1, 25439, 1},  {2, 1, 36, 1, 25441, 1},
    {2, 7, 37, 1, 25440, 1},  {2, 0, 38, 2, 25443, 0},  {1, 11, 39, 1, 25444, 1},
};

TEST(StatusTable, EachConditionAloneGivesItsStatusWithItsClassHelpAndFrame) {
    ASSERT_EQ(std::size(kConditions), 39u);
    for (const Condition& c : kConditions) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(lampwin::statusOf(statusBits({{c.word, c.bit}})), c.status);
        const PSWStatusEntry& e = lampwin::statusEntry(c.status);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.alarmClass, c.alarmClass);
        EXPECT_EQ(e.helpContext, c.help);
        EXPECT_EQ(e.frameKind, c.frame);
    }
    EXPECT_EQ(lampwin::statusEntry(40).alarmClass, 0);
    EXPECT_EQ(lampwin::statusEntry(40).helpContext, 25445);
    EXPECT_EQ(lampwin::statusEntry(0).alarmClass, 2);
    EXPECT_EQ(lampwin::statusEntry(99).status, 40u);
}

TEST(StatusTable, EarlierRowsWinOverSimultaneousConditions) {
    struct Case {
        const char* what;
        hub::CurrentStatusRecord record;
        DWORD status;
    };
    const Case cases[] = {
        {"all zero", statusBits({}), 40},
        {"jam while ready", statusBits({{2, 0}, {2, 16}}), 15},
        {"ready while information is being obtained", statusBits({{1, 11}, {2, 0}}), 38},
        {"information being obtained alone", statusBits({{1, 11}}), 39},
        {"sharing off before offline work", statusBits({{1, 16}, {1, 20}}), 1},
        {"deleting before power off", statusBits({{1, 8}, {5, 2}}), 10},
        {"printing before printer paused", statusBits({{3, 0}, {2, 3}}), 32},
        {"no cartridge before no paper", statusBits({{2, 23}, {2, 13}}), 12},
        {"toner low before drum end of life", statusBits({{2, 1}, {2, 7}}), 36},
        {"no paper before wrong size", statusBits({{2, 26}, {2, 23}}), 19},
        {"W0 and W4 carry nothing",
         [] {
             hub::CurrentStatusRecord r;
             r.words[0] = r.words[4] = 0xFFFFFFFF;
             return r;
         }(),
         40},
        {"reprint save failure alone", statusBits({{5, 8}}), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lampwin::statusOf(c.record), c.status);
    }
}

TEST(StatusTable, WalkOfAShorterTableFallsBackToItsLastRow) {
    // The group window judges with a count of its own; the last row within it decides.
    EXPECT_EQ(hub::walkStatusTable(PSWStatusTable, 39, statusBits({{1, 11}})), 38u);
    EXPECT_EQ(hub::walkStatusTable(PSWStatusTable, 39, statusBits({{2, 0}})), 38u);
    EXPECT_EQ(hub::walkStatusTable(PSWStatusTable, 10, statusBits({{2, 16}})), 9u);
    EXPECT_EQ(hub::walkStatusTable(nullptr, 0, statusBits({{2, 0}})), 0u);
}

TEST(StatusEvaluation, NoPaperRegistersOnceReadsEachTimeAndEndsWhenOver) {
    FakeItems items;
    items.hubErrNoPaper(hub::kSourceHopper2, 9);
    lampwin::StatusState state;
    state.status = 38;

    lampwin::evaluateStatus(state, statusBits({{2, 23}}), items);
    EXPECT_EQ(state.previousStatus, 38u);
    EXPECT_EQ(state.status, 19u);
    EXPECT_EQ(state.detail, 2);

    items.hubErrNoPaper(hub::kSourceTray, 9);
    lampwin::evaluateStatus(state, statusBits({{2, 23}}), items);
    EXPECT_EQ(state.detail, 4);

    lampwin::evaluateStatus(state, statusBits({{2, 0}}), items);
    EXPECT_EQ(state.previousStatus, 19u);
    EXPECT_EQ(state.status, 38u);
    EXPECT_EQ(state.detail, 0);
    EXPECT_EQ(items.calls, (std::vector<std::string>{"register ErrNoPaper", "read ErrNoPaper",
                                                     "read ErrNoPaper", "end ErrNoPaper"}));
}

TEST(StatusEvaluation, CoverOpenWaitsAndPostsOnlyForANewRegistration) {
    FakeItems items;
    items.hubDword(hub::Item::ErrCoverOpen, hub::kCoverDuplex);
    lampwin::StatusState state;
    lampwin::evaluateStatus(state, statusBits({{2, 15}}), items);
    EXPECT_EQ(state.detail, 2);
    lampwin::evaluateStatus(state, statusBits({{2, 15}}), items);
    EXPECT_EQ(items.calls, (std::vector<std::string>{"register ErrCoverOpen", "wait 100", "read ErrCoverOpen",
                                                     "post ErrCoverOpen", "read ErrCoverOpen"}));
}

TEST(StatusEvaluation, DetailValuesOfEachDetailStatus) {
    struct Case {
        const char* what;
        hub::CurrentStatusRecord record;
        hub::Item item;
        DWORD hubValue;
        LONG detail;
    };
    const Case cases[] = {
        {"jam body and duplex", statusBits({{2, 16}}), hub::Item::ErrPaperJam, 5, 5},
        {"jam unknown", statusBits({{2, 16}}), hub::Item::ErrPaperJam, 0xFFFFFFFF, 0},
        {"jam bits beyond the three places", statusBits({{2, 16}}), hub::Item::ErrPaperJam, 0x18, 0},
        {"covers unknown", statusBits({{2, 15}}), hub::Item::ErrCoverOpen, 0xFFFFFFFF, 0},
        {"covers both", statusBits({{2, 15}}), hub::Item::ErrCoverOpen, 3, 3},
        {"form number", statusBits({{2, 22}}), hub::Item::ErrFormRegistError, 7, 7},
        {"form unknown", statusBits({{2, 22}}), hub::Item::ErrFormRegistError, 0xFFFFFFFF, -1},
        {"warm-up seconds", statusBits({{2, 4}}), hub::Item::WarmupRemains, 45, 45},
        {"network error", statusBits({{1, 17}}), hub::Item::ErrNSMError, 0x1234, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeItems items;
        items.hubDword(c.item, c.hubValue);
        lampwin::StatusState state;
        lampwin::evaluateStatus(state, c.record, items);
        EXPECT_EQ(state.detail, c.detail);
        EXPECT_TRUE(items.registered(c.item));
    }
}

TEST(StatusEvaluation, PaperSourcesAreCountedInTheirOwnOrder) {
    struct Case {
        WORD source;
        LONG detail;
    };
    for (Case c :
         {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{2001, 4}, Case{4, 0}, Case{1001, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.source);
        FakeItems items;
        items.hubErrNoPaper(c.source, 9);
        lampwin::StatusState state;
        lampwin::evaluateStatus(state, statusBits({{2, 26}}), items);  // wrong paper size reads the same item
        EXPECT_EQ(state.detail, c.detail);
    }
}

TEST(StatusEvaluation, FailedDetailReadKeepsThePreviousRecord) {
    FakeItems items;
    items.hubDword(hub::Item::ErrPaperJam, hub::kJamFeed);
    lampwin::StatusState state;
    lampwin::evaluateStatus(state, statusBits({{2, 16}}), items);
    ASSERT_EQ(state.detail, 2);
    items.failingReads.insert(hub::Item::ErrPaperJam);
    lampwin::evaluateStatus(state, statusBits({{2, 16}}), items);
    EXPECT_EQ(state.detail, 2);
}

TEST(StatusEvaluation, PowerSaveFollowsItsEndAndDropsTheOtherDetails) {
    FakeItems items;
    items.preRegistered(hub::Item::ErrNoPaper);
    items.preRegistered(hub::Item::WarmupRemains);
    lampwin::StatusState state;
    lampwin::evaluateStatus(state, statusBits({{2, 6}}), items);
    EXPECT_EQ(state.status, 35u);
    EXPECT_EQ(state.detail, 0);
    EXPECT_EQ(items.calls, (std::vector<std::string>{"register PowerSaveEnd", "post PowerSaveEnd",
                                                     "end ErrNoPaper", "end WarmupRemains"}));
    EXPECT_TRUE(items.registered(hub::Item::PowerSaveEnd));
}

TEST(StatusEvaluation, StatusesWithoutDetailRegisterNothing) {
    FakeItems items;
    lampwin::StatusState state;
    for (DWORD s = 0; s < 41; ++s) {
        if (s == 5 || s == 15 || s == 16 || (s >= 19 && s <= 22) || s == 31 || s == 35) continue;
        SCOPED_TRACE(s);
        EXPECT_EQ(lampwin::deriveDetailValue(s, items), 0);
    }
    EXPECT_TRUE(items.calls.empty());
}

TEST(StatusHelp, TopicsFollowStatusDetailAndToner) {
    struct Case {
        DWORD status;
        LONG detail;
        bool toner;
        const char* window;
        DWORD context;
    };
    const Case cases[] = {
        {15, 1, false, ">sub2", 25501}, {15, 4, false, ">sub2", 25502}, {15, 2, false, ">sub2", 25503},
        {15, 3, false, ">sub1", 25416}, {15, 0, false, ">sub1", 25416}, {16, 1, false, ">sub2", 25601},
        {16, 2, false, ">sub2", 25602}, {16, 3, false, ">sub1", 25417}, {25, 0, true, ">sub1", 25428},
        {25, 0, false, ">sub1", 25427}, {36, 0, true, ">sub1", 25442},  {36, 0, false, ">sub1", 25441},
        {38, 0, true, ">sub1", 25443},  {40, 0, false, ">sub1", 25445},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << "/" << c.detail << "/" << c.toner);
        lampwin::HelpTopic t = lampwin::statusHelp(c.status, c.detail, c.toner);
        EXPECT_STREQ(t.windowSuffix(), c.window);
        EXPECT_EQ(t.context, c.context);
    }
}

TEST(StatusTexts, LongTextTakesTheTonerVariantOnlyForSeparateToner) {
    EXPECT_EQ(lampwin::longTextString(25, false), 5026);
    EXPECT_EQ(lampwin::longTextString(25, true), 5027);
    EXPECT_EQ(lampwin::longTextString(36, true), 5041);
    EXPECT_EQ(lampwin::longTextString(37, true), 5039);
    FakeItems items;
    EXPECT_FALSE(lampwin::takesSeparateToner(items));
    items.options({{hub::kOptionDuplex, 1}, {hub::kOptionSeparateToner, 0}});
    EXPECT_TRUE(lampwin::takesSeparateToner(items));
}

}  // namespace
