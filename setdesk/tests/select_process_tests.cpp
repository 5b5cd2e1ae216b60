// The printer selection between remote panel processes: one selection is open on the desktop at
// a time. A second one, of another remote panel, brings the first forward and cancels itself; it
// cannot find one retitled for a printer change and then only cancels.
#include <gtest/gtest.h>
#include <inkw_test/text.h>

#include <inkw/automation.h>

#include <windows.h>

#include <string>

#include "resource.h"
#include "rpdetail_resource.h"
#include "startup_fixture.h"

namespace {

using inkw_test::cp932;
using setdesk_test::RemotePanelStart;
using setdesk_test::StartResult;

// A window of the test's own that holds the foreground while the second panel starts.
HWND foregroundWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SelectTestForeground";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, wc.lpszClassName, "test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                             nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(w);
    return w;
}

TEST_F(RemotePanelStart, ASecondSelectionBringsTheFirstForwardAndCancelsItself) {
    addModelPrinter("Office 450 2F");
    addModelPrinter("Office 450 3F");
    HANDLE first = startProgram("");
    ASSERT_TRUE(first);
    HWND selection = waitForWindow(cp932("ﾌﾟﾘﾝﾀの選択"));
    ASSERT_TRUE(selection) << "the first panel asks for a printer";
    HWND mine = foregroundWindow();
    ASSERT_EQ(GetForegroundWindow(), mine);
    DestroyWindow(mine);

    StartResult second = start("");
    EXPECT_TRUE(second.boxes.empty());
    EXPECT_FALSE(second.frameShown);
    EXPECT_TRUE(second.frameLeft);
    EXPECT_EQ(GetForegroundWindow(), selection) << "the first selection comes forward";
    EXPECT_TRUE(IsWindow(selection));
    EXPECT_EQ(waitForExit(first, 0), -1) << "the first panel goes on";

    PostMessageA(selection, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(waitForExit(first), 0) << "a cancelled start ends the first panel";
}

TEST_F(RemotePanelStart, ASelectionForAPrinterChangeIsNotFoundAndTheSecondOnlyCancels) {
    addModelPrinter("Office 450 2F");
    addModelPrinter("Office 450 3F");
    // A printer that is off reads nothing, so the change is offered as soon as the panel shows
    // (while a read runs it is not).
    ASSERT_EQ(stathub::sim::setCondition("Office 450 2F", "power-off"), 0);
    HANDLE first = startProgram("Office 450 2F");
    ASSERT_TRUE(first);
    HWND frame = waitForWindow("Office 450 2F - " + cp932("ﾘﾓｰﾄﾊﾟﾈﾙ"));
    ASSERT_TRUE(frame);
    PostMessageA(frame, WM_COMMAND, ID_RP_CHANGE_PRINTER, 0);
    HWND change = waitForWindow(cp932("ﾌﾟﾘﾝﾀの変更"));
    ASSERT_TRUE(change) << "the change opens the selection under its own title";
    HWND mine = foregroundWindow();
    ASSERT_EQ(GetForegroundWindow(), mine);

    StartResult second = start("");
    EXPECT_TRUE(second.boxes.empty());
    EXPECT_FALSE(second.frameShown);
    EXPECT_NE(GetForegroundWindow(), change) << "the change's selection is not brought forward";
    EXPECT_TRUE(IsWindow(change));

    // Cancelling the change keeps the first panel on its printer.
    PostMessageA(change, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    for (int i = 0; i < 500 && IsWindow(change); ++i) Sleep(10);
    EXPECT_FALSE(IsWindow(change));
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_EQ(waitForExit(first, 0), -1);
    PostMessageA(frame, WM_COMMAND, 5005, 0);
    EXPECT_EQ(waitForExit(first), 0);
    DestroyWindow(mine);
}

}  // namespace
