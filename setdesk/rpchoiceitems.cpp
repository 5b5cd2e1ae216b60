// The value settings: how each one reads its position from the working record and stores a
// chosen position back.
#include <algorithm>
#include <array>

#include "paneres.h"
#include "resource.h"
#include "rpitem.h"
#include "rptext.h"

namespace {

// The paper table: the tray paper size list in order, with the Windows paper codes.
constexpr std::array<DWORD, 10> kPaperCodes = {1, 8, 9, 9, 11, 12, 13, 43, 91, 69};
constexpr int kA4Portrait = 2;
constexpr int kA4Landscape = 3;

// The power saving times, minutes, by slider position.
constexpr std::array<DWORD, 6> kPowerSavingMinutes = {0, 5, 10, 30, 60, 90};
constexpr int kPowerSavingUnlisted = 3;

// Memory up to this many kilobytes leaves nothing to protect pages or allocate.
constexpr DWORD kMinimumMemory = 8192;

constexpr int kMaxCopies = 99;

int wrap(int position, int count, RPStep direction) {
    if (direction == RPStep::Forward) return (position + 1) % count;
    return (position + count - 1) % count;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CRPChoiceItem

CRPChoiceItem::CRPChoiceItem(UINT nameId, UINT choicesId, UINT descriptionId, UINT helpTopic, int parameter)
    : CRPItem(nameId, helpTopic, parameter), m_descriptionId(descriptionId) {
    if (choicesId != 0) m_choices = RPSplitChoices(RPLoadString(choicesId));
}

int CRPChoiceItem::GetPosition() {
    CRPVariables* record = Record();
    if (!record || m_choices.empty()) return -1;
    int position = ReadPosition(*record);
    if (position < 0 || static_cast<std::size_t>(position) >= m_choices.size()) return -1;
    return position;
}

std::string CRPChoiceItem::GetText() {
    int position = GetPosition();
    std::string value =
        position < 0 ? RPLoadString(IDS_UNKNOWN) : m_choices[static_cast<std::size_t>(position)];
    return m_name + RPLoadString(IDS_VALUE_SEPARATOR) + value;
}

void CRPChoiceItem::Step(RPStep direction) {
    CRPVariables* record = Record();
    if (!record || m_choices.empty() || !IsEnabled()) return;
    int position = GetPosition();
    if (position < 0) position = 0;
    StorePosition(*record, wrap(position, static_cast<int>(m_choices.size()), direction));
    Refresh();
}

int CRPChoiceItem::Apply() {
    CRPVariables* record = Record();
    const int selected = m_selected;
    m_selected = -1;
    if (!record || !IsEnabled() || selected < 0 || static_cast<std::size_t>(selected) >= m_choices.size())
        return 0;
    StorePosition(*record, selected);
    Refresh();
    return 1;
}

UINT CRPChoiceItem::GetPaneTemplate() {
    if (m_choices.size() <= 2) return IDD_PANE_LIST2;
    if (m_choices.size() == 3) return IDD_PANE_LIST3;
    return IDD_PANE_LIST4;
}

std::string CRPChoiceItem::GetPaneCaption() { return m_name + RPLoadString(IDS_SETTING_OF); }

std::string CRPChoiceItem::GetDescription() {
    return RPFormat(RPLoadString(m_descriptionId), DescriptionNumber());
}

// ---------------------------------------------------------------------------------------------
// 32-bit on/off fields and relay feed bits, listed on first.

CRPOnOffItem::CRPOnOffItem(UINT nameId, UINT choicesId, UINT descriptionId, UINT helpTopic, RPField field)
    : CRPChoiceItem(nameId, choicesId, descriptionId, helpTopic), m_field(field) {
    m_iconIds = {IDI_ON, IDI_OFF};
}

int CRPOnOffItem::ReadPosition(CRPVariables& record) { return record.GetDword(m_field) == 1 ? 0 : 1; }

void CRPOnOffItem::StorePosition(CRPVariables& record, int position) {
    record.SetDword(m_field, position == 0 ? 1 : 0);
}

CRPZeroSlashItem::CRPZeroSlashItem(int fullWidth)
    : CRPOnOffItem(fullWidth ? IDS_FULL_ZERO_SLASH : IDS_HALF_ZERO_SLASH, IDS_CHOICES_SLASH,
                   fullWidth ? IDS_DESC_FULL_ZERO_SLASH : IDS_DESC_HALF_ZERO_SLASH,
                   fullWidth ? 100071 : 100070,
                   fullWidth ? RPField::FullWidthZeroSlash : RPField::HalfWidthZeroSlash) {
    m_iconIds = {IDI_ZERO_SLASH, IDI_ZERO_PLAIN};
}

CRPPageProtectItem::CRPPageProtectItem()
    : CRPOnOffItem(IDS_PAGE_PROTECT, IDS_CHOICES_ENABLE, IDS_DESC_PAGE_PROTECT, 100100,
                   RPField::PageProtect) {}

bool CRPPageProtectItem::IsEnabled() { return m_model && m_model->Printer().memory > kMinimumMemory; }

std::string CRPPageProtectItem::GetDescription() {
    return RPLoadString(IsEnabled() ? IDS_DESC_PAGE_PROTECT : IDS_DESC_PAGE_PROTECT_OFF);
}

CRPJobSeparationItem::CRPJobSeparationItem()
    : CRPOnOffItem(IDS_JOB_SEPARATION, IDS_CHOICES_ENABLE, IDS_DESC_JOB_SEPARATION, 100290,
                   RPField::JobSeparation) {}

CRPRelayFeedItem::CRPRelayFeedItem(int hopper)
    : CRPChoiceItem(hopper == 0 ? IDS_TRAY_RELAY : 0, IDS_CHOICES_ENABLE,
                    hopper == 0 ? IDS_DESC_TRAY_RELAY : IDS_DESC_HOPPER_RELAY, 100050 + hopper, hopper) {
    if (hopper != 0) m_name = RPFormat(RPLoadString(IDS_HOPPER_RELAY), hopper);
    m_iconIds = {IDI_ON, IDI_OFF};
}

DWORD CRPRelayFeedItem::Bit() const { return GetParameter() == 0 ? 0x80000000u : 1u << (GetParameter() - 1); }

int CRPRelayFeedItem::ReadPosition(CRPVariables& record) {
    return (record.GetDword(RPField::RelayFeed) & Bit()) ? 0 : 1;
}

void CRPRelayFeedItem::StorePosition(CRPVariables& record, int position) {
    DWORD value = record.GetDword(RPField::RelayFeed);
    record.SetDword(RPField::RelayFeed, position == 0 ? (value | Bit()) : (value & ~Bit()));
}

// ---------------------------------------------------------------------------------------------
// Flag bits whose value is the position.

CRPFlagBitItem::CRPFlagBitItem(UINT nameId, UINT choicesId, UINT descriptionId, UINT helpTopic,
                               RPFlagByte flag, BYTE bit, int parameter)
    : CRPChoiceItem(nameId, choicesId, descriptionId, helpTopic, parameter), m_flag(flag), m_bit(bit) {}

int CRPFlagBitItem::ReadPosition(CRPVariables& record) { return record.GetFlag(m_flag, m_bit) ? 1 : 0; }

void CRPFlagBitItem::StorePosition(CRPVariables& record, int position) {
    record.EditFlag(m_flag, m_bit, position == 1);
}

CRPAutoReductionItem::CRPAutoReductionItem()
    : CRPFlagBitItem(IDS_AUTO_REDUCTION, IDS_CHOICES_ENABLE, IDS_DESC_AUTO_REDUCTION, 100040, RPFLAG_G,
                     RPBit::AutoReductionOff) {
    m_iconIds = {IDI_ON, IDI_OFF};
}

CRPBuzzerItem::CRPBuzzerItem()
    : CRPFlagBitItem(IDS_BUZZER, IDS_CHOICES_BUZZER, IDS_DESC_BUZZER, 100260, RPFLAG_C, RPBit::BuzzerSilent) {
    m_iconIds = {IDI_BUZZER_ON, IDI_BUZZER_OFF};
}

CRPReductionRatioItem::CRPReductionRatioItem()
    : CRPFlagBitItem(IDS_B4A4, IDS_CHOICES_B4A4, IDS_DESC_B4A4, 100300, RPFLAG_B, RPBit::B4A4TwoThirds) {
    m_iconIds = {IDI_RATIO_45, IDI_RATIO_23};
}

CRPHopperTypeItem::CRPHopperTypeItem(int hopper)
    : CRPFlagBitItem(0, IDS_CHOICES_HOPPER_TYPE, IDS_DESC_HOPPER_TYPE, 100278 + hopper, RPFLAG_G,
                     hopper == 2 ? RPBit::Hopper2Is500 : RPBit::Hopper3Is500, hopper) {
    m_name = RPFormat(RPLoadString(IDS_HOPPER_TYPE), hopper);
    m_iconIds = {IDI_HOPPER_250, IDI_HOPPER_500};
}

// ---------------------------------------------------------------------------------------------
// Orientation, tray paper size and power saving.

CRPOrientationItem::CRPOrientationItem()
    : CRPChoiceItem(IDS_ORIENTATION, IDS_CHOICES_ORIENTATION, IDS_DESC_ORIENTATION, 100160) {
    m_iconIds = {IDI_PORTRAIT, IDI_LANDSCAPE};
}

int CRPOrientationItem::ReadPosition(CRPVariables& record) {
    return record.GetDword(RPField::Orientation) == 1 ? 1 : 0;
}

void CRPOrientationItem::StorePosition(CRPVariables& record, int position) {
    record.SetDword(RPField::Orientation, position == 1 ? 1 : 0);
}

CRPTrayPaperSizeItem::CRPTrayPaperSizeItem()
    : CRPChoiceItem(IDS_TRAY_PAPER_SIZE, IDS_CHOICES_PAPER, IDS_DESC_TRAY_PAPER_SIZE, 100060) {
    // ﾚﾀｰ, A3, A4 both ways, A5, B4, B5, はがき, 封筒, 往復はがき.
    m_iconIds = {IDI_PAPER_SMALL, IDI_PAPER_LARGE, IDI_PORTRAIT,    IDI_LANDSCAPE,   IDI_PAPER_SMALL,
                 IDI_PAPER_LARGE, IDI_PAPER_SMALL, IDI_PAPER_SMALL, IDI_PAPER_SMALL, IDI_PAPER_SMALL};
}

int CRPTrayPaperSizeItem::ReadPosition(CRPVariables& record) {
    const DWORD code = record.GetDword(RPField::TrayPaperSize);
    auto found = std::find(kPaperCodes.begin(), kPaperCodes.end(), code);
    if (found == kPaperCodes.end()) return 0;
    int position = static_cast<int>(found - kPaperCodes.begin());
    if (position == kA4Portrait && record.GetDword(RPField::TrayLandscape) == 1) position = kA4Landscape;
    return position;
}

void CRPTrayPaperSizeItem::StorePosition(CRPVariables& record, int position) {
    record.SetDword(RPField::TrayPaperSize, kPaperCodes[static_cast<std::size_t>(position)]);
    record.SetDword(RPField::TrayLandscape, position == kA4Portrait ? 0 : 1);
}

CRPPowerSavingItem::CRPPowerSavingItem() : CRPChoiceItem(IDS_POWER_SAVING, 0, IDS_DESC_POWER_SAVING, 100270) {
    for (UINT id = IDS_POWER_OFF; id <= IDS_POWER_90; ++id) m_choices.push_back(RPLoadString(id));
    m_iconIds = {IDI_POWER_OFF, IDI_POWER_5, IDI_POWER_10, IDI_POWER_30, IDI_POWER_60, IDI_POWER_90};
}

int CRPPowerSavingItem::ReadPosition(CRPVariables& record) {
    if (record.GetDword(RPField::PowerSaving) == 0) return 0;
    const DWORD minutes = record.GetDword(RPField::PowerSavingTime);
    auto found = std::find(kPowerSavingMinutes.begin(), kPowerSavingMinutes.end(), minutes);
    if (found == kPowerSavingMinutes.end()) return kPowerSavingUnlisted;
    return static_cast<int>(found - kPowerSavingMinutes.begin());
}

void CRPPowerSavingItem::StorePosition(CRPVariables& record, int position) {
    record.SetDword(RPField::PowerSaving, position == 0 ? 0 : 1);
    record.SetDword(RPField::PowerSavingTime, kPowerSavingMinutes[static_cast<std::size_t>(position)]);
}

// ---------------------------------------------------------------------------------------------
// The paper source.

CRPPaperSourceItem::CRPPaperSourceItem() : CRPChoiceItem(IDS_PAPER_SOURCE, 0, IDS_DESC_SOURCE_MANY, 100130) {}

void CRPPaperSourceItem::Refresh() { BuildChoices(); }

void CRPPaperSourceItem::BuildChoices() {
    m_choices.clear();
    m_binIds.clear();
    m_iconIds.clear();
    if (!m_model) return;
    const std::vector<std::string> paperNames = RPSplitChoices(RPLoadString(IDS_CHOICES_PAPER));
    for (const hub::BinEntryRecord& bin : m_model->Printer().bins) {
        std::string text;
        if (bin.source == hub::kSourceFurther) {
            text = RPLoadString(IDS_SOURCE_FEEDER);
        } else if (bin.source == hub::kSourceTray) {
            text = RPLoadString(IDS_SOURCE_TRAY);
        } else if (bin.source >= 1 && bin.source <= 4) {
            text = RPFormat(RPLoadString(IDS_SOURCE_HOPPER), bin.source);
            // Only the four kinds have a text; the strings after them are no kind names.
            if (bin.kind >= 1 && bin.kind <= 4) text += RPLoadString(IDS_BIN_KIND_BASE + bin.kind);
            auto code = std::find(kPaperCodes.begin(), kPaperCodes.end(), bin.paperSize);
            std::size_t row = static_cast<std::size_t>(code - kPaperCodes.begin());
            if (code != kPaperCodes.end() && row < paperNames.size()) text += RPBeforeComma(paperNames[row]);
        } else {
            continue;  // not a paper source of this printer
        }
        m_choices.push_back(text);
        m_binIds.push_back(bin.source);
        m_iconIds.push_back(bin.source == hub::kSourceFurther ? IDI_SOURCE_FEEDER
                            : bin.source == hub::kSourceTray  ? IDI_SOURCE_TRAY
                                                              : IDI_SOURCE_HOPPER);
    }
}

std::string CRPPaperSourceItem::GetDescription() {
    if (m_choices.size() == 2) return RPLoadString(IDS_DESC_SOURCE_TWO);
    return RPFormat(RPLoadString(IDS_DESC_SOURCE_MANY), static_cast<int>(m_choices.size()) - 1);
}

int CRPPaperSourceItem::ReadPosition(CRPVariables& record) {
    const DWORD id = record.GetDword(RPField::PaperSource);
    auto found = std::find(m_binIds.begin(), m_binIds.end(), id);
    return found == m_binIds.end() ? 0 : static_cast<int>(found - m_binIds.begin());
}

void CRPPaperSourceItem::StorePosition(CRPVariables& record, int position) {
    record.SetDword(RPField::PaperSource, m_binIds[static_cast<std::size_t>(position)]);
}

// ---------------------------------------------------------------------------------------------
// The country character set: stored codes 0, 2, 3, 4, 5 for the five choices.

CRPCountryItem::CRPCountryItem() : CRPChoiceItem(IDS_COUNTRY, IDS_CHOICES_COUNTRY, IDS_DESC_COUNTRY, 100090) {
    m_iconIds.assign(m_choices.size(), IDI_COUNTRY);
}

int CRPCountryItem::ReadPosition(CRPVariables& record) {
    static constexpr int kPositionOfCode[8] = {0, 4, 1, 2, 3, 4, 4, 4};
    return kPositionOfCode[record.GetFlags(RPFLAG_A, RPBit::CountryMask)];
}

void CRPCountryItem::StorePosition(CRPVariables& record, int position) {
    record.EditFlags(RPFLAG_A, RPBit::CountryMask, static_cast<BYTE>(position == 0 ? 0 : position + 1));
}

// ---------------------------------------------------------------------------------------------
// Value lists, copies and the hopper paper sizes.

CRPValueListItem::CRPValueListItem(UINT nameId, UINT choicesId, UINT descriptionId, UINT helpTopic,
                                   RPField field)
    : CRPChoiceItem(nameId, choicesId, descriptionId, helpTopic), m_field(field) {}

int CRPValueListItem::ReadPosition(CRPVariables& record) {
    const DWORD value = record.GetDword(m_field);
    return value < m_choices.size() ? static_cast<int>(value) : -1;
}

void CRPValueListItem::StorePosition(CRPVariables& record, int position) {
    record.SetDword(m_field, static_cast<DWORD>(position));
}

CRPMemoryAllocationItem::CRPMemoryAllocationItem()
    : CRPValueListItem(IDS_MEMORY_ALLOCATION, IDS_CHOICES_MEMORY, IDS_DESC_MEMORY, 100110,
                       RPField::MemoryAllocation) {
    m_iconIds.assign(m_choices.size(), IDI_MEMORY);
}

bool CRPMemoryAllocationItem::Initialize(CRPModel* model) {
    if (!CRPValueListItem::Initialize(model)) return false;
    if (CRPVariables* record = Record(); record && record->GetDword(m_field) > 3)
        record->SetDword(m_field, 0);
    return true;
}

bool CRPMemoryAllocationItem::IsEnabled() { return m_model && m_model->Printer().memory > kMinimumMemory; }

std::string CRPMemoryAllocationItem::GetDescription() {
    return RPLoadString(IsEnabled() ? IDS_DESC_MEMORY : IDS_DESC_MEMORY_OFF);
}

CRPTrayPaperTypeItem::CRPTrayPaperTypeItem()
    : CRPValueListItem(IDS_TRAY_PAPER_TYPE, IDS_CHOICES_PAPER_TYPE, IDS_DESC_TRAY_PAPER_TYPE, 100250,
                       RPField::TrayPaperType) {
    m_iconIds = {IDI_PAPER_PLAIN, IDI_PAPER_THICK, IDI_PAPER_OHP};
}

int CRPTrayPaperTypeItem::ReadPosition(CRPVariables& record) {
    if (record.GetDword(m_field) > 2) record.SetDword(m_field, 0);
    return CRPValueListItem::ReadPosition(record);
}

CRPCopiesItem::CRPCopiesItem() : CRPChoiceItem(IDS_COPIES, 0, IDS_DESC_COPIES, 100150) {
    for (int n = 1; n <= kMaxCopies; ++n) m_choices.push_back(std::to_string(n));
    m_iconIds = {IDI_COPIES_ONE, IDI_COPIES_MANY};
}

int CRPCopiesItem::GetIconSlot() {
    int position = GetPosition();
    return position < 0 ? -1 : (position == 0 ? 0 : 1);
}

bool CRPCopiesItem::Initialize(CRPModel* model) {
    if (!CRPChoiceItem::Initialize(model)) return false;
    if (CRPVariables* record = Record()) {
        DWORD copies = record->GetDword(RPField::Copies);
        if (copies == 0 || copies > kMaxCopies) record->SetDword(RPField::Copies, 1);
    }
    return true;
}

int CRPCopiesItem::ReadPosition(CRPVariables& record) {
    DWORD copies = record.GetDword(RPField::Copies);
    return copies >= 1 && copies <= kMaxCopies ? static_cast<int>(copies) - 1 : -1;
}

void CRPCopiesItem::StorePosition(CRPVariables& record, int position) {
    record.SetDword(RPField::Copies, static_cast<DWORD>(position + 1));
}

CRPHopperPaperSizeItem::CRPHopperPaperSizeItem(int binPosition, WORD hopper)
    : CRPChoiceItem(0, IDS_CHOICES_HOPPER_PAPER, IDS_DESC_HOPPER_PAPER, 100240 + binPosition, binPosition),
      m_hopper(hopper) {
    m_name = RPFormat(RPLoadString(IDS_HOPPER_PAPER_SIZE), hopper);
    m_iconIds = {IDI_HOPPER_AUTO, IDI_HOPPER_LETTER};
}

bool CRPHopperPaperSizeItem::IsEnabled() {
    CRPVariables* record = Record();
    if (!record) return true;
    if (m_hopper == 2) return !record->GetFlag(RPFLAG_G, RPBit::Hopper2Is500);
    if (m_hopper == 3) return !record->GetFlag(RPFLAG_G, RPBit::Hopper3Is500);
    return true;
}

std::string CRPHopperPaperSizeItem::GetDescription() {
    return RPFormat(RPLoadString(IsEnabled() ? IDS_DESC_HOPPER_PAPER : IDS_DESC_HOPPER_PAPER_OFF), m_hopper);
}

int CRPHopperPaperSizeItem::ReadPosition(CRPVariables& record) {
    return (record.GetDword(RPField::LetterFixedHoppers) >> GetParameter()) & 1u ? 1 : 0;
}

void CRPHopperPaperSizeItem::StorePosition(CRPVariables& record, int position) {
    const DWORD bit = 1u << GetParameter();
    DWORD value = record.GetDword(RPField::LetterFixedHoppers);
    record.SetDword(RPField::LetterFixedHoppers, position == 1 ? (value | bit) : (value & ~bit));
}
