// ShellExecuteExA over identifier lists of the printer folder: the add-printer entry runs the
// add-printer dialog, a printer opens its queue window; both are recorded as outside effects.
#include "shell_fixture.h"

#include <shellapi.h>

#include <inkw/automation.h>
#include <inkw/effects.h>

namespace {

using shell_test::ShellMachine;
namespace automation = inkw::automation;

class Execute : public ShellMachine {
protected:
    void SetUp() override {
        ShellMachine::SetUp();
        ASSERT_EQ(shell_test::addPrinter("QM450 2F"), ERROR_SUCCESS);
        IShellFolder* printers = special(CSIDL_PRINTERS);
        ASSERT_NE(printers, nullptr);
        std::vector<LPITEMIDLIST> items = enumerate(printers, SHCONTF_NONFOLDERS);
        ASSERT_EQ(items.size(), 2u);
        LPITEMIDLIST folder = nullptr;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_PRINTERS, &folder), S_OK);
        keep(folder);
        addEntry = keep(ILCombine(folder, items[0]));
        printer = keep(ILCombine(folder, items[1]));
        inkw::effects::clear();
    }
    static BOOL run(LPITEMIDLIST pidl, ULONG mask, const char* verb = nullptr,
                    SHELLEXECUTEINFOA* out = nullptr) {
        SHELLEXECUTEINFOA sei{};
        sei.cbSize = sizeof sei;
        sei.fMask = mask;
        sei.lpIDList = pidl;
        sei.lpVerb = verb;
        sei.nShow = SW_SHOWDEFAULT;
        BOOL ok = ShellExecuteExA(&sei);
        if (out) *out = sei;
        return ok;
    }
    // Answers the add-printer dialog with a printer name and a driver, then OK or Cancel.
    int answerDialog(const char* name, const char* driver, int button) {
        return automation::onModal([=](automation::ModalKind kind, HWND dlg) {
            if (kind != automation::ModalKind::Dialog) return false;
            SetDlgItemTextA(dlg, 100, name);
            SetDlgItemTextA(dlg, 101, driver);
            return automation::click(GetDlgItem(dlg, button));
        });
    }
    LPITEMIDLIST addEntry = nullptr;
    LPITEMIDLIST printer = nullptr;
};

TEST_F(Execute, TheAddPrinterEntryAddsThePrinterTheUserNames) {
    int handler = answerDialog("Reception", "ZOK Quillmark 450", IDOK);
    SHELLEXECUTEINFOA sei{};
    EXPECT_TRUE(run(addEntry, SEE_MASK_INVOKEIDLIST, nullptr, &sei));
    automation::removeModalHandler(handler);
    EXPECT_GT(reinterpret_cast<UINT_PTR>(sei.hInstApp), 32u);
    auto effects = inkw::effects::read("AddPrinterWizard");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].outcome, "added");
    EXPECT_EQ(effects[0].target, "Reception");
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Reception"), &h, nullptr));
    ClosePrinter(h);
}

TEST_F(Execute, CancellingOrForbiddingTheDialogAddsNothing) {
    int handler = answerDialog("Never", "ZOK Quillmark 450", IDCANCEL);
    EXPECT_TRUE(run(addEntry, SEE_MASK_INVOKEIDLIST));
    automation::removeModalHandler(handler);
    SetLastError(0);
    SHELLEXECUTEINFOA sei{};
    EXPECT_FALSE(run(addEntry, SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI, nullptr, &sei));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANCELLED));
    EXPECT_LE(reinterpret_cast<UINT_PTR>(sei.hInstApp), 32u);
    auto effects = inkw::effects::read("AddPrinterWizard");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].outcome, "cancelled");
    EXPECT_EQ(effects[1].outcome, "refused-no-ui");
    HANDLE h = nullptr;
    EXPECT_FALSE(OpenPrinterA(const_cast<LPSTR>("Never"), &h, nullptr));
}

TEST_F(Execute, AFailedAddKeepsTheDialogForCorrection) {
    // An unknown driver is refused: the dialog says so and stays until the entry is right.
    int attempts = 0;
    int handler = automation::onModal([&](automation::ModalKind kind, HWND window) {
        if (kind == automation::ModalKind::MessageBox) {
            automation::Query ok;
            ok.cls = "Button";
            return automation::click(automation::findDescendant(window, ok));
        }
        if (kind != automation::ModalKind::Dialog) return false;
        ++attempts;
        SetDlgItemTextA(window, 100, "Reception");
        SetDlgItemTextA(window, 101, attempts == 1 ? "No Such Driver" : "ZOK Quillmark 450");
        // Posted, so that the message box it may raise is a loop of its own that idles.
        return PostMessageA(window, WM_COMMAND, IDOK, 0) != FALSE;
    });
    EXPECT_TRUE(run(addEntry, SEE_MASK_INVOKEIDLIST));
    automation::removeModalHandler(handler);
    EXPECT_EQ(attempts, 2);
    auto effects = inkw::effects::read("AddPrinterWizard");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].outcome, "added");
}

TEST_F(Execute, APrinterOpensItsQueueWindow) {
    EXPECT_TRUE(run(printer, SEE_MASK_INVOKEIDLIST));
    EXPECT_TRUE(run(printer, SEE_MASK_INVOKEIDLIST, "properties"));
    auto effects = inkw::effects::read("OpenPrinterWindow");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].target, "QM450 2F");
    EXPECT_EQ(effects[0].outcome, "recorded");
    EXPECT_EQ(effects[0].field("verb"), "open");
    EXPECT_EQ(effects[1].field("verb"), "properties");

    SetLastError(0);
    EXPECT_FALSE(run(printer, SEE_MASK_INVOKEIDLIST, "nosuchverb"));
    EXPECT_NE(GetLastError(), DWORD(0));
    SetLastError(0);
    EXPECT_FALSE(run(nullptr, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_ASSOCIATION));
}

}  // namespace
