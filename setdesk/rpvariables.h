// The printer's panel settings as the remote panel exchanges them: the 160-byte "RPVariables"
// record, its fields, its flag bytes with their change marks, validation and the factory defaults.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <windows.h>

#include "hub/records.h"

// The 32-bit fields in record order; the number of each is its offset divided by 4.
enum class RPField : int {
    PaperSource,         // bin identifier: 1..4 hopper, 1001 multi-sheet feeder, 2001 tray
    Orientation,         // 0 portrait, 1 landscape
    Copies,              // 1..99
    TrayPaperSize,       // DMPAPER code of the tray
    RelayFeed,           // bit 31 tray, bit n-1 hopper n
    HalfWidthFont,       // 0..3
    FullWidthFont,       // 0..2
    ReservedCodeA,       // carried unchanged
    ReservedCodeB,       // carried unchanged
    HalfWidthZeroSlash,  // 1 slash
    FullWidthZeroSlash,  // 1 slash
    KanjiCharacterSet,   // JIS edition 1978, 1983, 1990
    SetFunction,         // 1 on; byte 154 bit 0 holds its inverse
    PowerSaving,         // 1 on
    TonerSaving,         // 1 on
    PageProtect,         // 1 on
    MemoryAllocation,    // 0..3
    RearEmulation,       // signed: position in the emulation list, -1 none
    FrontEmulation,      // signed
    SerialEmulation,     // signed, -1 without a serial emulation
    LetterFixedHoppers,  // bit i: the hopper at bin-list position i is fixed to Letter
    AutoEjectTime,       // seconds 0, 5, 15, 30
    RearAutoSwitch,      // 1 on
    FrontAutoSwitch,     // signed
    SerialAutoSwitch,    // signed, -1 not applicable
    JobTimeout,          // seconds 5, 15, 30
    Duplex,              // signed, -1 no duplex unit
    Binding,             // signed 0..3
    BindingMargin,       // signed millimetres 0..20
    Clip,                // signed
    PowerSavingTime,     // minutes 0, 5, 10, 30, 60, 90
    PrintDensity,        // 1..5
    TrayPaperType,       // 0..2
    TrayLandscape,       // 0 when the tray holds A4 portrait
    JobSeparation,       // 1 on
    PaperSizeErrorOff,   // 0: paper size errors are detected
};
inline constexpr int kRPFieldCount = 36;

inline constexpr std::size_t kRPVariablesSize = 160;

// Offsets of the flag bytes; each one's change mark is the byte that follows it.
enum RPFlagByte : std::size_t {
    RPFLAG_A = 144,  // country set (bits 0-2), halftone, DC1/DC3, CR/LF, print start, CR function
    RPFLAG_B = 146,  // emulation, graphic mode, 8/7 bit, A4 columns, B4->A4 ratio
    RPFLAG_C = 148,  // margin amount (bits 0-3), direction, reference, column mode, buzzer
    RPFLAG_D = 150,  // resolution, ESC c1 clearing, blank page on FF
    RPFLAG_E = 152,  // no bit used
    RPFLAG_F = 154,  // SET off, memory overflow behaviour
    RPFLAG_G = 156,  // hopper 2 and 3 types, automatic reduction
    RPFLAG_H = 158,  // no bit used
};
inline constexpr std::size_t kRPFirstFlagByte = RPFLAG_A;
inline constexpr int kRPFlagByteCount = 8;

struct RPFieldInfo {
    RPField field;
    std::size_t offset;
    bool isSigned;
};

// The field table: offset and signedness of every 32-bit field.
inline constexpr std::array<RPFieldInfo, kRPFieldCount> kRPFields = {{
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
}};

constexpr const RPFieldInfo& RPFieldInfoOf(RPField field) { return kRPFields[static_cast<int>(field)]; }

static_assert(RPFieldInfoOf(RPField::PaperSource).offset == 0);
static_assert(RPFieldInfoOf(RPField::RelayFeed).offset == 16);
static_assert(RPFieldInfoOf(RPField::KanjiCharacterSet).offset == 44);
static_assert(RPFieldInfoOf(RPField::MemoryAllocation).offset == 64);
static_assert(RPFieldInfoOf(RPField::RearEmulation).offset == 68 &&
              RPFieldInfoOf(RPField::RearEmulation).isSigned);
static_assert(RPFieldInfoOf(RPField::SerialEmulation).offset == 76);
static_assert(RPFieldInfoOf(RPField::RearAutoSwitch).offset == 88 &&
              !RPFieldInfoOf(RPField::RearAutoSwitch).isSigned);
static_assert(RPFieldInfoOf(RPField::SerialAutoSwitch).offset == 96);
static_assert(RPFieldInfoOf(RPField::Duplex).offset == 104 && RPFieldInfoOf(RPField::Clip).offset == 116);
static_assert(RPFieldInfoOf(RPField::PowerSavingTime).offset == 120);
static_assert(RPFieldInfoOf(RPField::TrayLandscape).offset == 132);
static_assert(RPFieldInfoOf(RPField::PaperSizeErrorOff).offset == 140);
static_assert(RPFieldInfoOf(RPField::PaperSizeErrorOff).offset + 4 == kRPFirstFlagByte);
static_assert(RPFLAG_H + 2 == kRPVariablesSize);
static_assert(kRPFirstFlagByte + 2 * kRPFlagByteCount == kRPVariablesSize);

// Bits of the flag bytes that this program edits; every other bit travels as read.
namespace RPBit {
inline constexpr BYTE CountryMask = 0x07;                // byte 144 bits 0-2
inline constexpr BYTE HalftoneNormal = 0x08;             // byte 144 bit 3: clear = fine halftone
inline constexpr BYTE Dc1Dc3Off = 0x10;                  // byte 144 bit 4
inline constexpr BYTE AutoCrOnly = 0x20;                 // byte 144 bit 5
inline constexpr BYTE PrintStartAny = 0x40;              // byte 144 bit 6
inline constexpr BYTE CrIsCrLf = 0x80;                   // byte 144 bit 7
inline constexpr BYTE PagePrinterMode = 0x02;            // byte 146 bit 1: clear = 201PL emulation
inline constexpr BYTE GraphicCopy = 0x04;                // byte 146 bit 2
inline constexpr BYTE SevenBit = 0x20;                   // byte 146 bit 5
inline constexpr BYTE A4Columns80 = 0x40;                // byte 146 bit 6
inline constexpr BYTE B4A4TwoThirds = 0x80;              // byte 146 bit 7
inline constexpr BYTE MarginAmountMask = 0x0F;           // byte 148 bits 0-3, tenths of an inch
inline constexpr BYTE AdjustRight = 0x10;                // byte 148 bit 4
inline constexpr BYTE AdjustFromCentre = 0x20;           // byte 148 bit 5
inline constexpr BYTE Columns136 = 0x40;                 // byte 148 bit 6
inline constexpr BYTE BuzzerSilent = 0x80;               // byte 148 bit 7
inline constexpr BYTE Resolution400Fixed = 0x01;         // byte 150 bit 0
inline constexpr BYTE KeepOnReset = 0x04;                // byte 150 bit 2
inline constexpr BYTE NoBlankPageOnFf = 0x08;            // byte 150 bit 3
inline constexpr BYTE SetFunctionOff = 0x01;             // byte 154 bit 0
inline constexpr BYTE LowerResolutionOnOverflow = 0x02;  // byte 154 bit 1
inline constexpr BYTE Hopper2Is500 = 0x08;               // byte 156 bit 3
inline constexpr BYTE Hopper3Is500 = 0x10;               // byte 156 bit 4
inline constexpr BYTE AutoReductionOff = 0x80;           // byte 156 bit 7
}  // namespace RPBit

// The record itself: plain bytes, read and written field by field in little-endian order.
class CRPVariables {
public:
    CRPVariables() { m_bytes.fill(0); }

    // Unsigned and signed views of a 32-bit field.
    DWORD GetDword(RPField field) const { return GetDwordAt(RPFieldInfoOf(field).offset); }
    LONG GetLong(RPField field) const { return static_cast<LONG>(GetDword(field)); }
    void SetDword(RPField field, DWORD value) { SetDwordAt(RPFieldInfoOf(field).offset, value); }
    void SetLong(RPField field, LONG value) { SetDword(field, static_cast<DWORD>(value)); }
    // The field's value with the field's own signedness.
    std::int64_t Get(RPField field) const;

    DWORD GetDwordAt(std::size_t offset) const;
    void SetDwordAt(std::size_t offset, DWORD value);

    BYTE GetByte(std::size_t offset) const { return m_bytes[offset]; }
    void SetByte(std::size_t offset, BYTE value) { m_bytes[offset] = value; }

    // Flag bits. An edit stores the bits and sets their change-mark bits, so that a write applies
    // them; other bits of the byte and of its mark are left alone.
    BYTE GetFlags(RPFlagByte flag, BYTE mask) const { return static_cast<BYTE>(m_bytes[flag] & mask); }
    bool GetFlag(RPFlagByte flag, BYTE bit) const { return (m_bytes[flag] & bit) != 0; }
    void EditFlags(RPFlagByte flag, BYTE mask, BYTE value);
    void EditFlag(RPFlagByte flag, BYTE bit, bool set) { EditFlags(flag, bit, set ? bit : 0); }
    BYTE GetMark(RPFlagByte flag) const { return m_bytes[flag + 1]; }
    void SetAllMarks(BYTE value);

    const BYTE* Data() const { return m_bytes.data(); }
    BYTE* Data() { return m_bytes.data(); }
    // Copies a record from bytes; false (and the record unchanged) unless exactly 160 bytes.
    bool Assign(std::span<const BYTE> bytes);

    friend bool operator==(const CRPVariables&, const CRPVariables&) = default;

private:
    std::array<BYTE, kRPVariablesSize> m_bytes;
};

// What the printer's option and emulation items say about the record. The two duplex tests look
// at different words of the option entries: the value word and the option number.
using RPOptionEntry = hub::OptionEntryRecord;

// The duplex page exists, and the duplex fields are validated, when an option has the value 1.
bool RPHasDuplexPage(std::span<const RPOptionEntry> options);
// The duplex page is enabled, and the defaults fill the duplex fields, when option 1 is listed.
bool RPHasDuplexUnit(std::span<const RPOptionEntry> options);
// The serial port has an emulation when the printer offers HPGL (2) or HPGL2 (4).
bool RPHasSerialEmulation(std::span<const LONG> emulations);

// True when every field is inside its valid range; the duplex fields count only when
// validateDuplex is set (RPHasDuplexPage), the paper size error field never.
bool RPValidate(const CRPVariables& record, bool validateDuplex);
// The first field outside its range, for diagnostics; -1 when the record is valid.
int RPFirstInvalidField(const CRPVariables& record, bool validateDuplex);

// The factory defaults, as the printer leaves the factory, for this printer's emulations and options.
void RPLoadDefaults(CRPVariables& record, std::span<const LONG> emulations,
                    std::span<const RPOptionEntry> options);
