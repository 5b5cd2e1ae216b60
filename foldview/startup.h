// The program from start to end: the command line, the single-instance rule, the password gate,
// the class objects and the message loop.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace foldview {

struct CommandLine {
    bool administrator = false;
    bool runWindow = true;  // false after "RegServer" or "UnregServer"
};
// The candidates are the texts after each "-" or "/" up to the end of the line, compared whole.
CommandLine scanCommandLine(const char* line);

// The password gate of administrator mode: the password to hold, or nothing when it was refused.
std::optional<std::string> passPasswordGate();

// The whole run; the process's exit code.
int runBrowser(LPSTR commandLine, int showCommand);

}  // namespace foldview
