// The working record and its snapshot: change marks after a read, an edit, the defaults and a
// write, and the modified test that follows each of them.
#include <gtest/gtest.h>

#include <vector>

#include "rpsettings.h"

namespace {

const std::vector<LONG> kEmulations = {0, 1};
const std::vector<RPOptionEntry> kNoOptions = {};

// What a printer sends: a valid record with flag bits of its own and every mark set.
std::vector<BYTE> printerRecord() {
    CRPVariables record;
    RPLoadDefaults(record, kEmulations, kNoOptions);
    record.SetDword(RPField::Copies, 3);
    record.SetByte(RPFLAG_A, 0x29);  // country code 1, halftone normal, automatic CR only
    record.SetByte(RPFLAG_C, 0x85);  // margin 5, buzzer silent
    record.SetByte(RPFLAG_E, 0x3C);  // bits this program never touches
    return std::vector<BYTE>(record.Data(), record.Data() + kRPVariablesSize);
}

TEST(RPSettings, ReadKeepsSnapshotMarksAndClearsWorkingMarks) {
    CRPSettings settings;
    EXPECT_FALSE(settings.HasRecord());
    ASSERT_TRUE(settings.AcceptRead(printerRecord(), false));
    ASSERT_TRUE(settings.HasRecord());
    for (int i = 0; i < kRPFlagByteCount; ++i) {
        auto flag = static_cast<RPFlagByte>(kRPFirstFlagByte + 2 * i);
        EXPECT_EQ(settings.Working()->GetMark(flag), 0) << i;
        EXPECT_EQ(settings.Snapshot()->GetMark(flag), 0xFF) << i;
    }
    EXPECT_EQ(settings.Working()->GetByte(RPFLAG_E), 0x3C);
    EXPECT_FALSE(settings.IsModified());
}

TEST(RPSettings, EditsAndTheirUndoingAsASequence) {
    CRPSettings settings;
    ASSERT_TRUE(settings.AcceptRead(printerRecord(), false));
    CRPVariables& work = *settings.Working();

    // A flag bit edited and set back: the mark stays, the document is not modified.
    work.EditFlag(RPFLAG_C, RPBit::BuzzerSilent, false);
    settings.UpdateModified();
    EXPECT_TRUE(settings.IsModified());
    EXPECT_EQ(work.GetMark(RPFLAG_C), RPBit::BuzzerSilent);
    work.EditFlag(RPFLAG_C, RPBit::BuzzerSilent, true);
    settings.UpdateModified();
    EXPECT_FALSE(settings.IsModified());
    EXPECT_EQ(work.GetMark(RPFLAG_C), RPBit::BuzzerSilent);

    // The country set marks all three of its bits.
    work.EditFlags(RPFLAG_A, RPBit::CountryMask, 5);
    EXPECT_EQ(work.GetMark(RPFLAG_A), RPBit::CountryMask);
    settings.UpdateModified();
    EXPECT_TRUE(settings.IsModified());
    work.EditFlags(RPFLAG_A, RPBit::CountryMask, 1);
    settings.UpdateModified();
    EXPECT_FALSE(settings.IsModified());

    // A 32-bit field counts whatever the marks say.
    work.SetDword(RPField::Copies, 4);
    settings.UpdateModified();
    EXPECT_TRUE(settings.IsModified());
    work.SetDword(RPField::Copies, 3);
    settings.UpdateModified();
    EXPECT_FALSE(settings.IsModified());

    // A flag bit changed without its mark (not an edit) does not count.
    work.SetByte(RPFLAG_D, 0x01);
    settings.UpdateModified();
    EXPECT_FALSE(settings.IsModified());
}

TEST(RPSettings, DefaultsMarkEverythingAndWriteResetsTheSnapshot) {
    CRPSettings settings;
    ASSERT_TRUE(settings.AcceptRead(printerRecord(), false));
    settings.LoadDefaults(kEmulations, kNoOptions);
    const CRPVariables& work = *settings.Working();
    for (int i = 0; i < kRPFlagByteCount; ++i)
        EXPECT_EQ(work.GetByte(kRPFirstFlagByte + 2 * i + 1), 0xFF) << i;
    EXPECT_TRUE(settings.IsModified());  // copies 3 became 1, the flag bytes became 0

    settings.AcceptWrite();
    settings.SetModified(false);
    for (int i = 0; i < kRPFlagByteCount; ++i)
        EXPECT_EQ(settings.Snapshot()->GetByte(kRPFirstFlagByte + 2 * i + 1), 0xFF) << i;
    EXPECT_EQ(settings.Snapshot()->GetDword(RPField::Copies), 1u);
    // The working marks stay: the next write applies the same bits again.
    EXPECT_EQ(work.GetMark(RPFLAG_G), 0xFF);
    settings.UpdateModified();
    EXPECT_FALSE(settings.IsModified());
}

TEST(RPSettings, DefaultsEqualToTheSnapshotLeaveTheDocumentUnmodified) {
    CRPVariables defaults;
    RPLoadDefaults(defaults, kEmulations, kNoOptions);
    CRPSettings settings;
    ASSERT_TRUE(
        settings.AcceptRead(std::vector<BYTE>(defaults.Data(), defaults.Data() + kRPVariablesSize), false));
    settings.Working()->SetDword(RPField::Copies, 9);
    settings.UpdateModified();
    ASSERT_TRUE(settings.IsModified());
    settings.LoadDefaults(kEmulations, kNoOptions);
    EXPECT_FALSE(settings.IsModified());
}

TEST(RPSettings, WriteOnlyPrinterStartsFromTheDefaults) {
    CRPSettings settings;
    settings.LoadDefaults(kEmulations, kNoOptions);  // no record yet: nothing happens
    EXPECT_FALSE(settings.HasRecord());

    settings.CreateRecords();
    settings.LoadDefaults(kEmulations, kNoOptions);
    settings.CopyWorkingToSnapshot();
    EXPECT_FALSE(settings.IsModified());
    EXPECT_EQ(settings.Working()->GetDword(RPField::PrintDensity), 3u);
    EXPECT_EQ(settings.Working()->GetMark(RPFLAG_A), 0xFF);
    EXPECT_TRUE(RPValidate(*settings.Working(), false));
}

TEST(RPSettings, InvalidOrShortReadLeavesNoRecord) {
    CRPSettings settings;
    ASSERT_TRUE(settings.AcceptRead(printerRecord(), false));

    std::vector<BYTE> bad = printerRecord();
    bad[124] = 6;  // print density 6
    EXPECT_FALSE(settings.AcceptRead(bad, false));
    EXPECT_FALSE(settings.HasRecord());
    EXPECT_EQ(settings.Snapshot(), nullptr);

    bad[124] = 0;
    EXPECT_FALSE(settings.AcceptRead(bad, false));

    std::vector<BYTE> shortRecord = printerRecord();
    shortRecord.pop_back();
    EXPECT_FALSE(settings.AcceptRead(shortRecord, false));

    // A record without duplex values is refused only where the duplex page exists.
    std::vector<BYTE> noDuplex = printerRecord();
    EXPECT_FALSE(settings.AcceptRead(noDuplex, true));
    EXPECT_TRUE(settings.AcceptRead(noDuplex, false));
}

TEST(RPSettings, ModifiedTestComparesOnlyBitsBothCopiesMark) {
    CRPVariables snapshot;
    snapshot.SetByte(RPFLAG_B, 0x00);
    snapshot.SetByte(RPFLAG_B + 1, 0x0F);  // the printer marked only the low bits
    CRPVariables working = snapshot;
    working.SetByte(RPFLAG_B + 1, 0xFF);
    working.SetByte(RPFLAG_B, 0xF0);
    EXPECT_FALSE(RPRecordsDiffer(working, snapshot));
    working.SetByte(RPFLAG_B, 0xF1);
    EXPECT_TRUE(RPRecordsDiffer(working, snapshot));
    working = snapshot;
    working.SetByte(143, 1);  // last byte of the 32-bit part
    EXPECT_TRUE(RPRecordsDiffer(working, snapshot));
}

}  // namespace
