// The detail setting dialogs over a working record: what each shows when it opens, what its
// controls do to each other, what OK stores with its change marks, what Cancel leaves, the range
// messages, the digit-only edits, and help. The dialogs are run the way a group setting runs them;
// the user's actions are taken one at a time while the dialog waits.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/text.h>

#include <inkw/automation.h>
#include <inkw/effects.h>

#include <afxwin.h>
#include <commctrl.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "rpdetail_resource.h"
#include "rpdetaildlg.h"
#include "rpitem.h"

namespace {

namespace automation = inkw::automation;
using inkw_test::cp932;

// One message box met while a dialog ran. The icon isn't read from the box itself: it is the flags
// of the latest recorded MessageBeep, so MB_ICONQUESTION here means the box sounded with that
// flag.
struct Box {
    std::string text;
    UINT icon = 0;
};

using Step = std::function<void(HWND dialog)>;

// Fixture for all the tests here. run() blocks until the dialog ends, so a test hands it steps
// that act and check from inside the dialog's modal loop, then checks the record once it returns.
class DetailDialog : public inkw_test::FreshMachine {
protected:
    // The order matters. CreateRecords has to come before record(), which dereferences the working
    // record, and the effects are cleared so that a count of MessageBeep or WinHelpA starts from
    // zero in each test.
    void SetUp() override {
        FreshMachine::SetUp();
        // As the program does at its start: the up-downs and the track bar are common controls.
        InitCommonControls();
        inkw::effects::clear();
        model.Settings().CreateRecords();
        RPLoadDefaults(record(), std::vector<LONG>{0, 1, 2}, std::vector<RPOptionEntry>{{1, 1}});
        model.Settings().CopyWorkingToSnapshot();
        // As after a read: nothing is marked until it is edited.
        record().SetAllMarks(0);
    }

    // The same object the dialogs edit, so a test can prepare it before run() and read what OK
    // stored afterwards. It needs the records made in SetUp.
    CRPVariables& record() { return *model.Working(); }

    // Runs dialog id; each step runs once the dialog waits for the user again, and the last one
    // is expected to end it. A dialog still open after the last step is cancelled.
    INT_PTR run(UINT id, std::vector<Step> steps) {
        // Index of the step to run next. It and steps are captured by reference in the handler
        // below, which therefore has to be removed before run() returns.
        size_t next = 0;
        size_t beepsBefore = inkw::effects::read("MessageBeep").size();
        stillOpen = false;
        int handler = automation::onModal([&](automation::ModalKind kind, HWND window) {
            // A box is answered without using up a step, so the step after a refused value already
            // sees the box in boxes and the dialog back in control.
            if (kind == automation::ModalKind::MessageBox) {
                auto beeps = inkw::effects::read("MessageBeep");
                std::string text;
                // A message box can hold an empty static for its icon besides the one with the
                // message, so empty ones are skipped and the last static with text wins.
                for (HWND child : automation::children(window))
                    if (automation::className(child) == "Static" && !automation::windowText(child).empty())
                        text = automation::windowText(child);
                boxes.push_back({text, beeps.empty() ? 0u : beeps.back().flags});
                automation::Query ok;
                ok.id = IDOK;
                automation::click(automation::findDescendant(window, ok));
                return true;
            }
            // Kinds other than a message box or a dialog are reported as not handled.
            if (kind != automation::ModalKind::Dialog) return false;
            if (next < steps.size()) {
                // next is advanced before the step is called, so if the step itself opens a box or
                // lets the loop run again, the handler goes on with the following step and doesn't
                // repeat this one.
                steps[next++](window);
                return true;
            }
            // Reached when the steps ran out and the dialog still waits. Without the cancel the
            // modal loop would wait for ever and hang the test; the flag lets a test tell this
            // from a dialog its own steps closed.
            stillOpen = true;
            press(window, IDCANCEL);
            return true;
        });
        INT_PTR result = RPShowDetailDialog(id, model, nullptr);
        automation::removeModalHandler(handler);
        // Each answered box accounts for one recorded beep, so taking boxes away leaves the beeps
        // the dialog gave by itself, such as for a refused letter.
        beeps = inkw::effects::read("MessageBeep").size() - beepsBefore - boxes.size();
        return result;
    }

    // A button press that takes its effect in the dialog's own loop, where a box it opens is
    // answered.
    static void press(HWND dialog, int id) {
        // Posted, not sent: the step returns first and the command is handled afterwards. Sent
        // from within a step, a command that opens a box would hold the step up until that box was
        // answered.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    // Takes effect before it returns, so a step can check the outcome on its next line. Use it for
    // radios and check boxes, and press() for buttons that end the dialog or may open a box.
    static void click(HWND dialog, int id) { automation::click(GetDlgItem(dialog, id)); }
    static bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    static bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
    static std::string text(HWND dialog, int id) { return automation::windowText(GetDlgItem(dialog, id)); }
    // Replaces an edit's text by typing, as a user who selected it all.
    static void typeInto(HWND dialog, int id, const std::string& typed) {
        // The characters are posted, so the new text is there only after the step has returned;
        // check it in the next step. The first character replaces the selection and the edit
        // changes once per character: "16" passes through "1".
        HWND edit = GetDlgItem(dialog, id);
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        for (char c : typed)
            PostMessageA(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
    }
    static HICON iconOf(HWND dialog, int id) {
        // Gives the handle the static holds now, for comparison with icon().
        return reinterpret_cast<HICON>(SendMessageA(GetDlgItem(dialog, id), STM_GETICON, 0, 0));
    }
    // LoadIcon returns the same shared handle each time for one resource, which is why two handles
    // can be compared to tell whether a picture is the expected one.
    static HICON icon(UINT id) { return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)); }
    // The controls of the dialog that are enabled, by number.
    static std::set<int> enabledControls(HWND dialog) {
        // Group boxes, labels and pictures count as well as input controls. Controls that share a
        // number collapse into one entry.
        std::set<int> out;
        for (HWND child : automation::children(dialog))
            if (IsWindowEnabled(child)) out.insert(GetDlgCtrlID(child));
        return out;
    }

    CRPModel model;
    // Collected over the whole test in the order shown, and not emptied between steps, so the
    // expected sizes are running totals.
    std::vector<Box> boxes;
    // Written by run() after the dialog has ended.
    size_t beeps = 0;
    bool stillOpen = false;
};

// ---- 1100: advanced paper settings ----

TEST_F(DetailDialog, PagePrinterModeGreysOutExactlyWhatOnlyTheEmulationUses) {
    // Starting from 136 columns matters: page printer mode has to move the choice to the left
    // margin, which a record already in left margin mode couldn't show.
    record().EditFlag(RPFLAG_C, RPBit::Columns136, true);
    // Filled inside the step and compared after run(), since the controls are gone once the dialog
    // has ended.
    std::set<int> pagePrinter, emulation;
    bool leftMarginChosen = false;
    run(IDD_PAPER_DETAIL, {
                              [&](HWND d) {
                                  EXPECT_TRUE(checked(d, IDC_EMULATION_201PL));
                                  EXPECT_TRUE(checked(d, IDC_COLUMNS_136)) << "136 columns as stored";
                                  click(d, IDC_PAGE_PRINTER);
                                  pagePrinter = enabledControls(d);
                                  leftMarginChosen = checked(d, IDC_LEFT_MARGIN_MODE);
                                  click(d, IDC_EMULATION_201PL);
                                  emulation = enabledControls(d);
                                  press(d, IDCANCEL);
                              },
                          });
    // What page printer mode leaves enabled: the mode choice itself, the left margin with its
    // amount, the A4 columns, the paper size error and the two buttons.
    const std::set<int> stays = {IDC_EMULATION_GROUP,
                                 IDC_PAGE_PRINTER,
                                 IDC_EMULATION_201PL,
                                 IDC_POSITION_GROUP,
                                 IDC_LEFT_MARGIN_MODE,
                                 IDC_MARGIN_LABEL,
                                 IDC_MARGIN_EDIT,
                                 IDC_MARGIN_SPIN,
                                 IDC_MARGIN_UNIT,
                                 IDC_A4_COLUMNS_GROUP,
                                 IDC_A4_COLUMNS_78,
                                 IDC_A4_COLUMNS_80,
                                 IDC_PAPER_SIZE_ERROR,
                                 IDOK,
                                 IDCANCEL};
    EXPECT_EQ(pagePrinter, stays);
    EXPECT_TRUE(leftMarginChosen);
    // Back in the 201PL emulation every group is there again; the column mode the user had left
    // (the left margin) decides between the two amounts.
    std::set<int> expected = stays;
    // The print position adjustment controls, such as IDC_ADJUST_EDIT, are missing from this list
    // on purpose: the left margin is still chosen after switching back, so they stay grey although
    // the emulation is on again.
    for (int id :
         {IDC_COLUMNS_136, IDC_COLUMNS_136_FRAME, IDC_DC1DC3_GROUP, IDC_DC1DC3_ON, IDC_DC1DC3_OFF,
          IDC_GRAPHIC_GROUP, IDC_GRAPHIC_NATIVE, IDC_GRAPHIC_COPY, IDC_BITS_GROUP, IDC_BITS_8, IDC_BITS_7})
        expected.insert(id);
    EXPECT_EQ(emulation, expected);
}

TEST_F(DetailDialog, TheTwoAmountsMirrorEachOtherAndTakeDigitsOnly) {
    // Both edits show this one stored amount. The marks are cleared afterwards so that the zero
    // mark checked at the end speaks for the dialog and not for this preparation.
    record().EditFlags(RPFLAG_C, RPBit::MarginAmountMask, 3);
    record().SetAllMarks(0);
    run(IDD_PAPER_DETAIL,
        {
            [&](HWND d) {
                EXPECT_EQ(text(d, IDC_MARGIN_EDIT), "3");
                EXPECT_EQ(text(d, IDC_ADJUST_EDIT), "3");
                typeInto(d, IDC_MARGIN_EDIT, "9");
            },
            [&](HWND d) {
                EXPECT_EQ(text(d, IDC_ADJUST_EDIT), "9");
                // UDM_GETPOS returns the position in the low word and an error flag in the high
                // word, so only the low word is compared. The spin has to follow the mirrored
                // text, or its next arrow press would start from the old number.
                EXPECT_EQ(SendMessageA(GetDlgItem(d, IDC_ADJUST_SPIN), UDM_GETPOS, 0, 0) & 0xFFFF, 9);
                EXPECT_EQ(beeps, 0u);
                // A letter is taken out again with a beep; the number stays.
                HWND edit = GetDlgItem(d, IDC_MARGIN_EDIT);
                PostMessageA(edit, WM_CHAR, 'x', 1);
            },
            [&](HWND d) {
                EXPECT_EQ(text(d, IDC_MARGIN_EDIT), "9");
                // Counted from the effects directly, because beeps isn't written until the dialog
                // ends. No box has been shown yet, so the one beep belongs to the letter.
                EXPECT_EQ(inkw::effects::read("MessageBeep").size(), 1u);
                // Above 15: the range message, the text selected and focused, nothing mirrored.
                typeInto(d, IDC_MARGIN_EDIT, "16");
            },
            [&](HWND d) {
                // Two characters were typed but one box came: "1" is a valid amount on the way to
                // "16".
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text,
                          cp932("ﾚﾌﾄﾏｰｼﾞﾝ量または、印刷位置調整量は0～15/10ｲﾝﾁの間で設定してください。"));
                EXPECT_EQ(boxes[0].icon, UINT(MB_ICONQUESTION));
                EXPECT_EQ(text(d, IDC_ADJUST_EDIT), "1") << "1 was in range and mirrored, 16 is not";
                EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_MARGIN_EDIT));
                DWORD start = 0, end = 0;
                SendMessageA(GetDlgItem(d, IDC_MARGIN_EDIT), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                             reinterpret_cast<LPARAM>(&end));
                // Selection 0 to 2 is the whole of "16", so the next digit typed replaces the
                // refused number.
                EXPECT_EQ(start, 0u);
                EXPECT_EQ(end, 2u);
                // OK with the amount out of range keeps the dialog open with the same message.
                press(d, IDOK);
            },
            [&](HWND d) {
                // The second box comes from OK, which checks the range again and doesn't end the
                // dialog.
                EXPECT_EQ(boxes.size(), 2u);
                EXPECT_TRUE(IsWindow(d));
                // The arrows wrap: 15 up is 0.
                typeInto(d, IDC_MARGIN_EDIT, "15");
            },
            [&](HWND d) {
                // The arrow key goes to the window with the focus, and the edit passes it to its
                // up-down. The result also has to reach the other edit, as typed text does.
                SetFocus(GetDlgItem(d, IDC_MARGIN_EDIT));
                automation::pressKey(VK_UP);
                EXPECT_EQ(text(d, IDC_MARGIN_EDIT), "0");
                EXPECT_EQ(text(d, IDC_ADJUST_EDIT), "0");
                press(d, IDCANCEL);
            },
        });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(record().GetFlags(RPFLAG_C, RPBit::MarginAmountMask), 3) << "Cancel keeps the record";
    EXPECT_EQ(record().GetMark(RPFLAG_C), 0);
}

TEST_F(DetailDialog, OkInTheAdvancedPaperSettingsStoresEveryBitWithItsMark) {
    // Bits this dialog does not edit travel as they are, and stay unmarked.
    record().SetByte(RPFLAG_B, RPBit::B4A4TwoThirds);
    // The 4 is an old amount that must be replaced by 12 and not combined with it; BuzzerSilent
    // has to survive in the same byte.
    record().SetByte(RPFLAG_C, RPBit::BuzzerSilent | 4);
    record().SetByte(RPFLAG_A, 0x03);
    INT_PTR result = run(IDD_PAPER_DETAIL,
                         {
                             [&](HWND d) {
                                 click(d, IDC_DC1DC3_OFF);
                                 click(d, IDC_GRAPHIC_COPY);
                                 click(d, IDC_BITS_7);
                                 // Needed before the reference and direction clicks: the record
                                 // starts in left margin mode, where the adjustment controls are
                                 // grey.
                                 click(d, IDC_COLUMNS_136);
                                 click(d, IDC_REFERENCE_CENTRE);
                                 EXPECT_EQ(iconOf(d, IDC_DIRECTION_PICTURE), icon(IDI_ADJUST_CENTRE_LEFT));
                                 click(d, IDC_DIRECTION_RIGHT);
                                 EXPECT_EQ(iconOf(d, IDC_DIRECTION_PICTURE), icon(IDI_ADJUST_CENTRE_RIGHT));
                                 click(d, IDC_A4_COLUMNS_80);
                                 click(d, IDC_PAPER_SIZE_ERROR);
                                 // The digits arrive after this step returns, so OK is left to the
                                 // next step, when the edit holds 12.
                                 typeInto(d, IDC_ADJUST_EDIT, "12");
                             },
                             [&](HWND d) { press(d, IDOK); },
                         });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.empty());
    const CRPVariables& r = record();
    EXPECT_EQ(r.GetByte(RPFLAG_A), 0x03 | RPBit::Dc1Dc3Off);
    // The two bits of 0x03 are kept in the value but get no mark, which would claim they had been
    // edited here.
    EXPECT_EQ(r.GetMark(RPFLAG_A), RPBit::Dc1Dc3Off);
    EXPECT_EQ(r.GetByte(RPFLAG_B),
              RPBit::B4A4TwoThirds | RPBit::GraphicCopy | RPBit::SevenBit | RPBit::A4Columns80);
    // PagePrinterMode is marked though it stayed clear: OK marks the bits the dialog edits,
    // whether or not their value changed.
    EXPECT_EQ(r.GetMark(RPFLAG_B),
              RPBit::PagePrinterMode | RPBit::GraphicCopy | RPBit::SevenBit | RPBit::A4Columns80);
    EXPECT_EQ(r.GetByte(RPFLAG_C),
              RPBit::BuzzerSilent | RPBit::Columns136 | RPBit::AdjustFromCentre | RPBit::AdjustRight | 12);
    // 0x7F is the four amount bits plus the three position bits. The amount is marked as a whole:
    // 12 sets only two of its four bits, yet all four are marked.
    EXPECT_EQ(r.GetMark(RPFLAG_C), 0x7F);
    EXPECT_EQ(r.GetDword(RPField::PaperSizeErrorOff), 1u);
}

// ---- 1200: fonts ----

TEST_F(DetailDialog, FontsOutsideTheListsAreTakenBackToTheFirstAsTheDialogOpens) {
    // Both fonts lie outside their lists, the full width one by just one: its list has two
    // entries, so 1 is the last valid index.
    record().SetDword(RPField::HalfWidthFont, 5);
    record().SetDword(RPField::FullWidthFont, 2);
    record().SetDword(RPField::KanjiCharacterSet, 1983);
    run(IDD_FONT_DETAIL, {[&](HWND d) {
            EXPECT_EQ(SendMessageA(GetDlgItem(d, IDC_HALF_WIDTH_FONT), CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(SendMessageA(GetDlgItem(d, IDC_FULL_WIDTH_FONT), CB_GETCOUNT, 0, 0), 2);
            // The character set is stored as a year and not as a list index: 1983 shows as entry
            // 1, and further down 2001 shows as entry 2 and entry 0 is stored as 1978.
            EXPECT_EQ(SendMessageA(GetDlgItem(d, IDC_CHARACTER_SET), CB_GETCURSEL, 0, 0), 1);
            press(d, IDCANCEL);
        }});
    // Cancel keeps the correction made as the dialog opened, and nothing else.
    EXPECT_EQ(record().GetDword(RPField::HalfWidthFont), 0u);
    EXPECT_EQ(record().GetDword(RPField::FullWidthFont), 0u);
    EXPECT_EQ(record().GetDword(RPField::KanjiCharacterSet), 1983u);

    record().SetDword(RPField::KanjiCharacterSet, 2001);
    EXPECT_EQ(run(IDD_FONT_DETAIL, {[&](HWND d) {
                      EXPECT_EQ(SendMessageA(GetDlgItem(d, IDC_CHARACTER_SET), CB_GETCURSEL, 0, 0), 2);
                      // CB_SETCURSEL sends the dialog no selection notice, so the stored values
                      // show that OK reads the lists themselves.
                      SendMessageA(GetDlgItem(d, IDC_HALF_WIDTH_FONT), CB_SETCURSEL, 2, 0);
                      SendMessageA(GetDlgItem(d, IDC_FULL_WIDTH_FONT), CB_SETCURSEL, 1, 0);
                      SendMessageA(GetDlgItem(d, IDC_CHARACTER_SET), CB_SETCURSEL, 0, 0);
                      press(d, IDOK);
                  }}),
              IDOK);
    EXPECT_EQ(record().GetDword(RPField::HalfWidthFont), 2u);
    EXPECT_EQ(record().GetDword(RPField::FullWidthFont), 1u);
    EXPECT_EQ(record().GetDword(RPField::KanjiCharacterSet), 1978u);
}

// ---- 1300: print quality ----

TEST_F(DetailDialog, PrintQualityPicturesFollowTheControlsAndOkStoresTheFiveValues) {
    record().SetDword(RPField::PrintDensity, 2);
    run(IDD_QUALITY_DETAIL, {[&](HWND d) {
            // The density picture's number is 10024 plus the density: 2 gives 10026, and two steps
            // to the right give 4 and 10028.
            EXPECT_EQ(iconOf(d, IDC_DENSITY_PICTURE), icon(10026));
            EXPECT_EQ(iconOf(d, IDC_SET_PICTURE), icon(IDI_SET_ON));
            EXPECT_EQ(iconOf(d, IDC_TONER_PICTURE), icon(IDI_TONER_NORMAL));
            EXPECT_EQ(iconOf(d, IDC_GRAYSCALE_PICTURE), icon(IDI_GRAYSCALE_FINE));
            HWND bar = GetDlgItem(d, IDC_DENSITY);
            // The track bar takes the arrow keys only with the focus. The picture has to change at
            // each key, before OK.
            SetFocus(bar);
            automation::pressKey(VK_RIGHT);
            automation::pressKey(VK_RIGHT);
            EXPECT_EQ(iconOf(d, IDC_DENSITY_PICTURE), icon(10028));
            click(d, IDC_SET_FUNCTION);
            click(d, IDC_TONER_SAVING);
            click(d, IDC_GRAYSCALE_FINE);
            click(d, IDC_RESOLUTION_400);
            EXPECT_EQ(iconOf(d, IDC_SET_PICTURE), icon(IDI_SET_OFF));
            EXPECT_EQ(iconOf(d, IDC_TONER_PICTURE), icon(IDI_TONER_SAVING));
            EXPECT_EQ(iconOf(d, IDC_GRAYSCALE_PICTURE), icon(IDI_GRAYSCALE_NORMAL));
            press(d, IDOK);
        }});
    const CRPVariables& r = record();
    EXPECT_EQ(r.GetDword(RPField::PrintDensity), 4u);
    // The set function is stored twice with opposite sense: off is 0 in this value and a set
    // SetFunctionOff bit in flag byte F. Both have to agree after OK.
    EXPECT_EQ(r.GetDword(RPField::SetFunction), 0u);
    EXPECT_EQ(r.GetDword(RPField::TonerSaving), 1u);
    EXPECT_EQ(r.GetByte(RPFLAG_F) & RPBit::SetFunctionOff, RPBit::SetFunctionOff);
    EXPECT_EQ(r.GetMark(RPFLAG_F), RPBit::SetFunctionOff);
    EXPECT_EQ(r.GetByte(RPFLAG_D), RPBit::Resolution400Fixed);
    EXPECT_EQ(r.GetMark(RPFLAG_D), RPBit::Resolution400Fixed);
    // Unchecking the fine grayscale sets HalftoneNormal, so this bit too has the opposite sense to
    // its check box.
    EXPECT_EQ(r.GetByte(RPFLAG_A), RPBit::HalftoneNormal);
    EXPECT_EQ(r.GetMark(RPFLAG_A), RPBit::HalftoneNormal);
}

// ---- 1400: port emulation ----

TEST_F(DetailDialog, WithoutHpglTheSerialPortIsGreyedAndItsFieldsAreNeverChanged) {
    // No HPGL among these, which is what greys the serial port. The -1 is an empty place and must
    // not become a list entry.
    model.Printer().emulations = {0, -1, 1};
    model.Printer().receivePort = 2;
    // 7 and 5 are values the greyed controls couldn't produce: an empty list gives -1 and a check
    // box 0 or 1. If OK wrote the serial fields at all, the checks at the end would show it.
    record().SetLong(RPField::SerialEmulation, 7);
    record().SetLong(RPField::SerialAutoSwitch, 5);
    record().SetLong(RPField::RearEmulation, 1);
    record().SetLong(RPField::FrontEmulation, 0);
    record().SetDword(RPField::JobTimeout, 15);
    run(IDD_EMULATION_DETAIL, {[&](HWND d) {
            for (int id : {IDC_SERIAL_GROUP, IDC_SERIAL_LABEL, IDC_SERIAL_EMULATION, IDC_SERIAL_PICTURE,
                           IDC_SERIAL_AUTO, IDC_SERIAL_CONNECTED})
                EXPECT_FALSE(enabled(d, id)) << id;
            EXPECT_EQ(SendMessageA(GetDlgItem(d, IDC_SERIAL_EMULATION), CB_GETCOUNT, 0, 0), 0);
            HWND rear = GetDlgItem(d, IDC_REAR_EMULATION);
            EXPECT_EQ(SendMessageA(rear, CB_GETCOUNT, 0, 0), 2) << "-1 is skipped";
            EXPECT_EQ(SendMessageA(rear, CB_GETCURSEL, 0, 0), 1);
            // CB_GETLBTEXT takes no buffer size, so the buffer has to be larger than any name in
            // the list.
            char name[32] = {};
            SendMessageA(rear, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(name));
            EXPECT_STREQ(name, "ESC/P");
            // Received on the front port: only there "接続中" and its picture show.
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_FRONT_CONNECTED)));
            EXPECT_EQ(text(d, IDC_FRONT_CONNECTED), cp932("接続中"));
            EXPECT_EQ(iconOf(d, IDC_FRONT_PICTURE), icon(IDI_CONNECTED));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_REAR_CONNECTED)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_SERIAL_PICTURE)));
            EXPECT_TRUE(checked(d, IDC_TIMEOUT_15));
            click(d, IDC_TIMEOUT_5);
            click(d, IDC_REAR_AUTO);
            press(d, IDOK);
        }});
    EXPECT_EQ(record().GetLong(RPField::SerialEmulation), 7);
    EXPECT_EQ(record().GetLong(RPField::SerialAutoSwitch), 5);
    EXPECT_EQ(record().GetLong(RPField::RearEmulation), 1);
    EXPECT_EQ(record().GetLong(RPField::RearAutoSwitch), 1);
    EXPECT_EQ(record().GetDword(RPField::JobTimeout), 5u);
}

TEST_F(DetailDialog, WithHpglEveryPortIsOfferedAndPortsWithoutAnEmulationStayWithout) {
    model.Printer().emulations = {0, 1, 4};
    model.Printer().receivePort = 9;
    // -1 stands for a port without an emulation. It selects nothing in the list and has to stay
    // -1, unlike the 6 on the next line, which is changed.
    record().SetLong(RPField::RearEmulation, -1);
    record().SetLong(RPField::FrontEmulation, 6);
    record().SetLong(RPField::SerialEmulation, 2);
    record().SetDword(RPField::JobTimeout, 20);
    run(IDD_EMULATION_DETAIL, {[&](HWND d) {
            EXPECT_TRUE(enabled(d, IDC_SERIAL_EMULATION));
            HWND serial = GetDlgItem(d, IDC_SERIAL_EMULATION);
            // The stored value is a position in the list and not the printer's emulation number: 2
            // selects the third entry, which came from 4 and is named HPGL2.
            EXPECT_EQ(SendMessageA(serial, CB_GETCURSEL, 0, 0), 2);
            char name[32] = {};
            SendMessageA(serial, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(name));
            EXPECT_STREQ(name, "HPGL2");
            EXPECT_EQ(SendMessageA(GetDlgItem(d, IDC_REAR_EMULATION), CB_GETCURSEL, 0, 0), -1);
            EXPECT_EQ(SendMessageA(GetDlgItem(d, IDC_FRONT_EMULATION), CB_GETCURSEL, 0, 0), -1)
                << "6 becomes 3, which the list of three does not have";
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_SERIAL_CONNECTED)));
            // 20 matches no button exactly and shows as 30. The record still holds 20 at the end
            // because the dialog is cancelled.
            EXPECT_TRUE(checked(d, IDC_TIMEOUT_30));
            press(d, IDCANCEL);
        }});
    EXPECT_EQ(record().GetLong(RPField::RearEmulation), -1);
    // The 3 was written as the dialog opened, so Cancel keeps it, as with the fonts.
    EXPECT_EQ(record().GetLong(RPField::FrontEmulation), 3);
    EXPECT_EQ(record().GetDword(RPField::JobTimeout), 20u);
}

// ---- 1500, 1600: operating environment, other settings ----

TEST_F(DetailDialog, LoweringTheResolutionOnOverflowLeavesTheSetFunctionBitAlone) {
    // Flag byte F is shared: this bit belongs to the print quality dialog and the overflow choice
    // to this one, so OK here must leave the bit in place and unmarked.
    record().SetByte(RPFLAG_F, RPBit::SetFunctionOff);
    record().SetDword(RPField::AutoEjectTime, 15);
    run(IDD_ENVIRONMENT_DETAIL, {[&](HWND d) {
            EXPECT_TRUE(checked(d, IDC_OVERFLOW_STOP));
            EXPECT_TRUE(checked(d, IDC_EJECT_15));
            click(d, IDC_OVERFLOW_LOWER);
            click(d, IDC_EJECT_30);
            press(d, IDOK);
        }});
    EXPECT_EQ(record().GetByte(RPFLAG_F), RPBit::SetFunctionOff | RPBit::LowerResolutionOnOverflow);
    EXPECT_EQ(record().GetMark(RPFLAG_F), RPBit::LowerResolutionOnOverflow);
    EXPECT_EQ(record().GetDword(RPField::AutoEjectTime), 30u);

    // A time that is none of the four checks no radio and is kept.
    record().SetDword(RPField::AutoEjectTime, 7);
    run(IDD_ENVIRONMENT_DETAIL, {[&](HWND d) {
            for (int id : {IDC_EJECT_OFF, IDC_EJECT_5, IDC_EJECT_15, IDC_EJECT_30})
                EXPECT_FALSE(checked(d, id));
            press(d, IDOK);
        }});
    EXPECT_EQ(record().GetDword(RPField::AutoEjectTime), 7u);
}

TEST_F(DetailDialog, OkInTheOtherSettingsMarksItsFiveBitsEvenWithoutAChange) {
    // SetByte replaces the whole byte, so the other bits are clear. KeepOnReset set shows as an
    // unchecked box and CrIsCrLf set as a checked one; the other three bits are clear and show as
    // checked. Resolution400Fixed and 0x02 aren't edited here.
    record().SetByte(RPFLAG_D, RPBit::KeepOnReset | RPBit::Resolution400Fixed);
    record().SetByte(RPFLAG_A, RPBit::CrIsCrLf | 0x02);
    // A copy by value, so it keeps the bytes from before OK while record() goes on changing.
    const CRPVariables before = record();
    run(IDD_OTHER_DETAIL, {[&](HWND d) {
            EXPECT_FALSE(checked(d, IDC_RESET_CLEARS));
            EXPECT_TRUE(checked(d, IDC_FF_BLANK_PAGE));
            EXPECT_TRUE(checked(d, IDC_AUTO_CRLF));
            EXPECT_TRUE(checked(d, IDC_CR_CRLF));
            EXPECT_TRUE(checked(d, IDC_START_CR_ONLY));
            press(d, IDOK);
        }});
    EXPECT_EQ(record().GetByte(RPFLAG_D), before.GetByte(RPFLAG_D));
    EXPECT_EQ(record().GetByte(RPFLAG_A), before.GetByte(RPFLAG_A));
    // Two marks in this byte and three in the next make the five. The bits of other dialogs set
    // above stay unmarked.
    EXPECT_EQ(record().GetMark(RPFLAG_D), RPBit::KeepOnReset | RPBit::NoBlankPageOnFf);
    EXPECT_EQ(record().GetMark(RPFLAG_A), RPBit::AutoCrOnly | RPBit::PrintStartAny | RPBit::CrIsCrLf);
}

// ---- 1700: duplex printing ----

TEST_F(DetailDialog, TheBindingPicturesFollowTheBindingAndTheMarginIsRangeChecked) {
    record().SetLong(RPField::Binding, 1);
    record().SetLong(RPField::BindingMargin, 20);
    struct Case {
        int radio;
        UINT frontUpper, frontLower, backUpper, backLower;
    };
    // The second binding of each pair swaps the front and back pictures of the first: long 1 has
    // 10033 and 10036 in front, long 2 has them at the back.
    const Case cases[] = {
        {IDC_BINDING_LONG_1, 10033, 10036, 10032, 10037},
        {IDC_BINDING_LONG_2, 10032, 10037, 10033, 10036},
        {IDC_BINDING_SHORT_1, 10034, 10039, 10035, 10038},
        {IDC_BINDING_SHORT_2, 10035, 10038, 10034, 10039},
    };
    INT_PTR result =
        run(IDD_DUPLEX_DETAIL,
            {
                [&](HWND d) {
                    // The stored number doesn't follow the order of the cases: 1 is the first
                    // short binding, and choosing the second long one stores 2.
                    EXPECT_TRUE(checked(d, IDC_BINDING_SHORT_1)) << "binding 1 is 短辺とじ1";
                    for (const Case& c : cases) {
                        click(d, c.radio);
                        EXPECT_EQ(iconOf(d, IDC_FRONT_UPPER), icon(c.frontUpper)) << c.radio;
                        EXPECT_EQ(iconOf(d, IDC_FRONT_LOWER), icon(c.frontLower)) << c.radio;
                        EXPECT_EQ(iconOf(d, IDC_BACK_UPPER), icon(c.backUpper)) << c.radio;
                        EXPECT_EQ(iconOf(d, IDC_BACK_LOWER), icon(c.backLower)) << c.radio;
                    }
                    click(d, IDC_BINDING_LONG_2);
                    // 20 up wraps to 0.
                    SetFocus(GetDlgItem(d, IDC_BINDING_MARGIN));
                    automation::pressKey(VK_UP);
                    EXPECT_EQ(text(d, IDC_BINDING_MARGIN), "0");
                    // "2" is in range and passes silently; the box comes when the text becomes
                    // "21".
                    typeInto(d, IDC_BINDING_MARGIN, "21");
                },
                [&](HWND d) {
                    ASSERT_EQ(boxes.size(), 1u);
                    EXPECT_EQ(boxes[0].text, cp932("とじしろ付加ｻｲｽﾞは、0～20ﾐﾘの間で設定してください。"));
                    EXPECT_EQ(boxes[0].icon, UINT(MB_ICONQUESTION));
                    press(d, IDOK);
                },
                [&](HWND d) {
                    EXPECT_EQ(boxes.size(), 2u) << "OK refuses 21 too";
                    // "1" and then "17" are both in range, so no further box comes and OK can end
                    // the dialog.
                    typeInto(d, IDC_BINDING_MARGIN, "17");
                },
                [&](HWND d) {
                    click(d, IDC_DUPLEX);
                    click(d, IDC_CLIP);
                    press(d, IDOK);
                },
            });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(record().GetLong(RPField::Binding), 2);
    EXPECT_EQ(record().GetLong(RPField::BindingMargin), 17);
    EXPECT_EQ(record().GetLong(RPField::Duplex), 1);
    EXPECT_EQ(record().GetLong(RPField::Clip), 0) << "the defaults had clip on";
}

// ---- Shared behaviour ----

TEST_F(DetailDialog, CancelLeavesTheRecordAsItWas) {
    const CRPVariables before = record();
    // The font and port emulation dialogs aren't in this list: they can correct fields as they
    // open, and Cancel keeps those corrections.
    for (UINT id : {IDD_PAPER_DETAIL, IDD_QUALITY_DETAIL, IDD_OTHER_DETAIL, IDD_DUPLEX_DETAIL}) {
        EXPECT_EQ(run(id, {[&](HWND d) {
                          // Whatever the user changed first.
                          for (HWND child : automation::children(d))
                              if (automation::className(child) == "Button" && IsWindowEnabled(child) &&
                                  GetDlgCtrlID(child) > IDCANCEL)
                                  automation::click(child);
                          press(d, IDCANCEL);
                      }}),
                  IDCANCEL)
            << id;
        EXPECT_TRUE(record() == before) << id;
    }
}

TEST_F(DetailDialog, F1AndTheContextMenuAskHelpForTheControlWithTheDialogsTable) {
    // Constructing a CWinApp makes it the application that AfxGetApp returns, which is how the
    // help path set below reaches the dialog. It has to live until run() returns.
    CWinApp app;
    app.m_strHelpFilePath = "C:\\HELP\\RP.HLP";
    run(IDD_ENVIRONMENT_DETAIL, {[&](HWND d) {
            HELPINFO info{};
            info.cbSize = sizeof info;
            info.iContextType = HELPINFO_WINDOW;
            info.iCtrlId = IDC_EJECT_5;
            info.hItemHandle = GetDlgItem(d, IDC_EJECT_5);
            // Sent and not posted, so both help calls are recorded in this order before the cancel
            // is handled: index 0 is F1, index 1 the context menu.
            SendMessageA(d, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            SendMessageA(d, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetDlgItem(d, IDC_OVERFLOW_STOP)), 0);
            press(d, IDCANCEL);
        }});
    auto help = inkw::effects::read("WinHelpA");
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].flags, UINT(HELP_WM_HELP));
    EXPECT_EQ(help[1].flags, UINT(HELP_CONTEXTMENU));
    EXPECT_EQ(help[0].target, "C:\\HELP\\RP.HLP");
    // Every control of the dialog has its own topic: the dialog's number and the control's.
    std::string ids = help[0].field("ids");
    // A topic is the top bit, the dialog's number in the upper word and the control's in the
    // lower: 1500 shifted by 16 is 0x05DC0000. The table is searched for the text "control:topic".
    EXPECT_NE(ids.find(std::to_string(IDC_EJECT_5) + ":" +
                       std::to_string(0x80000000u | (1500u << 16) | IDC_EJECT_5)),
              std::string::npos)
        << ids;
    // The second request was for another control but passes the same table; WinHelp looks up the
    // control in it.
    EXPECT_EQ(help[1].field("ids"), ids);
}

TEST_F(DetailDialog, ThereIsNoDialogWithoutARecordOrForAnotherNumber) {
    // Each call has one thing wrong: here the record exists but the number is unknown, below the
    // number is valid but the model has no record. Neither opens a dialog, so no modal handler is
    // needed, and -1 can't be mistaken for IDOK or IDCANCEL.
    EXPECT_EQ(RPShowDetailDialog(1800, model, nullptr), -1);
    CRPModel empty;
    EXPECT_EQ(RPShowDetailDialog(IDD_PAPER_DETAIL, empty, nullptr), -1);
}

}  // namespace
