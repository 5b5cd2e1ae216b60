// inkw-demo-browser: the printer browser's part of inkw-demo in a process of its own (the browser
// and the remote panel each bring the resources of their program, and one module holds one set).
// inkw-demo --browser runs it; it takes SNAPSHOT_FOLDER and admin, list or local (the local
// printers, a printer's context menu and the group printer wizard).
#include <windows.h>

#include <cstdio>
#include <string>

#include "browser_demo.h"
#include "folder_walk.h"

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[2] : "";
    if (mode != "admin" && mode != "list" && mode != "local") {
        std::fprintf(
            stderr,
            "usage: inkw-demo-browser SNAPSHOT_FOLDER admin|list|local (run by inkw-demo --browser)\n");
        return 2;
    }
    if (mode == "local") return inkw_demo::runFolderWalk(argv[1]);
    return inkw_demo::runBrowser(argv[1], std::string(argv[2]) == "admin");
}
