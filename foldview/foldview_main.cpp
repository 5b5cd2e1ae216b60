// The folder browser program's entry.
#include <windows.h>

#include "startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
    return foldview::runBrowser(lpCmdLine, nCmdShow);
}
