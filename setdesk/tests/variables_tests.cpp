// The panel setting record: field layout, flag edits, validation and the factory defaults.
#include <gtest/gtest.h>

#include <vector>

#include "rpvariables.h"

namespace {

struct LayoutRow {
    RPField field;
    std::size_t offset;
    bool isSigned;
};

// The record as the printer lays it out, written down independently of the field table.
const LayoutRow kLayout[] = {
    {RPField::PaperSource, 0, false},
    {RPField::Orientation, 4, false},
    {RPField::Copies, 8, false},
    {RPField::TrayPaperSize, 12, false},
    {RPField::RelayFeed, 16, false},
    {RPField::HalfWidthFont, 20, false},
    {RPField::FullWidthFont, 24, false},
    {RPField::ReservedCodeA, 28, false},
    {RPField::ReservedCodeB, 32, false},
    {RPField::HalfWidthZeroSlash, 36, false},
    {RPField::FullWidthZeroSlash, 40, false},
    {RPField::KanjiCharacterSet, 44, false},
    {RPField::SetFunction, 48, false},
    {RPField::PowerSaving, 52, false},
    {RPField::TonerSaving, 56, false},
    {RPField::PageProtect, 60, false},
    {RPField::MemoryAllocation, 64, false},
    {RPField::RearEmulation, 68, true},
    {RPField::FrontEmulation, 72, true},
    {RPField::SerialEmulation, 76, true},
    {RPField::LetterFixedHoppers, 80, false},
    {RPField::AutoEjectTime, 84, false},
    {RPField::RearAutoSwitch, 88, false},
    {RPField::FrontAutoSwitch, 92, true},
    {RPField::SerialAutoSwitch, 96, true},
    {RPField::JobTimeout, 100, false},
    {RPField::Duplex, 104, true},
    {RPField::Binding, 108, true},
    {RPField::BindingMargin, 112, true},
    {RPField::Clip, 116, true},
    {RPField::PowerSavingTime, 120, false},
    {RPField::PrintDensity, 124, false},
    {RPField::TrayPaperType, 128, false},
    {RPField::TrayLandscape, 132, false},
    {RPField::JobSeparation, 136, false},
    {RPField::PaperSizeErrorOff, 140, false},
};

TEST(RPVariablesLayout, EachFieldIsLittleEndianAtItsOffsetWithItsSignedness) {
    ASSERT_EQ(std::size(kLayout), static_cast<std::size_t>(kRPFieldCount));
    for (const LayoutRow& row : kLayout) {
        SCOPED_TRACE(row.offset);
        CRPVariables record;
        record.SetDword(row.field, 0xFFFFFFFEu);
        for (std::size_t i = 0; i < kRPVariablesSize; ++i) {
            BYTE expected = 0;
            if (i == row.offset)
                expected = 0xFE;
            else if (i > row.offset && i < row.offset + 4)
                expected = 0xFF;
            ASSERT_EQ(record.GetByte(i), expected) << "byte " << i;
        }
        EXPECT_EQ(record.Get(row.field), row.isSigned ? -2 : 0xFFFFFFFEll);

        record.SetDwordAt(row.offset, 0x12345678u);
        EXPECT_EQ(record.GetByte(row.offset), 0x78);
        EXPECT_EQ(record.GetByte(row.offset + 3), 0x12);
        EXPECT_EQ(record.GetDword(row.field), 0x12345678u);
    }
}

TEST(RPVariablesLayout, FlagEditSetsOnlyItsBitsAndTheirMarks) {
    CRPVariables record;
    record.SetByte(RPFLAG_A, 0xA8);      // halftone normal, CR/LF, CR function set
    record.SetByte(RPFLAG_A + 1, 0x40);  // one mark already set
    record.EditFlags(RPFLAG_A, RPBit::CountryMask, 5);
    EXPECT_EQ(record.GetByte(RPFLAG_A), 0xAD);
    EXPECT_EQ(record.GetMark(RPFLAG_A), 0x47);

    record.EditFlag(RPFLAG_G, RPBit::AutoReductionOff, false);
    EXPECT_EQ(record.GetByte(RPFLAG_G), 0x00);
    EXPECT_EQ(record.GetMark(RPFLAG_G), 0x80);
    // Neighbouring bytes are untouched.
    EXPECT_EQ(record.GetByte(RPFLAG_F + 1), 0x00);
    EXPECT_EQ(record.GetByte(RPFLAG_H), 0x00);
}

TEST(RPVariablesLayout, AssignTakesExactlyOneRecord) {
    CRPVariables record;
    std::vector<BYTE> bytes(kRPVariablesSize, 0x11);
    EXPECT_FALSE(record.Assign(std::span<const BYTE>(bytes.data(), 159)));
    EXPECT_EQ(record.GetByte(0), 0);
    bytes.push_back(0);
    EXPECT_FALSE(record.Assign(bytes));
    bytes.pop_back();
    EXPECT_TRUE(record.Assign(bytes));
    EXPECT_EQ(record.GetByte(159), 0x11);
}

// A record that passes validation: the defaults of a printer with a duplex unit.
CRPVariables validRecord() {
    CRPVariables record;
    std::vector<RPOptionEntry> options = {{1, 1}};
    std::vector<LONG> emulations = {0, 2};
    RPLoadDefaults(record, emulations, options);
    return record;
}

struct ValidationCase {
    RPField field;
    LONG value;
    bool valid;
};

const ValidationCase kValidation[] = {
    {RPField::PaperSource, 1, true},
    {RPField::PaperSource, 4, true},
    {RPField::PaperSource, 1001, true},
    {RPField::PaperSource, 2001, true},
    {RPField::PaperSource, 0, false},
    {RPField::PaperSource, 5, false},
    {RPField::PaperSource, 1000, false},
    {RPField::PaperSource, 2002, false},
    {RPField::Orientation, 1, true},
    {RPField::Orientation, 2, false},
    {RPField::Copies, 1, true},
    {RPField::Copies, 99, true},
    {RPField::Copies, 0, false},
    {RPField::Copies, 100, false},
    {RPField::TrayPaperSize, 1, true},
    {RPField::TrayPaperSize, 69, true},
    {RPField::TrayPaperSize, 91, true},
    {RPField::TrayPaperSize, 2, false},
    {RPField::TrayPaperSize, 10, false},
    {RPField::TrayPaperSize, 0, false},
    {RPField::RelayFeed, 0x7, true},
    {RPField::RelayFeed, LONG(0x80000000u), true},
    {RPField::RelayFeed, LONG(0x80000007u), true},
    {RPField::RelayFeed, 0x8, false},
    {RPField::RelayFeed, 0x40000000, false},
    {RPField::HalfWidthFont, 3, true},
    {RPField::HalfWidthFont, 4, false},
    {RPField::FullWidthFont, 2, true},
    {RPField::FullWidthFont, 3, false},
    {RPField::ReservedCodeA, 1477, true},
    {RPField::ReservedCodeA, 5365, true},
    {RPField::ReservedCodeA, 2774, false},
    {RPField::ReservedCodeB, 4069, true},
    {RPField::ReservedCodeB, 0, false},
    {RPField::HalfWidthZeroSlash, 2, false},
    {RPField::FullWidthZeroSlash, 2, false},
    {RPField::KanjiCharacterSet, 1983, true},
    {RPField::KanjiCharacterSet, 1990, true},
    {RPField::KanjiCharacterSet, 1979, false},
    {RPField::KanjiCharacterSet, 0, false},
    {RPField::SetFunction, 2, false},
    {RPField::PowerSaving, 2, false},
    {RPField::TonerSaving, 2, false},
    {RPField::PageProtect, 2, false},
    {RPField::MemoryAllocation, 3, true},
    {RPField::MemoryAllocation, 4, false},
    {RPField::RearEmulation, -1, true},
    {RPField::RearEmulation, 2, true},
    {RPField::RearEmulation, 3, false},
    {RPField::RearEmulation, -2, false},
    {RPField::FrontEmulation, -1, true},
    {RPField::FrontEmulation, 3, false},
    {RPField::SerialEmulation, -1, true},
    {RPField::SerialEmulation, 3, false},
    {RPField::LetterFixedHoppers, 7, true},
    {RPField::LetterFixedHoppers, 8, false},
    {RPField::AutoEjectTime, 30, true},
    {RPField::AutoEjectTime, 10, false},
    {RPField::RearAutoSwitch, 1, true},
    {RPField::RearAutoSwitch, -1, false},
    {RPField::FrontAutoSwitch, -1, true},
    {RPField::FrontAutoSwitch, 2, false},
    {RPField::FrontAutoSwitch, -2, false},
    {RPField::SerialAutoSwitch, -1, true},
    {RPField::SerialAutoSwitch, 2, false},
    {RPField::JobTimeout, 5, true},
    {RPField::JobTimeout, 15, true},
    {RPField::JobTimeout, 0, false},
    {RPField::JobTimeout, 10, false},
    {RPField::PowerSavingTime, 0, true},
    {RPField::PowerSavingTime, 90, true},
    {RPField::PowerSavingTime, 15, false},
    {RPField::PowerSavingTime, 120, false},
    {RPField::PrintDensity, 1, true},
    {RPField::PrintDensity, 5, true},
    {RPField::PrintDensity, 0, false},
    {RPField::PrintDensity, 6, false},
    {RPField::TrayPaperType, 2, true},
    {RPField::TrayPaperType, 3, false},
    {RPField::TrayLandscape, 1, true},
    {RPField::TrayLandscape, 2, false},
    {RPField::JobSeparation, 1, true},
    {RPField::JobSeparation, 2, false},
    {RPField::PaperSizeErrorOff, 12345, true},
    {RPField::PaperSizeErrorOff, -1, true},
    // The duplex fields, with the duplex page present.
    {RPField::Duplex, 1, true},
    {RPField::Duplex, -1, false},
    {RPField::Duplex, 2, false},
    {RPField::Binding, 3, true},
    {RPField::Binding, 4, false},
    {RPField::Binding, -1, false},
    {RPField::BindingMargin, 20, true},
    {RPField::BindingMargin, 21, false},
    {RPField::BindingMargin, -1, false},
    {RPField::Clip, 0, true},
    {RPField::Clip, 2, false},
};

TEST(RPVariablesValidation, EachFieldAtAndBeyondItsRange) {
    ASSERT_TRUE(RPValidate(validRecord(), true));
    for (const ValidationCase& c : kValidation) {
        CRPVariables record = validRecord();
        record.SetLong(c.field, c.value);
        EXPECT_EQ(RPValidate(record, true), c.valid)
            << "field " << static_cast<int>(c.field) << " value " << c.value;
        if (!c.valid) {
            EXPECT_EQ(RPFirstInvalidField(record, true), static_cast<int>(c.field));
        }
    }
}

TEST(RPVariablesValidation, DuplexFieldsCountOnlyWithTheDuplexPage) {
    for (RPField field : {RPField::Duplex, RPField::Binding, RPField::BindingMargin, RPField::Clip}) {
        CRPVariables record = validRecord();
        record.SetLong(field, 77);
        EXPECT_TRUE(RPValidate(record, false)) << static_cast<int>(field);
        EXPECT_FALSE(RPValidate(record, true)) << static_cast<int>(field);
    }
    // Flag bytes are never validated.
    CRPVariables record = validRecord();
    for (std::size_t i = kRPFirstFlagByte; i < kRPVariablesSize; ++i) record.SetByte(i, 0xFF);
    EXPECT_TRUE(RPValidate(record, true));
}

TEST(RPVariablesValidation, AllZeroRecordIsRefused) { EXPECT_FALSE(RPValidate(CRPVariables{}, false)); }

struct DefaultsCase {
    const char* name;
    std::vector<LONG> emulations;
    std::vector<RPOptionEntry> options;
    LONG serial;     // serial emulation and serial auto switch
    LONG duplex[4];  // duplex, binding, margin, clip
};

TEST(RPVariablesDefaults, EmulationsAndOptionsDecideSerialAndDuplex) {
    const DefaultsCase cases[] = {
        {"no HPGL, no options", {0, 1}, {}, -1, {-1, -1, -1, -1}},
        {"HPGL", {0, 1, 2}, {}, 0, {-1, -1, -1, -1}},
        {"HPGL2 only", {4}, {}, 0, {-1, -1, -1, -1}},
        {"skipped numbers are not HPGL", {-1, -2, 3}, {}, -1, {-1, -1, -1, -1}},
        {"duplex option", {0}, {{1, 0}}, -1, {0, 0, 0, 1}},
        {"duplex option and HPGL", {2, 0}, {{4001, 0}, {1, 1}}, 0, {0, 0, 0, 1}},
        // Another option with the value 1 is not the duplex option.
        {"value 1 of another option", {0}, {{4001, 1}}, -1, {-1, -1, -1, -1}},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRPVariables record;
        record.SetDword(RPField::Orientation, 1);  // the old contents must not survive
        record.SetByte(RPFLAG_B, 0x55);
        RPLoadDefaults(record, c.emulations, c.options);

        EXPECT_EQ(record.GetLong(RPField::SerialEmulation), c.serial);
        EXPECT_EQ(record.GetLong(RPField::SerialAutoSwitch), c.serial);
        EXPECT_EQ(record.GetLong(RPField::Duplex), c.duplex[0]);
        EXPECT_EQ(record.GetLong(RPField::Binding), c.duplex[1]);
        EXPECT_EQ(record.GetLong(RPField::BindingMargin), c.duplex[2]);
        EXPECT_EQ(record.GetLong(RPField::Clip), c.duplex[3]);

        const std::pair<RPField, DWORD> named[] = {
            {RPField::PaperSource, 1},      {RPField::Copies, 1},
            {RPField::TrayPaperSize, 9},    {RPField::ReservedCodeA, 2773},
            {RPField::ReservedCodeB, 2773}, {RPField::KanjiCharacterSet, 1978},
            {RPField::SetFunction, 1},      {RPField::JobTimeout, 30},
            {RPField::PrintDensity, 3},     {RPField::PowerSaving, 1},
            {RPField::PowerSavingTime, 10},
        };
        for (const RPFieldInfo& info : kRPFields) {
            if (info.field == RPField::SerialEmulation || info.field == RPField::SerialAutoSwitch ||
                info.field == RPField::Duplex || info.field == RPField::Binding ||
                info.field == RPField::BindingMargin || info.field == RPField::Clip)
                continue;
            DWORD expected = 0;
            for (const auto& [field, value] : named) {
                if (field == info.field) expected = value;
            }
            EXPECT_EQ(record.GetDword(info.field), expected) << "offset " << info.offset;
        }
        for (int i = 0; i < kRPFlagByteCount; ++i) {
            EXPECT_EQ(record.GetByte(kRPFirstFlagByte + 2 * i), 0);
            EXPECT_EQ(record.GetByte(kRPFirstFlagByte + 2 * i + 1), 0xFF);
        }
        // The defaults are a record the printer accepts; the duplex fields count when the unit is there.
        EXPECT_TRUE(RPValidate(record, RPHasDuplexUnit(c.options)));
    }
}

}  // namespace
