// The tour: the walks one after the other, what each prints passed on and kept, and the page.
#include "tour.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <inkw/codepage.h>

// Starts one program several times with different arguments and builds an HTML page from what the
// runs print. runTour goes through its list one walk at a time: runWalk echoes the child's
// standard output and keeps its lines, and the lines and exit status go into vectors indexed like
// the list. Once the walks have ended, writeWalk turns the lines of each into a section, finding
// pictures through snapshotOf and quoting text through escaped. A failed walk does not stop the
// later ones; it is marked on the page and makes the result 1.
extern char** environ;

namespace inkw_demo {
namespace {

namespace fs = std::filesystem;

struct Walk {
    std::string title;              // UTF-8
    std::vector<std::string> args;  // after the snapshot folder
};

// Runs the program with the arguments; every line it prints is passed on (but for its closing
// lines, which the tour prints once at its end) and kept.
int runWalk(const std::string& program, const std::vector<std::string>& args,
            std::vector<std::string>* lines) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order they are added, so the write end has to
    // become descriptor 1 before both pipe ends are closed. Standard error is not redirected and
    // does not reach the page.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> all = args;
    all.insert(all.begin(), program);
    std::vector<char*> argv;
    // argv points into the strings of all, so all must not change from here until the spawn; the
    // program's name is therefore inserted first.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Puts out the heading runTour has just printed before the walk starts, even where stdout is a
    // file or pipe and fully buffered.
    std::fflush(stdout);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end, or read would never report the end of the
    // output after the child has gone.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    std::string pending;
    char buffer[4096];
    // Lines with these two prefixes are dropped wherever they turn up, not just at the end of the
    // output.
    auto take = [&](const std::string& line) {
        if (line.rfind("Snapshots: ", 0) == 0 || line.rfind("Machine:   ", 0) == 0) return;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        lines->push_back(line);
    };
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        pending.append(buffer, std::size_t(n));
        // A read can end in the middle of a line, so the unfinished rest waits in pending: the
        // chunks "a\nb" and "c\n" give the lines "a" and "bc".
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            take(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    if (!pending.empty()) take(pending);
    // Closed before the wait: if reading broke off on an error, a child that goes on writing meets
    // a broken pipe instead of blocking on a full one.
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Works byte by byte, which leaves UTF-8 intact because its multibyte characters contain no ASCII
// bytes. A single quote passes unchanged, so attribute values have to stand in double quotes.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The picture a line names ("  snapshot:     /path/x.png"), else empty.
std::string snapshotOf(const std::string& line) {
    // The word has to be the first text after the indentation. If nothing but spaces follows it,
    // the erase empties the path and the length test rejects it.
    auto at = line.find("snapshot:");
    if (at == std::string::npos || line.find_first_not_of(' ') != at) return {};
    std::string path = line.substr(at + 9);
    path.erase(0, path.find_first_not_of(' '));
    if (path.size() < 4 || path.substr(path.size() - 4) != ".png") return {};
    return path;
}

// A walk's lines as blocks: a block begins at a line that is not indented (a step's heading) and
// holds the indented lines after it, its pictures where they were named.
void writeWalk(std::ofstream& page, const Walk& walk, const std::vector<std::string>& lines, int status,
               const fs::path& folder) {
    page << "<section>\n<h2>" << escaped(walk.title) << "</h2>\n";
    if (status != 0)
        page << "<p class=\"failed\">This part did not run to its end (exit status " << status << ").</p>\n";
    // inText is true only while inBlock is, and closeBlock ends the text first so that the tags
    // nest properly.
    bool inBlock = false, inText = false;
    auto closeText = [&] {
        if (inText) page << "</pre>\n";
        inText = false;
    };
    auto closeBlock = [&] {
        closeText();
        if (inBlock) page << "</div>\n";
        inBlock = false;
    };
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (line[0] != ' ') {
            closeBlock();
            page << "<div class=\"step\">\n<h3>" << escaped(line) << "</h3>\n";
            inBlock = true;
            continue;
        }
        if (!inBlock) {
            page << "<div class=\"step\">\n";
            inBlock = true;
        }
        std::string picture = snapshotOf(line);
        if (!picture.empty()) {
            // A figure cannot stand inside preformatted text; text after the picture opens a new
            // stretch in the same block.
            closeText();
            fs::path file(picture);
            std::error_code ec;
            // A relative source lets the page and its pictures be moved together: with the folder
            // /t, /t/a/x.png becomes a/x.png. Where no relative path can be found, the path is
            // used as printed.
            fs::path relative = fs::relative(file, folder, ec);
            std::string src = ec || relative.empty() ? file.string() : relative.generic_string();
            page << "<figure><img src=\"" << escaped(src) << "\" alt=\"" << escaped(file.filename().string())
                 << "\"><figcaption>" << escaped(file.filename().string()) << "</figcaption></figure>\n";
            continue;
        }
        if (!inText) page << "<pre>";
        inText = true;
        page << escaped(line.substr(2)) << "\n";
    }
    closeBlock();
    page << "</section>\n";
}

}  // namespace

int runTour(const std::string& program, const std::string& folderText) {
    std::error_code ec;
    // The error is not looked at here; if the folder is missing, opening the page below fails and
    // that is reported.
    fs::create_directories(folderText, ec);
    fs::path folder = fs::absolute(folderText, ec).lexically_normal();
    // The same text as demoGroupName() in the installer's demo.cpp, there in CP932 and here in
    // UTF-8; the two have to change together.
    const std::string group = "グループプリンタ 3F";
    const std::vector<Walk> walks = {
        {"The printer browser in administrator mode: the folder tree and the views of its nodes",
         {"--browser", "admin"}},
        {"The printer browser in list mode: the root view, and the printers after a double click",
         {"--browser", "list"}},
        {"The local printers with their pictures and the column \"自動切替\", a printer's context menu, "
         "and the group printer wizard",
         {"--browser", "local"}},
        {"The status window of \"Quillmark 450\" through a working day", {"--printer", "Quillmark 450"}},
        {"The group status window of \"" + group + "\", with the notice of a finished document",
         {"--printer", group}},
        {"The remote panel of \"Quillmark 450\": reading, editing and writing the panel settings",
         {"--printer", "Quillmark 450", "--remote-panel"}},
    };
    std::vector<std::vector<std::string>> lines(walks.size());
    std::vector<int> statuses(walks.size());
    int result = 0;
    for (std::size_t i = 0; i < walks.size(); ++i) {
        std::printf("\n== %s\n", walks[i].title.c_str());
        std::vector<std::string> args = walks[i].args;
        // The folder comes before the walk's own options, as in: program /t --browser admin.
        args.insert(args.begin(), folder.string());
        statuses[i] = runWalk(program, args, &lines[i]);
        if (statuses[i] != 0) {
            std::printf("  (this part did not run to its end: exit status %d)\n", statuses[i]);
            result = 1;
        }
    }

    fs::path pagePath = folder / "index.html";
    std::ofstream page(pagePath, std::ios::binary | std::ios::trunc);
    page << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Inkwarden: a tour of the demonstration machine</title>\n<style>\n"
            "body { font-family: sans-serif; margin: 2em; max-width: 72em; }\n"
            "section { border-top: 2px solid #888; margin-top: 2em; }\n"
            "div.step { margin: 1.5em 0; }\n"
            "pre { background: #f4f4f4; padding: 0.5em; white-space: pre-wrap; }\n"
            "figure { margin: 0.5em 0; }\nimg { border: 1px solid #ccc; }\n"
            "figcaption { color: #555; font-size: small; }\n.failed { color: #b00; }\n"
            "</style>\n</head>\n<body>\n<h1>Inkwarden: a tour of the demonstration machine</h1>\n"
            "<p>Every window of the suite on simulated printers, step by step, as the tour printed it; "
            "each picture is a snapshot of the window at that step.</p>\n";
    for (std::size_t i = 0; i < walks.size(); ++i) writeWalk(page, walks[i], lines[i], statuses[i], folder);
    page << "</body>\n</html>\n";
    // Closing writes out what is still buffered, so it has to come before the test. A failed open
    // or write also leaves the stream in a failed state, so this one test covers them all.
    page.close();
    if (!page) {
        std::printf("\nThe page %s cannot be written\n", pagePath.string().c_str());
        return 1;
    }
    std::printf("\nThe tour's page:  %s\n", pagePath.string().c_str());
    std::printf("Its snapshots:    %s\n", folder.string().c_str());
    return result;
}

}  // namespace inkw_demo
