// inkw-demo-browser: the printer browser's part of inkw-demo in a process of its own (the browser
// and the remote panel each bring the resources of their program, and one module holds one set).
// inkw-demo --browser runs it; it takes SNAPSHOT_FOLDER and admin or list.
#include <windows.h>

#include <cstdio>
#include <string>

#include "browser_demo.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[2]) != "admin" && std::string(argv[2]) != "list")) {
        std::fprintf(stderr,
                     "usage: inkw-demo-browser SNAPSHOT_FOLDER admin|list (run by inkw-demo --browser)\n");
        return 2;
    }
    return inkw_demo::runBrowser(argv[1], std::string(argv[2]) == "admin");
}
