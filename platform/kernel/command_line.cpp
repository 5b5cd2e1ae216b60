// The C runtime's command-line splitting, for programs whose entry is main(argc, argv).
#include "command_line.h"

#include <inkw/codepage.h>

namespace inkw::kernel {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// Copies a double-byte character whole; answers false for any other byte.
bool copyPair(std::string_view line, size_t* i, std::string* out) {
    if (!cp932::isLeadByte(static_cast<unsigned char>(line[*i])) || *i + 1 >= line.size() ||
        line[*i + 1] == '\0')
        return false;
    out->append(line.substr(*i, 2));
    *i += 2;
    return true;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    // The program name: quotes only group.
    std::string name;
    bool quoted = false;
    while (i < line.size() && (quoted || !blank(line[i]))) {
        if (copyPair(line, &i, &name)) continue;
        if (line[i] == '"')
            quoted = !quoted;
        else
            name.push_back(line[i]);
        ++i;
    }
    args.push_back(std::move(name));

    for (;;) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string arg;
        quoted = false;
        while (i < line.size() && (quoted || !blank(line[i]))) {
            if (copyPair(line, &i, &arg)) continue;
            char c = line[i];
            if (c == '\\') {
                size_t run = 0;
                while (i < line.size() && line[i] == '\\') ++run, ++i;
                if (i < line.size() && line[i] == '"') {
                    arg.append(run / 2, '\\');
                    if (run % 2) {
                        arg.push_back('"');
                        ++i;
                    }
                    // An even run leaves the quote to group, below.
                } else {
                    arg.append(run, '\\');
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg.push_back(c);
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

}  // namespace inkw::kernel
