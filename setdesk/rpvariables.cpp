// The "RPVariables" record: field access, change marks, validation and factory defaults.
#include "rpvariables.h"

#include <algorithm>
#include <initializer_list>

std::int64_t CRPVariables::Get(RPField field) const {
    const RPFieldInfo& info = RPFieldInfoOf(field);
    DWORD raw = GetDwordAt(info.offset);
    return info.isSigned ? static_cast<std::int64_t>(static_cast<LONG>(raw)) : static_cast<std::int64_t>(raw);
}

DWORD CRPVariables::GetDwordAt(std::size_t offset) const {
    return static_cast<DWORD>(m_bytes[offset]) | static_cast<DWORD>(m_bytes[offset + 1]) << 8 |
           static_cast<DWORD>(m_bytes[offset + 2]) << 16 | static_cast<DWORD>(m_bytes[offset + 3]) << 24;
}

void CRPVariables::SetDwordAt(std::size_t offset, DWORD value) {
    m_bytes[offset] = static_cast<BYTE>(value);
    m_bytes[offset + 1] = static_cast<BYTE>(value >> 8);
    m_bytes[offset + 2] = static_cast<BYTE>(value >> 16);
    m_bytes[offset + 3] = static_cast<BYTE>(value >> 24);
}

void CRPVariables::EditFlags(RPFlagByte flag, BYTE mask, BYTE value) {
    m_bytes[flag] = static_cast<BYTE>((m_bytes[flag] & ~mask) | (value & mask));
    m_bytes[flag + 1] = static_cast<BYTE>(m_bytes[flag + 1] | mask);
}

void CRPVariables::SetAllMarks(BYTE value) {
    for (int i = 0; i < kRPFlagByteCount; ++i) m_bytes[kRPFirstFlagByte + 2 * i + 1] = value;
}

bool CRPVariables::Assign(std::span<const BYTE> bytes) {
    if (bytes.size() != kRPVariablesSize) return false;
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
    return true;
}

bool RPHasDuplexPage(std::span<const RPOptionEntry> options) {
    return std::any_of(options.begin(), options.end(), [](const RPOptionEntry& e) { return e.value == 1; });
}

bool RPHasDuplexUnit(std::span<const RPOptionEntry> options) {
    return std::any_of(options.begin(), options.end(),
                       [](const RPOptionEntry& e) { return e.option == hub::kOptionDuplex; });
}

bool RPHasSerialEmulation(std::span<const LONG> emulations) {
    return std::any_of(emulations.begin(), emulations.end(), [](LONG e) { return e == 2 || e == 4; });
}

namespace {

// One rule per field: a closed range or a list of allowed values, in the field's own signedness.
struct Rule {
    enum Kind { Range, OneOf, Mask, Unchecked } kind;
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    std::array<std::int64_t, 10> values = {};
    std::size_t count = 0;
};

constexpr Rule range(std::int64_t lo, std::int64_t hi) { return {Rule::Range, lo, hi, {}, 0}; }
constexpr Rule oneOf(std::initializer_list<std::int64_t> v) {
    Rule rule{Rule::OneOf, 0, 0, {}, 0};
    for (std::int64_t value : v) rule.values[rule.count++] = value;
    return rule;
}

const Rule& ruleFor(RPField field) {
    static const Rule rules[kRPFieldCount] = {
        oneOf({1, 2, 3, 4, 1001, 2001}),           // PaperSource
        range(0, 1),                               // Orientation
        range(1, 99),                              // Copies
        oneOf({1, 8, 9, 11, 12, 13, 43, 91, 69}),  // TrayPaperSize: the paper table's codes
        {Rule::Mask, 0, 0x80000007, {}, 0},        // RelayFeed: bits 0, 1, 2 and 31 only
        range(0, 3),                               // HalfWidthFont
        range(0, 2),                               // FullWidthFont
        oneOf({1477, 2773, 4069, 5365}),           // ReservedCodeA
        oneOf({1477, 2773, 4069, 5365}),           // ReservedCodeB
        range(0, 1),                               // HalfWidthZeroSlash
        range(0, 1),                               // FullWidthZeroSlash
        oneOf({1978, 1983, 1990}),                 // KanjiCharacterSet
        range(0, 1),                               // SetFunction
        range(0, 1),                               // PowerSaving
        range(0, 1),                               // TonerSaving
        range(0, 1),                               // PageProtect
        range(0, 3),                               // MemoryAllocation
        range(-1, 2),                              // RearEmulation
        range(-1, 2),                              // FrontEmulation
        range(-1, 2),                              // SerialEmulation
        range(0, 7),                               // LetterFixedHoppers
        oneOf({0, 5, 15, 30}),                     // AutoEjectTime
        range(0, 1),                               // RearAutoSwitch
        range(-1, 1),                              // FrontAutoSwitch
        range(-1, 1),                              // SerialAutoSwitch
        oneOf({5, 15, 30}),                        // JobTimeout
        range(0, 1),                               // Duplex
        range(0, 3),                               // Binding
        range(0, 20),                              // BindingMargin
        range(0, 1),                               // Clip
        oneOf({0, 5, 10, 30, 60, 90}),             // PowerSavingTime
        range(1, 5),                               // PrintDensity
        range(0, 2),                               // TrayPaperType
        range(0, 1),                               // TrayLandscape
        range(0, 1),                               // JobSeparation
        {Rule::Unchecked, 0, 0, {}, 0},            // PaperSizeErrorOff
    };
    return rules[static_cast<int>(field)];
}

bool isDuplexField(RPField field) {
    return field == RPField::Duplex || field == RPField::Binding || field == RPField::BindingMargin ||
           field == RPField::Clip;
}

bool passes(const Rule& rule, std::int64_t value) {
    switch (rule.kind) {
        case Rule::Range:
            return value >= rule.lo && value <= rule.hi;
        case Rule::OneOf:
            return std::find(rule.values.begin(), rule.values.begin() + rule.count, value) !=
                   rule.values.begin() + rule.count;
        case Rule::Mask:
            return (static_cast<std::uint64_t>(value) & ~static_cast<std::uint64_t>(rule.hi)) == 0;
        case Rule::Unchecked:
            return true;
    }
    return false;
}

}  // namespace

int RPFirstInvalidField(const CRPVariables& record, bool validateDuplex) {
    for (const RPFieldInfo& info : kRPFields) {
        if (isDuplexField(info.field) && !validateDuplex) continue;
        if (!passes(ruleFor(info.field), record.Get(info.field))) return static_cast<int>(info.field);
    }
    return -1;
}

bool RPValidate(const CRPVariables& record, bool validateDuplex) {
    return RPFirstInvalidField(record, validateDuplex) < 0;
}

void RPLoadDefaults(CRPVariables& record, std::span<const LONG> emulations,
                    std::span<const RPOptionEntry> options) {
    record = CRPVariables{};
    record.SetAllMarks(0xFF);

    record.SetDword(RPField::PaperSource, 1);
    record.SetDword(RPField::Copies, 1);
    record.SetDword(RPField::TrayPaperSize, 9);
    record.SetDword(RPField::ReservedCodeA, 2773);
    record.SetDword(RPField::ReservedCodeB, 2773);
    record.SetDword(RPField::KanjiCharacterSet, 1978);
    record.SetDword(RPField::SetFunction, 1);
    record.SetDword(RPField::JobTimeout, 30);
    record.SetDword(RPField::PrintDensity, 3);
    record.SetDword(RPField::PowerSaving, 1);
    record.SetDword(RPField::PowerSavingTime, 10);
    record.SetLong(RPField::SerialEmulation, -1);
    record.SetLong(RPField::SerialAutoSwitch, -1);

    if (RPHasSerialEmulation(emulations)) {
        record.SetLong(RPField::SerialEmulation, 0);
        record.SetLong(RPField::SerialAutoSwitch, 0);
    }

    const bool unit = RPHasDuplexUnit(options);
    record.SetLong(RPField::Duplex, unit ? 0 : -1);
    record.SetLong(RPField::Binding, unit ? 0 : -1);
    record.SetLong(RPField::BindingMargin, unit ? 0 : -1);
    record.SetLong(RPField::Clip, unit ? 1 : -1);

    record.SetDword(RPField::PaperSizeErrorOff, 0);
}
