// The states of the job commands and the owner comparison.
#include "job_commands.h"

#include "hub/records.h"

namespace lampwin {
namespace {

constexpr DWORD kServerPlatformNT = VER_PLATFORM_WIN32_NT;

char foldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

JobCommandStates jobCommandStates(DWORD sendingJob, bool sendingIsOwn, DWORD jobStatus, DWORD authority,
                                  DWORD serverPlatform) {
    JobCommandStates s;
    const DWORD anyJobState = hub::kJobRunning | hub::kJobPaused | hub::kJobDeleting;
    if (sendingJob != 0 && (jobStatus & anyJobState) != 0) {
        if (authority & hub::kAuthAllDocuments) {
            if (jobStatus & hub::kJobDeleting) {
                s.cancel = CommandState::Pressed;
            } else if (jobStatus & hub::kJobPaused) {
                s = {CommandState::Pressed, CommandState::Enabled, CommandState::Enabled};
            } else {
                s = {CommandState::Enabled, CommandState::Pressed, CommandState::Enabled};
            }
        } else if (authority & hub::kAuthOwnDocuments) {
            if (sendingIsOwn)
                s.cancel = (jobStatus & hub::kJobDeleting) ? CommandState::Pressed : CommandState::Enabled;
        }
    }
    // A document on a Windows NT print server cannot be paused or resumed from here.
    if (serverPlatform == kServerPlatformNT) s.pause = s.resume = CommandState::Off;
    return s;
}

bool isUsersDocument(const char* owner, const char* userName) {
    if (!owner || !userName || !userName[0]) return false;
    const char* a = owner;
    const char* b = userName;
    while (*a && *b) {
        if (IsDBCSLeadByte(static_cast<BYTE>(*a))) {
            // A double-byte character matches only itself, both of its bytes.
            if (a[0] != b[0] || !a[1] || a[1] != b[1]) return false;
            a += 2;
            b += 2;
            continue;
        }
        if (foldAscii(*a) != foldAscii(*b)) return false;
        ++a;
        ++b;
    }
    return *a == '\0' && *b == '\0';
}

}  // namespace lampwin
