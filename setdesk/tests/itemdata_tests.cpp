// Decoding of the remote panel's items and of its copies of the shared items: good, short and
// hostile records.
#include <gtest/gtest.h>

#include <vector>

#include "resource.h"
#include "rpitemdata.h"
#include "rpvariables.h"

namespace {

std::vector<BYTE> dwords(std::initializer_list<DWORD> values) {
    std::vector<BYTE> out;
    for (DWORD v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
    return out;
}

TEST(RPEmulationInfo, DecodesListedNumbersAndSkipsTheUnlisted) {
    auto decoded = RPDecodeEmulationInfo(dwords({5, 0, 0xFFFFFFFFu, 2, 0xFFFFFFFEu, 4}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (std::vector<LONG>{0, -1, 2, -2, 4}));
    EXPECT_EQ(RPListedEmulations(*decoded), (std::vector<LONG>{0, 2, 4}));
    EXPECT_TRUE(RPHasSerialEmulation(*decoded));

    auto empty = RPDecodeEmulationInfo(dwords({0}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(RPEmulationInfo, ShortAndHostileRecordsAreNeverReadPast) {
    EXPECT_FALSE(RPDecodeEmulationInfo({}));
    EXPECT_FALSE(RPDecodeEmulationInfo(std::vector<BYTE>{1, 0, 0}));
    // A count far beyond the buffer keeps only the whole numbers that are there.
    auto hostile = RPDecodeEmulationInfo(dwords({0xFFFFFFFFu, 1, 3}));
    ASSERT_TRUE(hostile);
    EXPECT_EQ(*hostile, (std::vector<LONG>{1, 3}));
    std::vector<BYTE> ragged = dwords({2, 4});
    ragged.push_back(2);  // a partial second number
    auto cut = RPDecodeEmulationInfo(ragged);
    ASSERT_TRUE(cut);
    EXPECT_EQ(*cut, (std::vector<LONG>{4}));
}

TEST(RPEmulationInfo, NameTable) {
    EXPECT_EQ(RPEmulationNameId(0), static_cast<UINT>(IDS_EMU_ZPDL));
    EXPECT_EQ(RPEmulationNameId(1), static_cast<UINT>(IDS_EMU_ESCP));
    EXPECT_EQ(RPEmulationNameId(2), static_cast<UINT>(IDS_EMU_HPGL));
    EXPECT_EQ(RPEmulationNameId(3), 0u);
    EXPECT_EQ(RPEmulationNameId(4), static_cast<UINT>(IDS_EMU_HPGL2));
    EXPECT_EQ(RPEmulationNameId(5), 0u);
    EXPECT_EQ(RPEmulationNameId(-3), 0u);
}

TEST(RPSmallItems, ReceivePortTransferResultAndPageCount) {
    EXPECT_EQ(RPReceivePortOf(1), RPReceivePort::Rear);
    EXPECT_EQ(RPReceivePortOf(2), RPReceivePort::Front);
    EXPECT_EQ(RPReceivePortOf(0), RPReceivePort::Serial);
    EXPECT_EQ(RPReceivePortOf(3), RPReceivePort::Serial);

    EXPECT_TRUE(RPTransferSucceeded(dwords({0})));
    EXPECT_FALSE(RPTransferSucceeded(dwords({1})));
    EXPECT_FALSE(RPTransferSucceeded(dwords({0xFFFFFFFFu})));
    EXPECT_FALSE(RPTransferSucceeded(std::vector<BYTE>{0, 0, 0}));  // short: not a success

    EXPECT_EQ(RPDecodePageCount(dwords({123456})), 123456);
    EXPECT_EQ(RPDecodePageCount(std::vector<BYTE>{1, 2}), -1);
}

TEST(RPPrinterInfo, ShortRecordsKeepThePreviousCopy) {
    RPPrinterInfo info;
    std::vector<BYTE> port(260, 0);
    port[0] = 0x04;
    const char name[] = "LPTUSB1";
    std::copy(name, name + 7, port.begin() + 4);
    const char computer[] = "SERVER";
    std::copy(computer, computer + 6, port.begin() + 132);
    ASSERT_TRUE(info.ReadPort(port));
    EXPECT_EQ(info.port.connectionBits, 4u);
    EXPECT_EQ(info.port.portName, "LPTUSB1");
    EXPECT_EQ(info.port.computerName, "SERVER");
    EXPECT_FALSE(info.ReadPort(std::span<const BYTE>(port.data(), 259)));
    EXPECT_EQ(info.port.portName, "LPTUSB1");

    ASSERT_TRUE(info.ReadPrinterStatus(dwords({1, 0x200, 0x8})));
    EXPECT_EQ(info.status[1], 0x200u);
    EXPECT_EQ(info.status[2], 0x8u);
    EXPECT_FALSE(info.ReadPrinterStatus(dwords({7, 7})));
    EXPECT_EQ(info.status[0], 1u);

    ASSERT_TRUE(info.ReadMemory(dwords({16384})));
    EXPECT_FALSE(info.ReadMemory(std::vector<BYTE>{1}));
    EXPECT_EQ(info.memory, 16384u);
    ASSERT_TRUE(info.ReadAuthority(dwords({0x18})));
    ASSERT_TRUE(info.ReadExtStatus(dwords({0x3})));
    ASSERT_TRUE(info.ReadReceivePort(dwords({2})));
    EXPECT_EQ(info.authority, 0x18u);
    EXPECT_EQ(info.extStatus, 0x3u);
    EXPECT_EQ(info.receivePort, 2u);
}

TEST(RPPrinterInfo, BinAndOptionListsTakeWholeEntriesOnly) {
    RPPrinterInfo info;
    // Two bin entries declared, one and a half there.
    std::vector<BYTE> bins = dwords({2});
    const BYTE tray[12] = {0xD1, 0x07, 1, 0, 9, 0, 100, 0, 0, 0, 0, 0};
    bins.insert(bins.end(), tray, tray + 12);
    bins.insert(bins.end(), {2, 0, 3, 0, 12, 0});
    ASSERT_TRUE(info.ReadBinConfig(bins));
    ASSERT_EQ(info.bins.size(), 1u);
    EXPECT_EQ(info.bins[0].source, 2001);
    EXPECT_EQ(info.bins[0].kind, 1);
    EXPECT_EQ(info.bins[0].paperSize, 9);
    EXPECT_FALSE(info.ReadBinConfig(std::vector<BYTE>{1, 0}));
    EXPECT_EQ(info.bins.size(), 1u);

    std::vector<BYTE> options = dwords({0x7FFFFFFF});
    options.insert(options.end(), {1, 0, 1, 0, 0, 0, 0, 0, 0xA1, 0x0F, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(info.ReadOptConfig(options));
    ASSERT_EQ(info.options.size(), 2u);
    EXPECT_EQ(info.options[1].option, 4001);
    EXPECT_TRUE(RPHasDuplexPage(info.options));
    EXPECT_TRUE(RPHasDuplexUnit(info.options));

    ASSERT_TRUE(info.ReadEmulationInfo(dwords({1, 2})));
    EXPECT_EQ(info.emulations, (std::vector<LONG>{2}));
    EXPECT_FALSE(info.ReadEmulationInfo({}));
    EXPECT_EQ(info.emulations, (std::vector<LONG>{2}));
}

}  // namespace
