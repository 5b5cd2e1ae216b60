// The rules every tool follows around its own work: help, version, usage errors and failures.
#include <inkw/cli.h>

#include <cstdio>
#include <new>

namespace inkw::cli {

const char* suiteVersion() { return INKW_SUITE_VERSION; }

int run(const Tool& tool, int argc, char** argv, const std::function<int(std::span<char* const>)>& body) {
    std::span<char* const> args(argv + (argc > 0 ? 1 : 0), argc > 1 ? std::size_t(argc - 1) : 0);
    auto usageError = [&](const std::string& message) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", tool.name, message.c_str(),
                     tool.name);
        return kExitUsage;
    };
    auto help = [&] {
        std::fputs(tool.usage.c_str(), stdout);
        return kExitOk;
    };
    if (!args.empty()) {
        std::string_view first = args[0];
        if (first == "--help" || first == "-h" ||
            (tool.style == Style::Switches && (first == "/?" || first == "-?")))
            return help();
        if (first == "--version") {
            std::printf("%s (Inkwarden) %s\n", tool.name, suiteVersion());
            return kExitOk;
        }
    }
    try {
        int status = body(args);
        std::fflush(stdout);
        return status;
    } catch (const HelpRequested&) {
        return help();
    } catch (const UsageError& e) {
        return usageError(e.message);
    } catch (const Failure& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", tool.name, e.message.c_str());
        return kExitFailure;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", tool.name);
        return kExitFailure;
    }
}

}  // namespace inkw::cli
