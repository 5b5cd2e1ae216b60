// The machine's log of outside effects: what programs asked of the world beyond their windows
// (sounds, help, beeps, later documents opened by the shell). One line per request in a file of
// the machine, appended whole, so that several processes can write at once. Tests and tools read
// and clear it.
#pragma once
#pragma GCC visibility push(default)
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inkw::effects {

struct Effect {
    std::string function;  // "sndPlaySoundA", "WinHelpA", "MessageBeep", ...
    uint32_t pid = 0;
    uint64_t timeMs = 0;  // the process clock when it was asked
    std::string target;   // file or command ("" for none)
    uint64_t data = 0;    // context or command data
    uint32_t flags = 0;   // flags or command
    uint64_t window = 0;  // the window handle passed, if any
    std::string outcome;  // what came of it ("played", "default", "missing", "recorded", ...)
    // Further fields of particular functions, in the order written.
    std::vector<std::pair<std::string, std::string>> extra;

    // The value of a further field, or empty.
    std::string field(std::string_view key) const;
};

// The host path of the log file of the current machine.
std::string logPath();
// Appends one record; false when the log cannot be written.
bool record(const Effect& effect);
// Every record of the current machine, oldest first. Lines that cannot be read are skipped.
std::vector<Effect> read();
// The records of one function only.
std::vector<Effect> read(std::string_view function);
// Empties the log.
void clear();

}  // namespace inkw::effects
#pragma GCC visibility pop
