// Who may pause, resume and cancel the document being sent, and whose documents are the user's.
#include <gtest/gtest.h>

#include <vector>

#include "job_commands.h"

using lampwin::CommandState;

namespace {

// One letter for each state keeps a table row on one line, so the last three columns read across
// as pause, resume, cancel.
constexpr CommandState E = CommandState::Enabled;
constexpr CommandState P = CommandState::Pressed;
constexpr CommandState O = CommandState::Off;

// Rows fill this struct by position. Several DWORD columns stand side by side, so two swapped
// numbers would still compile and quietly test something else.
struct Case {
    const char* what;
    DWORD job;
    bool own;
    DWORD jobStatus, authority, platform;
    CommandState pause, resume, cancel;
};

// The job status is read as bits: 6 is 2 and 4 together, and the row expects the same answer as 4
// alone. Authority 0x03 gives cancel on the user's own document, while 0x02 on another user's
// gives nothing. Platform 2 leaves cancel alone even with authority 0x07.
TEST(JobCommands, StatesByJobStatusAuthorityAndServer) {
    const std::vector<Case> cases = {
        {"all rights, sending", 7, false, 1, 0x07, 1, E, P, E},
        {"all rights, paused", 7, false, 2, 0x07, 1, P, E, E},
        {"all rights, being deleted", 7, false, 4, 0x07, 1, O, O, P},
        {"deleting wins over paused", 7, false, 6, 0x07, 1, O, O, P},
        {"all rights, NT print server: only cancel", 7, false, 1, 0x07, 2, O, O, E},
        {"all rights, NT server, paused", 7, false, 2, 0x07, 2, O, O, E},
        {"Windows 95 server acts like any other", 7, false, 2, 0x07, 1, P, E, E},
        {"own rights, own document", 7, true, 1, 0x03, 1, O, O, E},
        {"own rights, own document being deleted", 7, true, 4, 0x03, 1, O, O, P},
        {"own rights, another user's document", 7, false, 1, 0x02, 1, O, O, O},
        {"own rights, another user's paused document", 7, false, 2, 0x02, 1, O, O, O},
        {"no document rights", 7, true, 1, 0x01, 1, O, O, O},
        {"no sending document", 0, true, 1, 0x07, 1, O, O, O},
        {"no job state", 7, true, 0, 0x07, 1, O, O, O},
        {"only unknown job bits", 7, true, 8, 0x07, 1, O, O, O},
    };
    for (const Case& c : cases) {
        // All rows fail at the same source lines, so the trace is what names the row.
        SCOPED_TRACE(c.what);
        lampwin::JobCommandStates s =
            lampwin::jobCommandStates(c.job, c.own, c.jobStatus, c.authority, c.platform);
        EXPECT_EQ(s.pause, c.pause);
        EXPECT_EQ(s.resume, c.resume);
        EXPECT_EQ(s.cancel, c.cancel);
    }
}

// Names are compared byte by byte apart from A to Z, so the double-byte rows guard against folding
// a trail byte as if it were a letter.
TEST(JobCommands, OwnerIsTheUserWithAsciiLettersFoldedOnly) {
    struct Owner {
        const char* owner;
        const char* user;
        bool own;
    } owners[] = {
        {"taro", "taro", true},
        {"TARO", "taro", true},
        {"Taro", "tARo", true},
        {"taro2", "taro", false},
        {"taro", "taro2", false},
        {"", "taro", false},
        {"", "", false},  // no user name owns nothing
        {"taro", "", false},
        // Full-width letters are not folded: Ｔ (82 73) against ｔ (82 94).
        {"\x82\x73", "\x82\x94", false},
        {"\x82\x73", "\x82\x73", true},
        // A trail byte that looks like 'a' (81 61) must not match 'A' (81 41).
        {"\x81\x61", "\x81\x41", false},
        // Half-width katakana are single bytes outside ASCII and compared as they are.
        {"\xC0\xDB\xB3", "\xC0\xDB\xB3", true},
        {"\xC0\xDB\xB3", "\xC0\xDB\xB4", false},
    };
    // These rows carry no label, so both names are printed on failure.
    for (const Owner& o : owners)
        EXPECT_EQ(lampwin::isUsersDocument(o.owner, o.user), o.own) << o.owner << " / " << o.user;
}

}  // namespace
