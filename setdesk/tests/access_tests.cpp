// The access state on combinations of status, port and rights, and the state texts.
#include <gtest/gtest.h>

#include "inkw/codepage.h"
#include "resource.h"
#include "rpaccess.h"

namespace {

struct AccessCase {
    const char* name;
    DWORD portFlags;
    const char* portName;
    const char* computer;
    DWORD w1;
    DWORD w2;
    DWORD ext;
    DWORD authority;
    RPTransfer transfer;
    RPAccessState expected;
};

const AccessCase kCases[] = {
    {"read and write", 0, "LPT1:", "", 0, 0x1, 0x3, 0x18, RPTransfer::None, RPS_READWRITE},
    {"read only", 0, "LPT1:", "", 0, 0x1, 0x3, 0x08, RPTransfer::None, RPS_READONLY},
    {"write only", 0, "LPT1:", "", 0, 0x1, 0x3, 0x10, RPTransfer::None, RPS_WRITEONLY},
    {"read right without readable panel", 0, "LPT1:", "", 0, 0x1, 0x1, 0x18, RPTransfer::None, RPS_WRITEONLY},
    {"readable panel without rights", 0, "LPT1:", "", 0, 0x1, 0x3, 0x07, RPTransfer::None, RPS_BUSY},
    {"no link", 0, "LPT1:", "", 0, 0, 0x2, 0x18, RPTransfer::None, RPS_NOLINK},
    {"not the model", 0, "LPT1:", "", 0x200, 0, 0x3, 0x18, RPTransfer::None, RPS_NOTMODEL},
    {"no link beats not the model", 0, "LPT1:", "", 0x200, 0, 0x2, 0x18, RPTransfer::None, RPS_NOLINK},
    {"printing", 0, "LPT1:", "", 0, 0x8, 0x3, 0x18, RPTransfer::None, RPS_BUSY},
    {"warming up is not busy", 0, "LPT1:", "", 0, 0x10, 0x3, 0x18, RPTransfer::None, RPS_READWRITE},
    {"printing from the other port", 0, "LPT1:", "", 0, 0x200, 0x3, 0x18, RPTransfer::None, RPS_BUSY},
    {"no paper cassette", 0, "LPT1:", "", 0, 0x40000000, 0x3, 0x18, RPTransfer::None, RPS_READWRITE},
    {"paper of another size", 0, "LPT1:", "", 0, 0x4000000, 0x3, 0x18, RPTransfer::None, RPS_BUSY},
    {"wrong cartridge", 0, "LPT1:", "", 0, 0x80000000u, 0x3, 0x18, RPTransfer::None, RPS_READWRITE},
    {"paper jam", 0, "LPT1:", "", 0, 0x10000, 0x3, 0x18, RPTransfer::None, RPS_BUSY},
    {"power save is not busy", 0, "LPT1:", "", 0, 0x40, 0x3, 0x18, RPTransfer::None, RPS_READWRITE},
    {"printer failure", 0, "LPT1:", "", 0x80, 0, 0x3, 0x18, RPTransfer::None, RPS_BUSY},
    {"power off", 0, "LPT1:", "", 0x100, 0, 0x3, 0x18, RPTransfer::None, RPS_BUSY},
    {"sharing off on a local port", 0, "LPT1:", "", 0x100000, 0, 0x3, 0x18, RPTransfer::None, RPS_READWRITE},
    {"sharing off, UNC port", 0, "\\\\srv\\q", "", 0x100000, 0, 0x3, 0x18, RPTransfer::None, RPS_BUSY},
    {"sharing off, via computer", 0, "LPT1:", "SRV", 0x100000, 0, 0x3, 0x18, RPTransfer::None, RPS_BUSY},
    {"reading", 0, "LPT1:", "", 0, 0, 0x3, 0x18, RPTransfer::Reading, RPS_TRANSFER},
    {"writing, read only rights", 0, "LPT1:", "", 0, 0, 0x3, 0x08, RPTransfer::Writing, RPS_TRANSFER},
    {"busy beats transfer", 0, "LPT1:", "", 0, 0x8, 0x3, 0x18, RPTransfer::Reading, RPS_BUSY},
    {"transfer without rights", 0, "LPT1:", "", 0, 0, 0x3, 0, RPTransfer::Reading, RPS_TRANSFER},
    {"special port LPTUSB1", 0x4, "LPTUSB1", "", 0, 0, 0x3, 0x18, RPTransfer::None, RPS_READWRITE},
    {"special port LPTUSB", 0x4, "LPTUSB", "", 0, 0, 0x3, 0x18, RPTransfer::None, RPS_BADPORT},
    {"special port LPTUSB12", 0x4, "LPTUSB12", "", 0, 0, 0x3, 0x18, RPTransfer::None, RPS_BADPORT},
    {"special port lptusb1", 0x4, "lptusb1", "", 0, 0, 0x3, 0x18, RPTransfer::None, RPS_BADPORT},
    {"special port LPTUSBx", 0x4, "LPTUSBx", "", 0, 0, 0x3, 0x18, RPTransfer::None, RPS_BADPORT},
    {"special port over the network", 0x4, "LPT1:", "", 0, 0, 0x10003, 0x18, RPTransfer::None, RPS_READWRITE},
    {"bad port beats no link", 0x4, "COM1:", "", 0x200, 0, 0, 0, RPTransfer::None, RPS_BADPORT},
    {"network picture bit is not special", 0x8, "COM1:", "", 0, 0, 0x3, 0x18, RPTransfer::None,
     RPS_READWRITE},
};

TEST(RPAccessState, TableOfStatusPortAndRights) {
    for (const AccessCase& c : kCases) {
        RPPrinterInfo printer;
        printer.port.connectionBits = c.portFlags;
        printer.port.portName = c.portName;
        printer.port.computerName = c.computer;
        printer.status[1] = c.w1;
        printer.status[2] = c.w2;
        printer.extStatus = c.ext;
        printer.authority = c.authority;
        EXPECT_EQ(RPComputeAccessState(printer, c.transfer), c.expected) << c.name;
    }
}

TEST(RPAccessState, PanelRights) {
    EXPECT_FALSE(RPHasPanelRights(0x07));
    EXPECT_TRUE(RPHasPanelRights(0x08));
    EXPECT_TRUE(RPHasPanelRights(0x10));
}

TEST(RPAccessState, StateTextOfEachState) {
    EXPECT_EQ(RPStateTextId(RPS_BUSY, RPTransfer::None), static_cast<UINT>(IDS_STATE_BUSY));
    EXPECT_EQ(RPStateTextId(RPS_READWRITE, RPTransfer::None), 61206u);
    EXPECT_EQ(RPStateTextId(RPS_READONLY, RPTransfer::None), 61207u);
    EXPECT_EQ(RPStateTextId(RPS_WRITEONLY, RPTransfer::None), 61236u);
    EXPECT_EQ(RPStateTextId(RPS_TRANSFER, RPTransfer::Writing), 61264u);
    EXPECT_EQ(RPStateTextId(RPS_TRANSFER, RPTransfer::Reading), 61204u);
    for (RPAccessState s : {RPS_BADPORT, RPS_NOLINK, RPS_NOTMODEL})
        EXPECT_EQ(RPStateTextId(s, RPTransfer::None), 0u);
}

std::string sjis(const char* utf8) { return inkw::cp932::fromUtf8(utf8); }

TEST(RPAccessState, StatusBarFormCutsAtLineBreakThenAfterFirstFullStop) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"設定の読み込み／書き込みができます。\n", "設定の読み込み／書き込みができます。"},
        {"設定の読み込みができます。\n書き込みはできません。\n", "設定の読み込みができます。"},
        {"ﾌﾟﾘﾝﾀが処理中、またはｴﾗｰ等が発生しています。\nﾌﾟﾘﾝﾀの状態",
         "ﾌﾟﾘﾝﾀが処理中、またはｴﾗｰ等が発生しています。"},
        {"一文目。二文目。\n三", "一文目。"},
        {"句点なし\n次", "句点なし"},
        {"改行なし", "改行なし"},
        {"", ""},
        // "ツ" is 0x83 0x63 and "B" follows: 0x63 0x42 is no "。", nor is a trail byte 0x81.
        {"ツB", "ツB"},
        {"\x81", "\x81"},
    };
    for (const Case& c : cases) EXPECT_EQ(RPStatusBarForm(sjis(c.text)), sjis(c.expected)) << c.expected;

    // A trail byte 0x81 followed by 'B' (0x42) is not a full stop: "ﾁ" is one byte, "\x88\x81" one character.
    std::string tricky =
        "\x88\x81"
        "B\n";
    EXPECT_EQ(RPStatusBarForm(tricky),
              "\x88\x81"
              "B");
}

}  // namespace
