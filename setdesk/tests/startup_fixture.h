// A machine with the hub stand-in, the model's driver and simulated printers, and a start of the
// remote panel in this process that records what the user is shown: message boxes (text and
// icon), password dialogs, and whether the frame ever became visible.
#pragma once
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "sim.h"

namespace setdesk_test {

struct ShownBox {
    std::string text;  // CP932
    UINT icon = 0;     // MB_ICONSTOP, MB_ICONEXCLAMATION, MB_ICONINFORMATION, MB_ICONQUESTION or 0
};

struct StartResult {
    BOOL started = FALSE;         // InitInstance's answer
    std::vector<ShownBox> boxes;  // in the order shown
    int passwordDialogs = 0;      // password dialogs that the user saw
    bool frameShown = false;      // the frame was visible at some time
    bool frameLeft = false;       // no frame remained once the queue was empty
    bool quitPosted = false;
    std::string boundPrinter;  // the document's printer while the start ran
    std::string frameTitle;
    // The document's copies of the variable items, read when the printer was bound.
    size_t bins = 0, options = 0, emulations = 0;
    std::vector<BYTE> fontInfo;
};

class RemotePanelStart : public inkw_test::FreshMachine {
protected:
    void SetUp() override;
    void TearDown() override;

    // A model printer in the spooler and in the simulator; change adjusts the simulated one.
    void addModelPrinter(const std::string& name,
                         const std::function<void(stathub::sim::PrinterSpec&)>& change = {},
                         const std::string& processor = "winprint",
                         const std::string& driver = "ZOK Quillmark 450");
    // HKLM "SOFTWARE\ZOK\Inkwarden" "Password"; nullptr removes it.
    void setStoredPassword(const char* value);
    // What the password dialog does each time it is shown: the text typed, or nullptr for Cancel.
    std::vector<const char*> dialogAnswers;
    // The buttons (IDYES, IDRETRY...) clicked in message boxes without an OK button, in order;
    // when none is left, such a box is answered No, or else Cancel.
    std::vector<int> boxAnswers;
    // What the user does while the frame is open (before it is closed), when the start showed it.
    std::function<void(HWND frame)> whileOpen;

    // Starts the remote panel in this process with the command line after the program name.
    StartResult start(const std::string& commandLine);
    // The boxes shown so far by the running start (valid inside whileOpen).
    const std::vector<ShownBox>& shownBoxes() const { return *boxes_; }

    // Starts the program SETDESK.EXE; its process handle (closed at the end of the test).
    HANDLE startProgram(const std::string& commandLine, const std::string* environment = nullptr,
                        DWORD* pid = nullptr);
    // Waits for a top-level window with this title to be visible; NULL after a few seconds.
    static HWND waitForWindow(const std::string& title);
    static long waitForExit(HANDLE process, int seconds = 20);

private:
    std::vector<HANDLE> processes_;
    std::vector<ShownBox>* boxes_ = nullptr;
};

}  // namespace setdesk_test
