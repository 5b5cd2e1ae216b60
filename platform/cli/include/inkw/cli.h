// The command line of the suite's Linux-style tools (inkw-install, inkw-demo, printer-sim, reg,
// regsvr, mktypelib): one parser and one set of rules for help, version, usage errors, failures
// in words and the machine folder, so that every tool answers alike.
//
//   --help, -h (and /? for the tools with Windows switches) print the usage to standard output
//   and exit 0; --version as the first argument prints the suite's version and exits 0; a usage
//   error prints "TOOL: MISTAKE" and a hint to --help to standard error and exits 2; a failure
//   prints "TOOL: WHAT FAILED: WHY" to standard error and exits 1.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inkw::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// A mistake on the command line (exit 2). The message names the mistake in a few words.
struct UsageError {
    std::string message;
};
// Something the tool was asked to do could not be done (exit 1). The message says what and why.
struct Failure {
    std::string message;
};
// Thrown by the parser when it meets --help or -h among the options.
struct HelpRequested {};

enum class Takes { Nothing, Value };

struct Option {
    std::string_view name;  // "pages" for --pages; "v" for /v in the switch style
    Takes takes = Takes::Nothing;
    char shortName = 0;  // -p for --pages, when given
};

// GNU: --name, --name=value, --name value, -x; "--" ends the options.
// Switches: the tool's first words are taken as they stand (a host path may start with '/'),
// then /name or -name, matched without regard to case, each value the next argument.
enum class Style { Gnu, Switches };
// Words and values as given (UTF-8), or converted to the system code page (CP932).
enum class Text { AsGiven, SystemCodePage };

class Arguments {
public:
    const std::vector<std::string>& words() const { return words_; }
    // Word i; a usage error naming what is missing when there is none.
    const std::string& word(std::size_t i, std::string_view what) const;
    bool has(std::string_view option) const { return options_.count(std::string(option)) != 0; }
    // The last value given for the option, else the fallback.
    std::string get(std::string_view option, std::string_view fallback = {}) const;
    std::vector<std::string> all(std::string_view option) const;
    // The option's value; a usage error naming it when it was not given.
    std::string need(std::string_view option) const;
    // A usage error when more than `count` words were given.
    void atMostWords(std::size_t count) const;

    // Parsing fills these; tools may also build arguments for their own use.
    std::vector<std::string> words_;
    std::map<std::string, std::vector<std::string>> options_;
    Style style_ = Style::Gnu;
    Text text_ = Text::AsGiven;
};

struct ParseRules {
    Style style = Style::Gnu;
    Text text = Text::AsGiven;
    std::size_t leadingWords = 0;  // Switches: this many words come first, whatever they look like
};

Arguments parse(std::span<char* const> args, std::span<const Option> options, const ParseRules& rules = {});
inline Arguments parse(std::span<char* const> args, std::initializer_list<Option> options,
                       const ParseRules& rules = {}) {
    return parse(args, std::span<const Option>(options.begin(), options.size()), rules);
}

// How an option is written in messages: "--pages", or "/v" in the switch style.
std::string spelled(std::string_view option, Style style = Style::Gnu);

struct Tool {
    const char* name;          // as the user types it
    std::string usage;         // the whole --help text
    Style style = Style::Gnu;  // Switches: /? asks for help too
};

// Runs the tool's body under the rules above and answers the exit status. The body gets the
// arguments after the program name; it throws UsageError or Failure, or answers its own status.
int run(const Tool& tool, int argc, char** argv, const std::function<int(std::span<char* const>)>& body);

// The suite's version, as --version prints it.
const char* suiteVersion();

// ---- Words ----

// The platform's text of a Win32 error code or HRESULT (FormatMessageA), on one line without its
// final full stop; "error N" or "error 0xHHHHHHHH" when the system has no text for it.
std::string systemMessage(DWORD code);

// A whole number in [min, max] (decimal or 0x hexadecimal); a usage error that names the option
// and the accepted range otherwise.
long long number(std::string_view text, long long min, long long max, std::string_view what);

// One of a table of names (without regard to case), or a number in [min, max] when numbers are
// allowed; a usage error that lists the accepted names otherwise.
struct Name {
    std::string_view name;
    long long value;
};
long long nameOrNumber(std::string_view text, std::span<const Name> names, std::string_view what,
                       std::pair<long long, long long> numbers = {1, 0});
// The names of a table, joined with ", ".
std::string joinNames(std::span<const Name> names);
std::string joinNames(std::span<const char* const> names);

// "X" in double quotes, for names in messages.
std::string quoted(std::string_view text);

// ---- The machine folder ----

enum class MachineUse {
    Existing,  // the tool works on a machine that must be there already
    MayMake,   // the tool makes the machine: a missing folder is made
};
// Checks the machine folder (INKWARDEN_ROOT, else the user's default) before anything touches it:
// missing, not a folder, not a machine, or not readable or writable is a failure that names the
// path and the cause.
void requireMachine(MachineUse use);

}  // namespace inkw::cli
