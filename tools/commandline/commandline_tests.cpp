// Every tool answers alike: --help and -h print the usage and exit 0, --version prints the suite's
// version, a usage mistake is one line naming it with a hint to --help and exit 2, a machine
// folder that cannot serve is a failure naming its path and cause with exit 1. Then the bash
// completion, run as bash runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <inkw_test/fresh_machine.h>

extern char** environ;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

class CommandLine : public inkw_test::FreshMachine {
protected:
    // Runs a program with INKWARDEN_ROOT set to `machine`, as the user `uid` when it is not -1.
    Outcome run(const std::string& program, const std::vector<std::string>& args, const std::string& machine,
                int uid = -1) {
        const std::string outPath = root() + "/out.txt", errPath = root() + "/err.txt";
        pid_t pid = ::fork();
        if (pid == 0) {
            int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int none = ::open("/dev/null", O_RDONLY);
            if (out < 0 || err < 0 || none < 0) ::_exit(120);
            ::dup2(none, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::setenv("INKWARDEN_ROOT", machine.c_str(), 1);
            if (uid >= 0 && (::setgid(gid_t(uid)) != 0 || ::setuid(uid_t(uid)) != 0)) ::_exit(121);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execve(program.c_str(), argv.data(), environ);
            ::_exit(122);
        }
        Outcome o;
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) o.status = WEXITSTATUS(status);
        o.out = slurp(outPath);
        o.err = slurp(errPath);
        return o;
    }
    std::string idl() {
        std::string path = root() + "/lib.idl";
        std::ofstream(path) << "[uuid(11111111-2222-3333-4444-555555555555)] library L { };\n";
        return path;
    }
};

struct Tool {
    const char* name;
    const char* path;
    std::vector<std::string> unknownOption;  // an unknown option in a place that takes options
    std::vector<std::string> missing;        // a command line that lacks an argument
    const char* missingSays;
    std::vector<std::string> onMachine;  // a command line that works on the machine
};

const Tool kTools[] = {
    {"inkw-install",
     INKW_INSTALL_PATH,
     {"machine", "--frobnicate"},
     {"printer"},
     "missing NAME",
     {"printer", "P", "--driver", "D", "--port", "LPT1:"}},
    {"inkw-demo", INKW_DEMO_PATH, {"--frobnicate"}, {}, "missing SNAPSHOT_FOLDER", {"{root}/shots"}},
    {"printer-sim", PRINTER_SIM_PATH, {"list", "--frobnicate"}, {"show", "P"}, "missing ITEM", {"list"}},
    {"reg", REG_PATH, {"query", "HKLM", "/frobnicate"}, {"query"}, "missing KEY", {"query", "HKLM"}},
    {"regsvr", REGSVR_PATH, {"--frobnicate"}, {}, "missing LIBRARY", {"{root}/server.so"}},
    {"mktypelib",
     MKTYPELIB_PATH,
     {"--frobnicate"},
     {"-o", "{root}/x.tlb"},
     "missing INPUT.idl",
     {"-o", "{root}/lib.tlb", "{root}/lib.idl"}},
};

TEST_F(CommandLine, EveryToolAnswersHelpVersionMistakesAndAnUnusableMachineAlike) {
    idl();
    const std::string missingMachine = root() + "/no-machine";
    for (const Tool& t : kTools) {
        SCOPED_TRACE(t.name);
        const std::string name = t.name;
        auto with = [&](std::vector<std::string> args) {
            for (std::string& a : args) a = replaceAll(a, "{root}", root());
            return args;
        };
        struct Case {
            const char* what;
            std::vector<std::string> args;
            std::string machine;
            int status;
            std::string outFirst, errFirst;  // expected first lines ("" for nothing)
            bool prefixOnly = false;
        } cases[] = {
            {"--help", {"--help"}, root(), 0, "usage: " + name, "", true},
            {"-h", {"-h"}, root(), 0, "usage: " + name, "", true},
            {"--version", {"--version"}, root(), 0, name + " (Inkwarden) " SUITE_VERSION, ""},
            {"an unknown option", with(t.unknownOption), root(), 2, "",
             name + ": unknown option " + (name == "reg" ? "/frobnicate" : "--frobnicate")},
            {"a missing argument", with(t.missing), root(), 2, "", name + ": " + t.missingSays},
            {"a missing machine folder", with(t.onMachine), missingMachine, name == "mktypelib" ? 0 : 1, "",
             name == "mktypelib" ? ""
                                 : name + ": the machine folder \"" + missingMachine + "\" does not exist",
             true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Outcome o = run(t.path, c.args, c.machine);
            EXPECT_EQ(o.status, c.status) << o.err;
            if (c.prefixOnly) {
                EXPECT_EQ(firstLine(o.out).rfind(c.outFirst, 0), 0u) << o.out;
                EXPECT_EQ(firstLine(o.err).rfind(c.errFirst, 0), 0u) << o.err;
                if (c.errFirst.empty()) {
                    EXPECT_EQ(o.err, "");
                }
            } else {
                EXPECT_EQ(firstLine(o.out), c.outFirst);
                EXPECT_EQ(firstLine(o.err), c.errFirst);
            }
            if (c.status == 2) {
                EXPECT_EQ(o.err.substr(o.err.find('\n') + 1),
                          "Try '" + name + " --help' for more information.\n");
            }
        }
        if (name != "mktypelib") {
            EXPECT_FALSE(std::filesystem::exists(missingMachine)) << "no tool makes a machine it only uses";
        }
    }
    // The Windows spelling of help.
    Outcome o = run(REG_PATH, {"/?"}, root());
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(firstLine(o.out).rfind("usage: reg", 0), 0u);
}

TEST_F(CommandLine, AFolderThatIsNoMachineOrCannotBeWrittenIsNamedWithItsCause) {
    std::ofstream(root() + "/a-file") << "x";
    std::filesystem::create_directories(root() + "/photos");
    std::ofstream(root() + "/photos/cat.png") << "x";
    Outcome o = run(REG_PATH, {"query", "HKLM"}, root() + "/a-file");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "reg: the machine folder \"" + root() + "/a-file\" is not a folder\n");
    o = run(PRINTER_SIM_PATH, {"list"}, root() + "/photos");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(firstLine(o.err).rfind("printer-sim: the folder \"" + root() + "/photos\" is not a machine", 0),
              0u)
        << o.err;
    // Making a machine in a folder that exists is what inkw-install machine is for.
    o = run(INKW_INSTALL_PATH, {"machine"}, root() + "/new-machine");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(std::filesystem::exists(root() + "/new-machine/registry.db"));

    // A read-only machine: the owner of the test may write anything when it is root, so the tool
    // runs as another user there.
    const std::string readOnly = root() + "/read-only";
    std::filesystem::create_directories(readOnly + "/drive_c");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(root().c_str(), 0755), 0);
    const int uid = ::geteuid() == 0 ? 65534 : -1;
    o = run(INKW_INSTALL_PATH, {"port", "LPT3:"}, readOnly, uid);
    ::chmod(readOnly.c_str(), 0755);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err,
              "inkw-install: the machine folder \"" + readOnly + "\" cannot be written: Permission denied\n");
}

// The completion bash would offer for these words, from the script the set-up installs.
std::string complete(const std::string& function, const std::vector<std::string>& words,
                     const std::string& folder) {
    std::string script = "source '" COMPLETION_SCRIPT "'\nCOMP_WORDS=(";
    for (const std::string& w : words) script += " '" + replaceAll(w, "'", "'\\''") + "'";
    script += " )\nCOMP_CWORD=" + std::to_string(words.size() - 1) + "\n" + function +
              "\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
    const std::string path = folder + "/complete.sh";
    std::ofstream(path) << script;
    std::string out;
    if (FILE* p = ::popen(("bash " + path).c_str(), "r")) {
        char buf[512];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST_F(CommandLine, BashCompletesCommandsPrintersConditionsItemsAndNames) {
    ASSERT_EQ(run(PRINTER_SIM_PATH, {"add", "Office 450"}, root()).status, 0);
    struct Case {
        const char* function;
        std::vector<std::string> words;
        const char* replies;
    } cases[] = {
        {"_inkw_printer_sim", {PRINTER_SIM_PATH, "se"}, "set\n"},
        {"_inkw_printer_sim", {PRINTER_SIM_PATH, "set", "Off"}, "Office\\ 450\n"},
        {"_inkw_printer_sim", {PRINTER_SIM_PATH, "set", "P", "paper-"}, "paper-jam\n"},
        {"_inkw_printer_sim", {PRINTER_SIM_PATH, "show", "P", "ErrC"}, "ErrCoverOpen\n"},
        {"_inkw_printer_sim",
         {PRINTER_SIM_PATH, "set", "P", "no-paper", "--source", "hopper"},
         "hopper1\nhopper2\nhopper3\n"},
        {"_inkw_printer_sim", {PRINTER_SIM_PATH, "set", "P", "no-paper", "--paper", "B"}, "B4\nB5\n"},
        {"_inkw_install", {"inkw-install", "print"}, "print-processor\nprinter\n"},
        {"_inkw_install", {"inkw-install", "machine", "--version", "n"}, "nt351\nnt4\n"},
        {"_inkw_reg", {"reg", "ex"}, "export\n"},
        {"_inkw_reg", {"reg", "add", "HKLM\\\\X", "/t", "REG_M"}, "REG_MULTI_SZ\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        EXPECT_EQ(complete(c.function, c.words, root()), c.replies);
    }
}

}  // namespace
