// The remote panel's start in a test machine.
#include "startup_fixture.h"

#include <inkw/automation.h>
#include <inkw/effects.h>
#include <inkw/spooler.h>
#include <inkw_test/printers.h>

#include <chrono>
#include <thread>

#include "rpapp.h"
#include "rpdoc.h"

namespace setdesk_test {
namespace automation = inkw::automation;
using automation::ModalKind;

void RemotePanelStart::SetUp() {
    FreshMachine::SetUp();
    std::string error;
    ASSERT_TRUE(stathub::sim::installStandIns(STATHUB_LIBRARY, "", &error)) << error;
    ASSERT_TRUE(inkw::spooler::installBase().ok());
    ASSERT_TRUE(inkw::spooler::addPrintProcessor("ZOKPDD", "ZOKPDD.DLL").ok());
    for (const char* driver : {"ZOK Quillmark 450", "ZOK Quillmark 460S2"}) {
        inkw::spooler::DriverSpec d;
        d.name = driver;
        ASSERT_TRUE(inkw::spooler::addDriver(d).ok());
    }
    // Clearing comes last, so a test that reads the effects does not meet those of the
    // installation above.
    inkw::effects::clear();
}

// Programs from startProgram that still run are ended with code 9 before the base takes the
// machine down. The handles are closed here, so a test must not close them itself.
void RemotePanelStart::TearDown() {
    for (HANDLE p : processes_) {
        if (WaitForSingleObject(p, 0) == WAIT_TIMEOUT) TerminateProcess(p, 9);
        CloseHandle(p);
    }
    FreshMachine::TearDown();
}

// The spooler and the simulator must know the printer by the same name. change runs after the name
// is set and reaches only the simulated printer; processor and driver go only to the spooler.
void RemotePanelStart::addModelPrinter(const std::string& name,
                                       const std::function<void(stathub::sim::PrinterSpec&)>& change,
                                       const std::string& processor, const std::string& driver) {
    stathub::sim::PrinterSpec spec;
    spec.name = name;
    if (change) change(spec);
    ASSERT_TRUE(inkw_test::addPrinter(name, driver, "LPT1:", processor));
    ASSERT_EQ(stathub::sim::addPrinter(spec), 0);
}

void RemotePanelStart::setStoredPassword(const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // An empty string still writes a value, one byte for the terminator, whereas nullptr deletes
    // it. Tests use both to mean "no password".
    if (value)
        RegSetValueExA(key, "Password", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       DWORD(strlen(value) + 1));
    else
        RegDeleteValueA(key, "Password");
    RegCloseKey(key);
}

namespace {

automation::Query byId(int id) {
    automation::Query q;
    q.id = id;
    return q;
}

// The icon of a message box is a Static too, but has no text, so empty ones are passed over. With
// several texts the last one wins; with none the result is empty.
std::string boxText(HWND box) {
    std::string text;
    for (HWND child : automation::children(box))
        if (automation::className(child) == "Static" && !automation::windowText(child).empty())
            text = automation::windowText(child);
    return text;
}

}  // namespace

// InitInstance blocks while a box or dialog is open, so the modal handler has to answer from
// inside it. The order is: handler, recorder, application, InitInstance, message pump, readings,
// whileOpen, close. The readings come before whileOpen, so they describe the start alone and not
// what the user does later; boxes opened later are still added to the result.
StartResult RemotePanelStart::start(const std::string& commandLine) {
    StartResult result;
    size_t answered = 0;
    HWND frame = nullptr;
    std::vector<ShownBox>* boxes = &result.boxes;
    boxes_ = boxes;
    size_t nextAnswer = 0;
    // Effects add up over the starts of one test, so the count begins at what is already there. If
    // an earlier start left two beeps, only a third one belongs to a box of this start.
    size_t beepsSeen = inkw::effects::read("MessageBeep").size();
    int handler = automation::onModal([&](ModalKind kind, HWND window) {
        if (kind == ModalKind::MessageBox) {
            // A box beeps with its icon as it opens.
            auto beeps = inkw::effects::read("MessageBeep");
            ShownBox shown{boxText(window), beeps.size() > beepsSeen ? beeps.back().flags : 0};
            beepsSeen = beeps.size();
            boxes->push_back(shown);
            // An OK button is clicked without using up an answer. With boxAnswers {IDYES}, a first
            // Yes/No box takes Yes and a second one falls through to No. The position is local, so
            // the next start begins at the first answer again.
            HWND ok = automation::findDescendant(window, byId(IDOK));
            if (!ok && nextAnswer < boxAnswers.size())
                ok = automation::findDescendant(window, byId(boxAnswers[nextAnswer++]));
            if (!ok) ok = automation::findDescendant(window, byId(IDNO));
            if (!ok) ok = automation::findDescendant(window, byId(IDCANCEL));
            automation::click(ok);
            return true;
        }
        if (kind != ModalKind::Dialog) return false;
        // Control 1153 identifies the password dialog. Other dialogs are declined, which leaves
        // them to a handler that the test itself registers.
        HWND edit = automation::findDescendant(window, byId(1153));
        if (!edit) return false;
        ++result.passwordDialogs;
        // Past the end of the list the answer is Cancel, so an unexpected further dialog ends
        // instead of waiting for input.
        const char* answer = answered < dialogAnswers.size() ? dialogAnswers[answered] : nullptr;
        ++answered;
        // The button's click is posted, so that what it opens (the wrong-password box) runs in the
        // dialog's own loop rather than inside this handler.
        int button = IDCANCEL;
        if (answer) {
            SetWindowTextA(edit, answer);
            button = IDOK;
        }
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(automation::findDescendant(window, byId(button))));
        return true;
    });
    // Recording has to begin before InitInstance, or a frame shown briefly and then hidden would
    // be missed.
    automation::MessageRecorder recorder;

    // AfxWinInit takes a writable pointer and the application keeps it, so this copy is declared
    // outside the block and outlives app.
    std::string line = commandLine;
    {
        // The application object must exist before AfxWinInit, which fills in its instance data
        // and command line.
        CRPApp app;
        AfxWinInit(nullptr, line.data(), SW_SHOWNORMAL);
        result.started = app.InitInstance();
        // The handle and the document's values are taken before the pump below, since messages
        // handled there may destroy the frame and its document.
        if (app.m_pMainWnd) {
            frame = app.m_pMainWnd->m_hWnd;
            result.frameTitle = automation::windowText(frame);
            if (auto* main = dynamic_cast<CFrameWnd*>(app.m_pMainWnd))
                if (auto* doc = dynamic_cast<CRPDoc*>(main->GetActiveDocument())) {
                    result.boundPrinter = doc->printerName;
                    result.bins = doc->Printer().bins.size();
                    result.options = doc->Printer().options.size();
                    result.emulations = doc->Printer().emulations.size();
                    result.fontInfo = doc->Printer().fontInfo;
                }
        }
        automation::pumpUntilIdle();
        // WM_SHOWWINDOW with a nonzero wParam means shown, with zero hidden. The saved handle is
        // compared because m_pMainWnd may be null by now.
        for (const automation::Recorded& r : recorder.messages())
            if (frame && r.hwnd == frame && r.message == WM_SHOWWINDOW && r.wParam) result.frameShown = true;
        result.frameLeft = !frame || !IsWindow(frame);
        MSG quit;
        // The WM_QUIT is removed as well as noted; left in the queue, it would reach the next
        // start in this process.
        result.quitPosted = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        // A panel that stays open is closed as the user would close it.
        if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd) {
            if (whileOpen) whileOpen(app.m_pMainWnd->m_hWnd);
            // What the user did may have ended the panel already.
            if (app.m_pMainWnd && app.m_pMainWnd->m_hWnd) app.m_pMainWnd->SendMessage(WM_CLOSE);
            automation::pumpUntilIdle();
            // This quit comes from the closing above and is dropped, so quitPosted keeps telling
            // only whether the start ended by itself.
            PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        }
    }
    // Removed only after app is destroyed, so a box opened during its destruction would still be
    // answered.
    automation::removeModalHandler(handler);

    return result;
}

// Without an environment the child inherits this process's own. A failed start is reported but
// does not stop the test: the result is then a null handle, which the caller must check.
HANDLE RemotePanelStart::startProgram(const std::string& commandLine, const std::string* environment,
                                      DWORD* pid) {
    std::string line = std::string("SETDESK.EXE ") + commandLine;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcessA(SETDESK_PROGRAM, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                               environment ? const_cast<char*>(environment->c_str()) : nullptr, nullptr, &si,
                               &pi))
        << GetLastError();
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) processes_.push_back(pi.hProcess);
    if (pid) *pid = pi.dwProcessId;
    return pi.hProcess;
}

// Polls 1000 times, 10 ms apart, so it gives up after about ten seconds. A window that has the
// title but is still hidden does not count.
HWND RemotePanelStart::waitForWindow(const std::string& title) {
    for (int i = 0; i < 1000; ++i) {
        if (HWND w = FindWindowA(nullptr, title.c_str()); w && IsWindowVisible(w)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

// Polls 100 times for each second, so the default of 20 makes 2000 polls. The result is the exit
// code, or -1 when the time runs out.
long RemotePanelStart::waitForExit(HANDLE process, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        DWORD code = 0;
        if (GetExitCodeProcess(process, &code) && code != STILL_ACTIVE) return long(code);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

}  // namespace setdesk_test
