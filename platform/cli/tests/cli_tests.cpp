// The shared command line: the parser's table of cases, numbers and names in ranges, the exit
// codes of run() and the checks of the machine folder.
#include <gtest/gtest.h>

#include <inkw/cli.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace inkw::cli;

// Pins down the command line as a user meets it: what is parsed, how mistakes are worded, which
// exit status and stream a result goes to, and which machine folders are refused. parseToText
// flattens a whole parse into one string and runWith collects the status and both streams of one
// run, so cases compare against plain literals. MachineFolder makes real folders under the
// temporary directory and points INKWARDEN_ROOT at them, so its test touches the disk and the
// process environment until TearDown.
struct Parsed {
    std::string outcome;  // "words|option=value;..." or "usage: MESSAGE" or "help"
};

// The arguments come by value because argv needs writable pointers into them; the strings must
// stay put until parsing is done. Words come out in the order given, options in the map's name
// order, so "a --pages 3 b --hex" reads "a b | hex=1 pages=3".
std::string parseToText(std::vector<std::string> args, const ParseRules& rules = {}) {
    // Both styles share this table. "v" and "ve" differ by one letter, so a parser that matched by
    // prefix would be caught.
    static const Option kOptions[] = {
        {"pages", Takes::Value, 'p'}, {"hex", Takes::Nothing}, {"v", Takes::Value}, {"ve", Takes::Nothing}};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    try {
        Arguments a = parse(argv, kOptions, rules);
        std::string out;
        for (const std::string& w : a.words()) out += w + " ";
        out += "|";
        for (const auto& [name, values] : a.options_)
            for (const std::string& v : values) out += " " + name + "=" + v;
        return out;
    } catch (const UsageError& e) {
        return "usage: " + e.message;
    } catch (const HelpRequested&) {
        return "help";
    }
}

TEST(CommandLine, ParsesOptionsAndWordsAndNamesTheMistakes) {
    // One leading word, so "/path/file" is taken as a word although it starts like a switch.
    ParseRules switches{Style::Switches, Text::AsGiven, 1};
    // Among the rows, "-5" is a word because a digit follows the dash, while "-1" is consumed as
    // the value of --pages without being examined. "--frob=1" must be reported without its value.
    struct Case {
        std::vector<std::string> args;
        ParseRules rules;
        const char* outcome;
    } cases[] = {
        {{"a", "--pages", "3", "b", "--hex"}, {}, "a b | hex=1 pages=3"},
        {{"--pages=4", "-p", "5"}, {}, "| pages=4 pages=5"},
        {{"--", "--hex", "-x"}, {}, "--hex -x |"},
        {{"-5", "--pages", "-1"}, {}, "-5 | pages=-1"},
        {{"--frob"}, {}, "usage: unknown option --frob"},
        {{"--frob=1"}, {}, "usage: unknown option --frob"},
        {{"-x"}, {}, "usage: unknown option -x"},
        {{"a", "--pages"}, {}, "usage: --pages needs a value"},
        {{"--hex=1"}, {}, "usage: --hex takes no value"},
        {{"a", "--help"}, {}, "help"},
        {{"a", "-h"}, {}, "help"},
        {{"/path/file", "/V", "x", "-ve"}, switches, "/path/file | v=x ve=1"},
        {{"k", "/?"}, switches, "help"},
        {{"k", "stray"}, switches, "usage: unexpected argument \"stray\""},
        {{"k", "/w"}, switches, "usage: unknown option /w"},
        {{"k", "/v"}, switches, "usage: /v needs a value"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseToText(c.args, c.rules), c.outcome);
}

TEST(CommandLine, NumbersAndNamesAreRefusedWithWhatIsAccepted) {
    EXPECT_EQ(number("12", 1, 32767, "--pages"), 12);
    EXPECT_EQ(number("0x10", 0, 65535, "--paper"), 16);
    const Name sizes[] = {{"A4", 9}, {"B5", 13}};
    // "a4" matches the table without regard to case and gives 9; 77 is not a name, so it is read
    // as a number and passed through.
    EXPECT_EQ(nameOrNumber("a4", sizes, "paper size", {0, 65535}), 9);
    EXPECT_EQ(nameOrNumber("77", sizes, "paper size", {0, 65535}), 77);
    // Each call is wrapped in a function so that it runs inside the try below. The rows that use
    // sizes capture it by reference, which holds because they run in this same scope.
    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { number("0", 1, 32767, "--pages"); },
         "--pages must be a whole number from 1 to 32767, not \"0\""},
        {[] { number("-3", 1, 32767, "--pages"); },
         "--pages must be a whole number from 1 to 32767, not \"-3\""},
        {[] { number("2x", 1, 32767, "--pages"); },
         "--pages must be a whole number from 1 to 32767, not \"2x\""},
        {[] { number("", 1, 9, "N"); }, "N must be a whole number from 1 to 9, not \"\""},
        {[] { number("99999999999999999999", 0, 9, "N"); },
         "N must be a whole number from 0 to 9, not \"99999999999999999999\""},
        {[&] {
             // "C5" is neither a name nor a number, so the message offers both. The next row gives
             // no range and gets the default {1, 0}, which is empty, so only the names are listed.
             nameOrNumber("C5", sizes, "paper size", {0, 65535});
         },
         "unknown paper size \"C5\" (one of: A4, B5 or a number from 0 to 65535)"},
        {[&] { nameOrNumber("C5", sizes, "paper size"); }, "unknown paper size \"C5\" (one of: A4, B5)"},
        {[&] {
             // 70000 does read as a number, so the complaint is about the range and not about an
             // unknown name.
             nameOrNumber("70000", sizes, "paper size", {0, 65535});
         },
         "paper size must be a whole number from 0 to 65535, not \"70000\""},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call threw nothing. It records the failure without ending the
            // test, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const UsageError& e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
}

TEST(CommandLine, SystemMessagesAreWordsOnOneLine) {
    EXPECT_EQ(systemMessage(ERROR_ACCESS_DENIED), "Access is denied");
    EXPECT_EQ(systemMessage(ERROR_UNKNOWN_PRINTER_DRIVER), "The printer driver is unknown");
    // Codes without a text: 0x7777 is shown in decimal as 30583, while 0x8FFF0001, with the top
    // bit that marks a failed HRESULT, is shown in hexadecimal.
    EXPECT_EQ(systemMessage(0x7777), "error 30583");
    EXPECT_EQ(systemMessage(0x8FFF0001), "error 0x8FFF0001");
}

int runWith(std::vector<std::string> args, std::function<int(std::span<char* const>)> body, std::string* out,
            std::string* err) {
    Tool tool{"demo-tool", "usage: demo-tool THING\n"};
    // The program name goes in before the pointers are collected, because inserting moves the
    // strings. argv gets no closing null pointer, so run has to go by the count.
    args.insert(args.begin(), "demo-tool");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = run(tool, int(argv.size()), argv.data(), body);
    *out = testing::internal::GetCapturedStdout();
    *err = testing::internal::GetCapturedStderr();
    return status;
}

TEST(CommandLine, RunGivesEveryToolTheSameExitCodesAndStreams) {
    // One body reaches three endings: no word makes word() throw a UsageError (2), "fail" throws a
    // Failure (1), and any other word returns 0.
    auto body = [](std::span<char* const> args) -> int {
        Arguments a = parse(args, {{"pages", Takes::Value}});
        if (a.word(0, "THING") == "fail")
            throw Failure{"cannot do it: " + systemMessage(ERROR_ACCESS_DENIED)};
        return 0;
    };
    std::string out, err;
    EXPECT_EQ(runWith({"--help"}, body, &out, &err), 0);
    EXPECT_EQ(out, "usage: demo-tool THING\n");
    EXPECT_EQ(runWith({"x", "-h"}, body, &out, &err), 0);
    EXPECT_EQ(out, "usage: demo-tool THING\n");
    EXPECT_EQ(runWith({"--version"}, body, &out, &err), 0);
    EXPECT_EQ(out, std::string("demo-tool (Inkwarden) ") + suiteVersion() + "\n");
    EXPECT_EQ(runWith({}, body, &out, &err), 2);
    EXPECT_EQ(err, "demo-tool: missing THING\nTry 'demo-tool --help' for more information.\n");
    // A mistake is reported on standard error alone, so whatever reads the tool's output gets
    // nothing.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(runWith({"fail"}, body, &out, &err), 1);
    EXPECT_EQ(err, "demo-tool: cannot do it: Access is denied\n");
    EXPECT_EQ(runWith({"ok"}, body, &out, &err), 0);
}

class MachineFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        base_ = std::filesystem::temp_directory_path() / ("inkw-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(base_);
    }
    void TearDown() override {
        // With an error code given, a failed removal is ignored instead of throwing out of the
        // clean-up.
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
        ::unsetenv("INKWARDEN_ROOT");
    }
    // The failure's message for this root, or "" when the folder is usable.
    std::string check(const std::filesystem::path& root, MachineUse use = MachineUse::Existing) {
        ::setenv("INKWARDEN_ROOT", root.c_str(), 1);
        try {
            requireMachine(use);
            return "";
        } catch (const Failure& f) {
            // Only a Failure becomes text; an exception of another type leaves check and fails the
            // test.
            return f.message;
        }
    }
    std::filesystem::path base_;
};

// The steps build on each other: "file" later serves as an impossible parent, and "other" is
// refused, then accepted, then refused again as its contents and the use change.
TEST_F(MachineFolder, UnusableFoldersAreNamedWithTheirCause) {
    const std::string b = base_.string();
    EXPECT_EQ(check(base_ / "missing"),
              "the machine folder \"" + b +
                  "/missing\" does not exist (make one with \"inkw-install machine\", or name "
                  "another with INKWARDEN_ROOT)");
    EXPECT_FALSE(std::filesystem::exists(base_ / "missing")) << "a check makes nothing";
    // MayMake returns as soon as the folder is made, so the later checks do not run on it.
    EXPECT_EQ(check(base_ / "made", MachineUse::MayMake), "");
    EXPECT_TRUE(std::filesystem::is_directory(base_ / "made"));

    std::ofstream(base_ / "file") << "x";
    EXPECT_EQ(check(base_ / "file"), "the machine folder \"" + b + "/file\" is not a folder");
    // The parent is a regular file, so the folder cannot be made. Only the start of the message is
    // compared, since it ends in the system's own wording of the cause.
    EXPECT_EQ(check(base_ / "file" / "below", MachineUse::MayMake)
                  .rfind("cannot make the machine folder \"" + b, 0),
              0u);

    std::filesystem::create_directories(base_ / "other");
    std::ofstream(base_ / "other" / "notes.txt") << "x";
    EXPECT_EQ(check(base_ / "other").rfind("the folder \"" + b + "/other\" is not a machine", 0), 0u);

    // The test for machine contents applies to Existing only, so notes.txt no longer counts
    // against the folder.
    EXPECT_EQ(check(base_ / "other", MachineUse::MayMake), "") << "a machine may be made beside other files";
    // These are 14 bytes, fewer than the 16 of the SQLite header, so the file is refused on its
    // length alone. An empty file would be accepted.
    std::ofstream(base_ / "other" / "registry.db") << "not a database";
    EXPECT_EQ(check(base_ / "other", MachineUse::MayMake),
              "the folder \"" + b + "/other\" is not a machine: its registry.db is not a registry database");

    std::filesystem::create_directories(base_ / "empty");
    EXPECT_EQ(check(base_ / "empty"), "") << "an empty folder is a machine yet to be made";
    // drive_c alone marks a machine. Without a registry.db the checks on the database are skipped.
    std::filesystem::create_directories(base_ / "machine" / "drive_c");
    EXPECT_EQ(check(base_ / "machine"), "");
}

}  // namespace
