// The program from start to end.
#include "startup.h"

#include <inkw/password.h>
#include <objbase.h>
#include <shlobj.h>

#include "ClassFactory.h"
#include "ExpShellBrowser.h"
#include "MainWindow.h"
#include "admin_password.h"
#include "password_dialogs.h"
#include "resource.h"
#include "server_count.h"

namespace foldview {

CommandLine scanCommandLine(const char* line) {
    CommandLine result;
    if (!line) return result;
    for (const char* at = line; *at; ++at) {
        if (*at != '-' && *at != '/') continue;
        const char* candidate = at + 1;
        if (lstrcmpiA(candidate, "UnregServer") == 0 || lstrcmpiA(candidate, "RegServer") == 0) {
            result.runWindow = false;
            break;
        }
        if (lstrcmpA(candidate, "ad") == 0) result.administrator = true;
    }
    return result;
}

std::optional<std::string> passPasswordGate() {
    switch (passwordState()) {
        case PWD_NOKEY:
        case PWD_EMPTY:
            return std::string();
        case PWD_UNSET: {
            std::string caption = loadText(IDS_TITLE_ADMIN);
            int answer =
                MessageBoxA(nullptr, loadText(IDS_ASK_SET_PASSWORD).c_str(), caption.c_str(), MB_YESNO);
            if (answer != IDYES) {
                writePassword("");
                return std::string();
            }
            std::string typed = runInitialPasswordDialog();
            writePassword(typed);
            return typed;
        }
        case PWD_SET:
        default: {
            std::optional<std::string> typed = runPasswordEntryDialog();
            if (!typed) return std::nullopt;
            upgradePlainPassword(*typed);
            return typed;
        }
    }
}

namespace {

// Finds the running copy's window (list mode first) and posts it the activation request.
void handOver(bool administrator) {
    HWND running = FindWindowA(MainWindow::kClassName, loadText(IDS_TITLE_LIST).c_str());
    if (!running) running = FindWindowA(MainWindow::kClassName, loadText(IDS_TITLE_ADMIN).c_str());
    if (running) PostMessageA(running, WM_BROWSER_ACTIVATE, administrator ? 1 : 0, 0);
}

struct ClassRegistrations {
    DWORD cookies[2] = {};
    void add() {
        const CLSID* classes[2] = {&CLSID_MainWindow, &CLSID_ExpShellBrowser};
        ClassFactory::CreateFunction creators[2] = {MainWindow::createForClient,
                                                    ExpShellBrowser::createForClient};
        for (int i = 0; i < 2; ++i) {
            auto* factory = new ClassFactory(creators[i]);
            CoRegisterClassObject(*classes[i], factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookies[i]);
            factory->Release();
        }
    }
    void revoke() {
        for (DWORD& cookie : cookies)
            if (cookie) CoRevokeClassObject(cookie);
    }
};

void runMessageLoop(MainWindow* window) {
    HACCEL accelerators = LoadAcceleratorsA(programInstance(), MAKEINTRESOURCEA(IDA_MAIN));
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (accelerators && TranslateAcceleratorA(window->window(), accelerators, &msg)) continue;
        if (window->viewHasFocus())
            if (IShellView* view = window->currentView(); view && view->TranslateAccelerator(&msg) == S_OK)
                continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

int runBrowser(LPSTR commandLine, int showCommand) {
    CoInitialize(nullptr);
    setMainThread(GetCurrentThreadId());
    CommandLine line = scanCommandLine(commandLine);

    // Held until the process ends, so a second start is answered as long as this one lives.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "FOLDVIEWMutex");
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        handOver(line.administrator);
        CoUninitialize();
        return 0;
    }
    std::string held;
    if (line.administrator) {
        std::optional<std::string> accepted = passPasswordGate();
        if (!accepted) {
            CoUninitialize();
            return 0;
        }
        held = std::move(*accepted);
    }
    if (!line.runWindow) {
        inkw::password::wipe(held);
        CoUninitialize();
        return 0;
    }

    ClassRegistrations registrations;
    registrations.add();
    auto* window = new MainWindow(line.administrator ? Mode::Administrator : Mode::List, std::move(held));
    if (SUCCEEDED(window->Initialize())) {
        window->Show(showCommand);
        runMessageLoop(window);
    }
    window->destroy();
    window->Release();
    registrations.revoke();
    CoUninitialize();
    return 0;
}

}  // namespace foldview
