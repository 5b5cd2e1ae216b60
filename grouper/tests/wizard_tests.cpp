// The group printer wizard driven as a user drives it: the name checks, the member lists with
// their limit and refilling, the priorities, Finish with its member check, and one wizard per title.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/printers.h>

#include <windows.h>
#include <commctrl.h>
#include <winspool.h>

#include <inkw/automation.h>
#include <inkw/effects.h>
#include <inkw/machine_settings.h>
#include <inkw/spooler.h>

#include <cstring>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "group_wizard.h"
#include "groupconfig.h"
#include "resource.h"
#include "wizard_rules.h"

using inkw::machine::WindowsVersion;
namespace automation = inkw::automation;

namespace grouper {
namespace {

constexpr DWORD kLocalBidi = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI;
const char kSo[] = "\x83\x5C";  // a katakana whose second byte is the backslash's code

HINSTANCE self() { return GetModuleHandleA(nullptr); }
std::string text(UINT id) {
    char buffer[1024] = {};
    int n = LoadStringA(self(), id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? size_t(n) : 0);
}

void setDword(const std::string& key, const char* name, DWORD value) {
    HKEY h = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
        ERROR_SUCCESS);
    RegSetValueExA(h, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), sizeof value);
    RegCloseKey(h);
}

TEST(WizardRules, ForbiddenCharactersOfEachSystem) {
    struct Case {
        std::string name;
        bool on9x, onNT;
    };
    const Case cases[] = {
        {"plain", false, false}, {"a;b", true, false},
        {"a=b", true, false},    {"a!b", false, true},
        {"a,b", true, true},     {"a\\b", true, true},
        {kSo, false, false},     {std::string(kSo) + "\\", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasForbiddenCharacter(c.name, SystemKind::Windows9x), c.on9x) << c.name;
        EXPECT_EQ(hasForbiddenCharacter(c.name, SystemKind::WindowsNT4), c.onNT) << c.name;
    }
}

TEST(WizardRules, NumbersAreClampedAndLoseLeadingZeros) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (Case c : {Case{"0", "1"}, Case{"007", "7"}, Case{"9", "8"}, Case{"99999999999", "8"}, Case{"", ""},
                   Case{"3", "3"}})
        EXPECT_EQ(clampedNumberText(c.typed, 1, 8), c.shown) << c.typed;
}

TEST(WizardRules, MovingAPriorityShiftsTheMembersBetween) {
    auto run = [](std::vector<int> start, size_t from, int to) {
        std::vector<MemberCandidate> m(start.size());
        std::vector<MemberCandidate*> members;
        for (size_t i = 0; i < m.size(); ++i) {
            m[i].name = std::string(1, char('A' + i));
            m[i].priorityText = std::to_string(start[i]);
            members.push_back(&m[i]);
        }
        movePriority(members, from, to);
        std::string out;
        for (MemberCandidate* c : members) out += c->name + c->priorityText + " ";
        return out;
    };
    EXPECT_EQ(run({1, 2, 3}, 0, 3), "B1 C2 A3 ");
    EXPECT_EQ(run({1, 2, 3, 4}, 3, 2), "A1 D2 B3 C4 ");
    EXPECT_EQ(run({1, 2, 3}, 1, 2), "A1 B2 C3 ");
}

// A machine with printers of two categories, and a script of steps the sheet's loop runs one by
// one as it becomes idle. Message boxes are answered with their first button and recorded.
class Wizard : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        automation::useManualClock();
        InitCommonControls();
    }
    void TearDown() override {
        if (handler_) automation::removeModalHandler(handler_);
        FreshMachine::TearDown();
    }

    void useSystem(WindowsVersion version) {
        ASSERT_TRUE(inkw::machine::setWindowsVersion(version).ok());
        ASSERT_TRUE(inkw::spooler::installBase().ok());
        ASSERT_TRUE(inkw::spooler::addPrintProcessor("ZOKPDD", "ZOKPDD.DLL").ok());
        for (const char* port : {"LPTUSB1"})
            ASSERT_TRUE(inkw::spooler::addPort(inkw::spooler::kLocalPortMonitor, port).ok());
        for (const char* driver : {"ZOK Quillmark 450", "ZOK Quillmark 300", "ZOK Quillmark 200"}) {
            inkw::spooler::DriverSpec spec;
            spec.name = driver;
            ASSERT_TRUE(inkw::spooler::addDriver(spec).ok());
        }
        const std::string models = "SOFTWARE\\ZOK\\Inkwarden\\Printers\\";
        setDword(models + "Quillmark 450", "PDDLevel", 1);
        setDword(models + "Quillmark 450", "GroupingCategory", 3);
        setDword(models + "Quillmark 300", "PDDLevel", 1);
        setDword(models + "Quillmark 200", "PDDLevel", 1);
    }
    void addPrinter(const char* name, const char* driver, const char* port,
                    const char* processor = "winprint") {
        ASSERT_TRUE(inkw_test::addPrinter(name, driver, port, processor, kLocalBidi));
    }

    using Step = std::function<void(HWND sheet)>;
    // Runs the wizard with the steps; after the last one the sheet is cancelled if still open.
    void run(WizardContext& context, std::vector<Step> steps) {
        size_t next = 0;
        handler_ = automation::onModal([&](automation::ModalKind kind, HWND window) {
            if (kind == automation::ModalKind::MessageBox) {
                std::string said;
                for (HWND child : automation::children(window))
                    if (automation::className(child) != "Button") said += automation::windowText(child);
                messages_.push_back(said);
                captions_.push_back(automation::windowText(window));
                automation::Query button;
                button.cls = "Button";
                return automation::click(automation::findDescendant(window, button));
            }
            if (kind != automation::ModalKind::Dialog) return false;
            sheet_ = window;
            if (next < steps.size()) {
                steps[next++](window);
            } else {
                PostMessageA(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                next = steps.size() + 1;
            }
            return true;
        });
        runWizard(context);
        automation::removeModalHandler(handler_);
        handler_ = 0;
        EXPECT_GE(next, steps.size()) << "the wizard closed before the script ended";
    }

    static HWND page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
    static void press(HWND sheet, int button) { PostMessageA(sheet, PSM_PRESSBUTTON, WPARAM(button), 0); }
    static void clickButton(HWND sheet, int id) {
        HWND p = page(sheet);
        PostMessageA(p, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(p, id)));
    }
    static std::vector<std::string> names(HWND sheet, int listId, int column = 0) {
        HWND list = GetDlgItem(page(sheet), listId);
        std::vector<std::string> out;
        for (int i = 0, n = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); i < n; ++i) {
            char buffer[300] = {};
            LVITEMA it{};
            it.iSubItem = column;
            it.pszText = buffer;
            it.cchTextMax = sizeof buffer;
            SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(&it));
            out.push_back(buffer);
        }
        return out;
    }
    static void select(HWND sheet, int listId, std::vector<int> items) {
        HWND list = GetDlgItem(page(sheet), listId);
        LVITEMA none{};
        none.stateMask = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&none));
        for (int i : items) {
            LVITEMA it{};
            it.stateMask = LVIS_SELECTED;
            it.state = LVIS_SELECTED;
            SendMessageA(list, LVM_SETITEMSTATE, WPARAM(i), reinterpret_cast<LPARAM>(&it));
        }
    }
    static void nameAndDriver(HWND sheet, const std::string& name, const char* driver) {
        HWND p = page(sheet);
        SetDlgItemTextA(p, IDC_GROUP_NAME_EDIT, name.c_str());
        SendDlgItemMessageA(p, IDC_DRIVER_LIST, LB_SELECTSTRING, WPARAM(-1),
                            reinterpret_cast<LPARAM>(driver));
    }
    static std::string editText(HWND sheet, int id) {
        char buffer[64] = {};
        GetDlgItemTextA(page(sheet), id, buffer, sizeof buffer);
        return buffer;
    }
    // Types into an edit of the current page as a user does.
    static void type(HWND sheet, int id, const std::string& typed, bool replace = true) {
        HWND edit = GetDlgItem(page(sheet), id);
        SetFocus(edit);
        if (replace) SendMessageA(edit, EM_SETSEL, 0, -1);
        automation::typeText(typed);
    }

    int handler_ = 0;
    HWND sheet_ = nullptr;
    std::vector<std::string> messages_, captions_;
};

TEST_F(Wizard, TheNameIsCheckedBeforeTheMembersPage) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Alpha", "ZOK Quillmark 450", "LPT1:");
    auto context = makeWizardContext(WIZ_CREATE, nullptr, "", self());
    ASSERT_NE(context, nullptr);
    std::string typed31;
    HWND pageAfter = nullptr;
    run(*context, {
                      [&](HWND s) {
                          EXPECT_EQ(automation::windowText(s), text(IDS_CREATE_TITLE));
                          type(s, IDC_GROUP_NAME_EDIT, std::string(32, 'x'));
                          typed31 = editText(s, IDC_GROUP_NAME_EDIT);
                          nameAndDriver(s, "", "ZOK Quillmark 450");
                          press(s, PSBTN_NEXT);
                      },
                      [&](HWND s) { nameAndDriver(s, "a!b", "ZOK Quillmark 450"), press(s, PSBTN_NEXT); },
                      [&](HWND s) { nameAndDriver(s, "Alpha", "ZOK Quillmark 450"), press(s, PSBTN_NEXT); },
                      [&](HWND s) {
                          EXPECT_EQ(page(s), context->pages[0]) << "refused names keep the first page";
                          nameAndDriver(s, "alpha;=" + std::string(kSo), "ZOK Quillmark 450");
                          press(s, PSBTN_NEXT);
                      },
                      [&](HWND s) { pageAfter = page(s) == context->pages[1] ? page(s) : nullptr; },
                  });
    EXPECT_EQ(typed31, std::string(31, 'x')) << "31 characters can be typed, a 32nd cannot";
    EXPECT_EQ(messages_,
              (std::vector<std::string>{text(IDS_NO_NAME), text(IDS_BAD_CHARS_NT), text(IDS_NAME_IN_USE)}));
    for (const std::string& caption : captions_) EXPECT_EQ(caption, text(IDS_CREATE_TITLE));
    EXPECT_NE(pageAfter, nullptr) << "a case-only clash, ';', '=' and a 0x5C trail byte pass on NT";
    EXPECT_EQ(context->groupName, "alpha;=" + std::string(kSo));
    EXPECT_EQ(context->category, 3);
}

TEST_F(Wizard, CreatingOnWindows95WithTheMemberLimitAndRefilledLists) {
    useSystem(WindowsVersion::Windows95);
    addPrinter("Alpha", "ZOK Quillmark 450", "LPT1:");
    addPrinter("Beta", "ZOK Quillmark 300", "LPT2:");
    addPrinter("Gamma", "ZOK Quillmark 200", "LPT3:");
    addPrinter("Delta", "ZOK Quillmark 300", "LPTUSB1");
    auto context = makeWizardContext(WIZ_CREATE, nullptr, "", self());
    ASSERT_NE(context, nullptr);
    using Names = std::vector<std::string>;
    run(*context,
        {
            [&](HWND s) { nameAndDriver(s, "a=b", "ZOK Quillmark 300"), press(s, PSBTN_NEXT); },
            [&](HWND s) {
                nameAndDriver(s, "Auto!" + std::string(kSo), "ZOK Quillmark 300"), press(s, PSBTN_NEXT);
            },
            [&](HWND s) {
                EXPECT_EQ(page(s), context->pages[1]);
                EXPECT_EQ(names(s, IDC_MEMBER_LIST), Names{});
                EXPECT_EQ(names(s, IDC_AVAILABLE_LIST), (Names{"Beta", "Delta", "Gamma"}))
                    << "in survey order";
                select(s, IDC_AVAILABLE_LIST, {0, 1, 2});
                clickButton(s, IDC_ADD);
            },
            [&](HWND s) {
                EXPECT_EQ(names(s, IDC_MEMBER_LIST), Names{}) << "over the limit nothing moves";
                select(s, IDC_AVAILABLE_LIST, {0, 1});
                clickButton(s, IDC_ADD);
            },
            [&](HWND s) {
                EXPECT_EQ(names(s, IDC_MEMBER_LIST), (Names{"Beta", "Delta"}));
                press(s, PSBTN_BACK);
            },
            [&](HWND s) {
                nameAndDriver(s, "Auto!" + std::string(kSo), "ZOK Quillmark 200"), press(s, PSBTN_NEXT);
            },
            [&](HWND s) {
                EXPECT_EQ(names(s, IDC_MEMBER_LIST), (Names{"Beta", "Delta"}))
                    << "same category: the lists stay";
                press(s, PSBTN_BACK);
            },
            [&](HWND s) {
                nameAndDriver(s, "Auto!" + std::string(kSo), "ZOK Quillmark 450"), press(s, PSBTN_NEXT);
            },
            [&](HWND s) {
                EXPECT_EQ(names(s, IDC_MEMBER_LIST), Names{}) << "another category: both lists are refilled";
                EXPECT_EQ(names(s, IDC_AVAILABLE_LIST), Names{"Alpha"});
                press(s, PSBTN_NEXT);
            },
            [&](HWND s) {
                EXPECT_EQ(page(s), context->pages[1]) << "no member: the page stays";
                select(s, IDC_AVAILABLE_LIST, {0});
                clickButton(s, IDC_ADD);
            },
            [&](HWND s) { press(s, PSBTN_NEXT); },
            [&](HWND s) {
                EXPECT_EQ(page(s), context->pages[2]);
                EXPECT_EQ(names(s, IDC_PRIORITY_LIST, 1), Names{"1"});
                EXPECT_EQ(editText(s, IDC_LOG_MAX_EDIT), "50");
                type(s, IDC_LOG_MAX_EDIT, "0");
                EXPECT_EQ(editText(s, IDC_LOG_MAX_EDIT), "1");
                SetDlgItemTextA(page(s), IDC_LOG_MAX_EDIT, "250");
                EXPECT_EQ(editText(s, IDC_LOG_MAX_EDIT), "100");
                SetDlgItemTextA(page(s), IDC_LOG_MAX_EDIT, "075");
                EXPECT_EQ(editText(s, IDC_LOG_MAX_EDIT), "75");
                press(s, PSBTN_FINISH);
            },
        });
    std::string limit = text(IDS_MEMBER_LIMIT);
    limit.replace(limit.find("%d"), 2, "2");
    EXPECT_EQ(messages_, (std::vector<std::string>{text(IDS_BAD_CHARS_9X), limit, text(IDS_NO_MEMBER)}));
    GroupConfiguration stored;
    ASSERT_TRUE(readGroupConfiguration("Auto!" + std::string(kSo), stored)) << "created and written";
    EXPECT_EQ(stored.members, std::vector<std::string>{"Alpha"});
    EXPECT_EQ(stored.spoolerLogMax, 75u);
}

TEST_F(Wizard, EditingRenumbersAndLeavesOutAMemberDeletedMeanwhile) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Beta", "ZOK Quillmark 300", "LPT1:");
    addPrinter("Gamma", "ZOK Quillmark 200", "LPT2:");
    addPrinter("Delta", "ZOK Quillmark 300", "LPT3:");
    {
        HANDLE h = nullptr;
        char delta[] = "Delta";
        PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
        ASSERT_TRUE(OpenPrinterA(delta, &h, &all));
        DWORD size = 0;
        GetPrinterA(h, 2, nullptr, 0, &size);
        std::vector<BYTE> buffer(size);
        ASSERT_TRUE(GetPrinterA(h, 2, buffer.data(), size, &size));
        char room[] = "Room 3";
        reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->pLocation = room;
        ASSERT_TRUE(SetPrinterA(h, 2, buffer.data(), 0));
        ClosePrinter(h);
    }
    addPrinter("Group", "ZOK Quillmark 300", "LPT1:", "ZOKPDD");
    ASSERT_TRUE(writeGroupConfiguration("Group", {"Gamma", "Gone", "Beta"}, 70));
    auto context = makeWizardContext(WIZ_EDIT, nullptr, "Group", self());
    ASSERT_NE(context, nullptr);
    using Names = std::vector<std::string>;
    std::string title = text(IDS_EDIT_TITLE) + " - Group";
    run(*context, {
                      [&](HWND s) {
                          EXPECT_EQ(automation::windowText(s), title);
                          EXPECT_EQ(page(s), context->pages[1]);
                          EXPECT_EQ(names(s, IDC_MEMBER_LIST), (Names{"Gamma", "Beta"}))
                              << "stored order, the missing one left out";
                          EXPECT_EQ(names(s, IDC_AVAILABLE_LIST), Names{"Delta"});
                          EXPECT_EQ(names(s, IDC_AVAILABLE_LIST, 1), Names{"Room 3"})
                              << "the location column";
                          select(s, IDC_AVAILABLE_LIST, {0});
                          clickButton(s, IDC_ADD);
                      },
                      [&](HWND s) { press(s, PSBTN_NEXT); },
                      [&](HWND s) { press(s, PSBTN_BACK); },
                      [&](HWND s) {
                          EXPECT_EQ(names(s, IDC_MEMBER_LIST), (Names{"Gamma", "Beta", "Delta"}))
                              << "edit mode keeps the lists";
                          EXPECT_EQ(names(s, IDC_AVAILABLE_LIST), Names{});
                          press(s, PSBTN_NEXT);
                      },
                      [&](HWND s) {
                          EXPECT_EQ(names(s, IDC_PRIORITY_LIST), (Names{"Gamma", "Beta", "Delta"}));
                          EXPECT_EQ(editText(s, IDC_PRIORITY_EDIT), "1");
                          EXPECT_EQ(editText(s, IDC_LOG_MAX_EDIT), "70");
                          type(s, IDC_PRIORITY_EDIT, "0");
                          EXPECT_EQ(editText(s, IDC_PRIORITY_EDIT), "1");
                          type(s, IDC_PRIORITY_EDIT, "3");
                          EXPECT_EQ(names(s, IDC_PRIORITY_LIST), (Names{"Beta", "Delta", "Gamma"}));
                          EXPECT_EQ(names(s, IDC_PRIORITY_LIST, 1), (Names{"1", "2", "3"}));
                          type(s, IDC_PRIORITY_EDIT, "9");
                          EXPECT_EQ(editText(s, IDC_PRIORITY_EDIT), "3") << "above the member count";
                          HANDLE h = nullptr;
                          char beta[] = "Beta";
                          PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
                          ASSERT_TRUE(OpenPrinterA(beta, &h, &all));
                          ASSERT_TRUE(DeletePrinter(h));
                          ClosePrinter(h);
                          press(s, PSBTN_FINISH);
                      },
                  });
    std::string deleted = text(IDS_MEMBER_DELETED);
    deleted.replace(deleted.find("%s"), 2, "Beta");
    EXPECT_EQ(messages_, std::vector<std::string>{deleted});
    ASSERT_EQ(captions_.size(), 1u);
    EXPECT_EQ(captions_[0], title);
    GroupConfiguration stored;
    ASSERT_TRUE(readGroupConfiguration("Group", stored));
    EXPECT_EQ(stored.members, (Names{"Delta", "Gamma"}));
    EXPECT_EQ(stored.priorities, (std::vector<DWORD>{1, 2}));
    EXPECT_EQ(stored.defaultMember, "Delta");
}

TEST_F(Wizard, APastedPriorityLosesItsZerosAndAMemberThatStoppedSwitchingIsLeftOut) {
    useSystem(WindowsVersion::WindowsNT40);
    using Names = std::vector<std::string>;
    Names printers;
    for (char c = 'A'; c <= 'H'; ++c) {
        printers.push_back(std::string("Member ") + c);
        addPrinter(printers.back().c_str(), "ZOK Quillmark 300", "LPT1:");
    }
    addPrinter("Odd", "ZOK Quillmark 200", "LPT2:");  // same category 0
    auto context = makeWizardContext(WIZ_CREATE, nullptr, "", self());
    ASSERT_NE(context, nullptr);
    run(*context, {
                      [&](HWND s) { nameAndDriver(s, "Nine", "ZOK Quillmark 300"), press(s, PSBTN_NEXT); },
                      [&](HWND s) {
                          select(s, IDC_AVAILABLE_LIST, {0, 1, 2, 3, 4, 5, 6, 7, 8});
                          clickButton(s, IDC_ADD);
                      },
                      [&](HWND s) { press(s, PSBTN_NEXT); },
                      [&](HWND s) {
                          EXPECT_EQ(names(s, IDC_PRIORITY_LIST).front(), "Member A");
                          // Pasted whole, as a user pastes it: the first member moves to priority 7.
                          HWND edit = GetDlgItem(page(s), IDC_PRIORITY_EDIT);
                          SendMessageA(edit, EM_SETSEL, 0, -1);
                          SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("007"));
                          EXPECT_EQ(editText(s, IDC_PRIORITY_EDIT), "7");
                          Names order = names(s, IDC_PRIORITY_LIST);
                          ASSERT_EQ(order.size(), 9u);
                          EXPECT_EQ(order[6], "Member A");
                          EXPECT_EQ(order[0], "Member B");
                          EXPECT_EQ(names(s, IDC_PRIORITY_LIST, 1),
                                    (Names{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
                          // The model of one member no longer switches automatically.
                          HKEY model = nullptr;
                          ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                                                  "SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 200", 0,
                                                  KEY_ALL_ACCESS, &model),
                                    ERROR_SUCCESS);
                          RegDeleteValueA(model, "PDDLevel");
                          RegCloseKey(model);
                          press(s, PSBTN_FINISH);
                      },
                  });
    std::string unswitchable = text(IDS_MEMBER_UNSWITCHABLE);
    unswitchable.replace(unswitchable.find("%s"), 2, "Odd");
    EXPECT_EQ(messages_, Names{unswitchable});
    GroupConfiguration stored;
    ASSERT_TRUE(readGroupConfiguration("Nine", stored));
    Names expected = {"Member B", "Member C", "Member D", "Member E",
                      "Member F", "Member G", "Member A", "Member H"};
    EXPECT_EQ(stored.members, expected) << "Odd, at priority 9, is left out";
    EXPECT_EQ(stored.priorities, (std::vector<DWORD>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Changes a printer's port as the user might while the wizard is open.
void movePrinterTo(const char* name, const char* port) {
    HANDLE h = nullptr;
    std::string printer = name;
    PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterA(printer.data(), &h, &all));
    DWORD size = 0;
    GetPrinterA(h, 2, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    ASSERT_TRUE(GetPrinterA(h, 2, buffer.data(), size, &size));
    std::string portName = port;
    reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())->pPortName = portName.data();
    ASSERT_TRUE(SetPrinterA(h, 2, buffer.data(), 0));
    ClosePrinter(h);
}

TEST_F(Wizard, HelpAndAFinishWithNoMemberLeftCreateNothing) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Beta", "ZOK Quillmark 300", "LPT1:");
    addPrinter("Delta", "ZOK Quillmark 300", "LPT3:");
    auto context = makeWizardContext(WIZ_CREATE, nullptr, "", self());
    ASSERT_NE(context, nullptr);
    using Names = std::vector<std::string>;
    run(*context,
        {
            [&](HWND s) { press(s, PSBTN_HELP); },
            [&](HWND s) {
                HKEY key = nullptr;
                ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden\\FOLDVIEW\\HELP\\GRP",
                                          0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                          ERROR_SUCCESS);
                RegSetValueExA(key, "path", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\HELP\\GRP.HLP"),
                               16);
                RegCloseKey(key);
                inkw::effects::clear();
                press(s, PSBTN_HELP);
            },
            [&](HWND s) {
                EXPECT_TRUE(inkw::effects::read("WinHelpA").empty()) << "the path is read once per wizard";
                nameAndDriver(s, "New", "ZOK Quillmark 300");
                press(s, PSBTN_NEXT);
            },
            [&](HWND s) {
                EXPECT_EQ(names(s, IDC_AVAILABLE_LIST), (Names{"Beta", "Delta"}));
                // A header click sorts descending first, then ascending.
                NMLISTVIEW click{};
                click.hdr.hwndFrom = GetDlgItem(page(s), IDC_AVAILABLE_LIST);
                click.hdr.idFrom = IDC_AVAILABLE_LIST;
                click.hdr.code = LVN_COLUMNCLICK;
                click.iItem = -1;
                SendMessageA(page(s), WM_NOTIFY, IDC_AVAILABLE_LIST, reinterpret_cast<LPARAM>(&click));
                EXPECT_EQ(names(s, IDC_AVAILABLE_LIST), (Names{"Delta", "Beta"}));
                SendMessageA(page(s), WM_NOTIFY, IDC_AVAILABLE_LIST, reinterpret_cast<LPARAM>(&click));
                EXPECT_EQ(names(s, IDC_AVAILABLE_LIST), (Names{"Beta", "Delta"}));
                select(s, IDC_AVAILABLE_LIST, {0, 1});
                clickButton(s, IDC_ADD);
            },
            [&](HWND s) { press(s, PSBTN_NEXT); },
            [&](HWND s) {
                movePrinterTo("Beta", "COM1:");
                HANDLE h = nullptr;
                char delta[] = "Delta";
                PRINTER_DEFAULTSA all{nullptr, nullptr, PRINTER_ALL_ACCESS};
                ASSERT_TRUE(OpenPrinterA(delta, &h, &all));
                ASSERT_TRUE(DeletePrinter(h));
                ClosePrinter(h);
                press(s, PSBTN_FINISH);
            },
        });
    auto with = [](UINT id, const char* name) {
        std::string t = text(id);
        t.replace(t.find("%s"), 2, name);
        return t;
    };
    EXPECT_EQ(messages_, (Names{text(IDS_NO_HELP), text(IDS_NO_HELP), with(IDS_MEMBER_BAD_PORT, "Beta"),
                                with(IDS_MEMBER_DELETED, "Delta"), text(IDS_ALL_MEMBERS_GONE)}))
        << "the path read before it was set stays unknown for this wizard";
    HANDLE h = nullptr;
    char created[] = "New";
    EXPECT_FALSE(OpenPrinterA(created, &h, nullptr)) << "nothing is created when no member remains";
}

// Waits, in real time, until the number of dialogs with the title is as asked.
bool waitForSheets(const std::string& title, int wanted) {
    for (int i = 0; i < 1000; ++i) {
        struct Count {
            const std::string* title;
            int n;
        } count{&title, 0};
        EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                auto* c = reinterpret_cast<Count*>(p);
                char buffer[128] = {}, cls[32] = {};
                GetWindowTextA(w, buffer, sizeof buffer);
                GetClassNameA(w, cls, sizeof cls);
                if (*c->title == buffer && std::string(cls) == "#32770") ++c->n;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        if (count.n == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // real time: the clock here is manual
    }
    return false;
}

TEST_F(Wizard, EachStartRunsOnAThreadOfItsOwnAndOneSheetPerTitle) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Beta", "ZOK Quillmark 300", "LPT1:");
    std::string title = text(IDS_EDIT_TITLE) + " - Group";
    ASSERT_EQ(startGroupWizard(WIZ_EDIT, nullptr, "Group", self()), S_OK)
        << "returns while the sheet is open";
    ASSERT_TRUE(waitForSheets(title, 1));
    ASSERT_EQ(startGroupWizard(WIZ_EDIT, nullptr, "Group", self()), S_OK);
    ASSERT_EQ(startGroupWizard(WIZ_CREATE, nullptr, "", self()), S_OK) << "another title opens beside it";
    ASSERT_TRUE(waitForSheets(text(IDS_CREATE_TITLE), 1));
    // The second start for the same group ends without a sheet (shown deterministically above); a
    // late second sheet would keep the count from reaching 0 below.
    EXPECT_TRUE(waitForSheets(title, 1));
    for (const std::string& t : {title, text(IDS_CREATE_TITLE)})
        PostMessageA(FindWindowA("#32770", t.c_str()), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_TRUE(waitForSheets(title, 0));
    EXPECT_TRUE(waitForSheets(text(IDS_CREATE_TITLE), 0));
}

TEST_F(Wizard, AFailedCreationWritesNothing) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Beta", "ZOK Quillmark 300", "LPT1:");
    auto context = makeWizardContext(WIZ_CREATE, nullptr, "", self());
    ASSERT_NE(context, nullptr);
    run(*context, {
                      [&](HWND s) { nameAndDriver(s, "New", "ZOK Quillmark 300"), press(s, PSBTN_NEXT); },
                      [&](HWND s) { clickButton(s, IDC_ADD); },
                      [&](HWND s) { press(s, PSBTN_NEXT); },
                      [&](HWND s) {
                          addPrinter("New", "ZOK Quillmark 300", "LPT2:");  // the name is taken meanwhile
                          press(s, PSBTN_FINISH);
                      },
                  });
    EXPECT_EQ(messages_, std::vector<std::string>{text(IDS_CREATE_FAILED)});
    GroupConfiguration stored;
    EXPECT_FALSE(readGroupConfiguration("New", stored))
        << "no configuration on the printer that took the name";
}

TEST_F(Wizard, WithoutCandidatesTheStartFailsWithItsMessage) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Group", "ZOK Quillmark 300", "LPT1:", "ZOKPDD");
    int shown = 0;
    std::string caption;
    handler_ = automation::onModal([&](automation::ModalKind kind, HWND box) {
        if (kind != automation::ModalKind::MessageBox) return false;
        ++shown;
        caption = automation::windowText(box);
        automation::Query button;
        button.cls = "Button";
        return automation::click(automation::findDescendant(box, button));
    });
    EXPECT_EQ(startGroupWizard(WIZ_EDIT, nullptr, "Group", self()), E_FAIL);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, text(IDS_EDIT_TITLE));
}

TEST_F(Wizard, ASecondWizardForTheSameGroupBringsTheFirstForward) {
    useSystem(WindowsVersion::WindowsNT40);
    addPrinter("Beta", "ZOK Quillmark 300", "LPT1:");
    auto context = makeWizardContext(WIZ_EDIT, nullptr, "Group", self());
    ASSERT_NE(context, nullptr);
    alignas(4) WORD tmpl[16] = {};
    DLGTEMPLATE t{};
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.cx = 100;
    t.cy = 50;
    std::memcpy(tmpl, &t, sizeof t);
    HWND first = CreateDialogIndirectParamA(
        nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(first, nullptr);
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    SetWindowTextA(first, wizardTitle(*context).c_str());
    SetForegroundWindow(other);
    int sheets = 0;
    handler_ = automation::onModal([&](automation::ModalKind kind, HWND window) {
        if (kind != automation::ModalKind::Dialog) return false;
        ++sheets;
        PostMessageA(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return true;
    });
    runWizard(*context);
    EXPECT_EQ(sheets, 0) << "no second sheet";
    EXPECT_EQ(GetActiveWindow(), first) << "the open wizard is brought forward";
    DestroyWindow(other);
    DestroyWindow(first);
}

}  // namespace
}  // namespace grouper
