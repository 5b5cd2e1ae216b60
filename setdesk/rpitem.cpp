// The setting objects of the tree: the base, the headings, the root, the page count and the
// group settings; the value settings follow in rpchoiceitems.cpp.
#include "rpitem.h"

#include "paneres.h"
#include "resource.h"
#include "rptext.h"

CRPItem::CRPItem(UINT nameId, UINT helpTopic, int parameter)
    : m_helpTopic(helpTopic), m_parameter(parameter) {
    if (nameId != 0) m_name = RPLoadString(nameId);
}

CRPItem::~CRPItem() {
    // Siblings are released one after another rather than through nested destructors, so that
    // a long list does not recurse once per item.
    std::unique_ptr<CRPItem> next = std::move(m_next);
    while (next) next = std::move(next->m_next);
}

bool CRPItem::Initialize(CRPModel* model) {
    if (!model) return false;
    m_model = model;
    Refresh();
    return true;
}

void CRPItem::Refresh() {}

std::string CRPItem::GetText() { return m_name; }

void CRPItem::Step(RPStep) {}

int CRPItem::Apply() { return 0; }

int CRPItem::GetImage() {
    int slot = GetIconSlot();
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_images.size()) return -1;
    return m_images[static_cast<std::size_t>(slot)];
}

int CRPItem::GetIconSlot() { return m_choices.empty() ? 0 : GetPosition(); }

void CRPItem::AddImages(HIMAGELIST list) {
    if (!list || !m_images.empty()) return;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    for (UINT id : m_iconIds) {
        // The tree takes the small picture of the icon, the pane the large one.
        auto small =
            static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_SHARED));
        m_images.push_back(small ? ImageList_AddIcon(list, small) : -1);
        m_icons.push_back(LoadIconA(instance, MAKEINTRESOURCEA(id)));
    }
}

HICON CRPItem::GetIcon() {
    if (m_icons.size() != m_iconIds.size()) {
        // Not added to an image list yet: the pane still shows the icon.
        m_icons.clear();
        for (UINT id : m_iconIds)
            m_icons.push_back(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)));
    }
    int slot = GetIconSlot();
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_icons.size()) return nullptr;
    return m_icons[static_cast<std::size_t>(slot)];
}

void CRPItem::ShowPane(int nCmdShow) {
    if (!m_pane) return;
    if (nCmdShow != SW_HIDE) m_pane->Update();
    m_pane->Show(nCmdShow);
}

void CRPItem::RefreshWithPane() {
    Refresh();
    if (m_pane) m_pane->Update();
}

bool CRPItem::IsEnabled() { return true; }

std::string CRPItem::GetDescription() { return {}; }

int CRPItem::GetPosition() { return -1; }

CRPTextItem::CRPTextItem(UINT nameId, UINT textId, UINT helpTopic)
    : CRPItem(nameId, helpTopic), m_text(RPLoadString(textId)) {
    m_iconIds = {IDI_HEADING};
}

CRPRootItem::CRPRootItem() : CRPItem(0, 100010) {
    for (UINT id = IDI_PRINTER_FIRST; id <= IDI_PRINTER_LAST; ++id) m_iconIds.push_back(id);
}

int RPPrinterPicture(const std::vector<hub::BinEntryRecord>& bins) {
    // Each expansion hopper counts 0 when absent, 2 for the 500-sheet kind, 1 for any other.
    int b = 0, c = 0;
    for (const hub::BinEntryRecord& bin : bins) {
        int kind = bin.kind == 3 ? 2 : 1;
        if (bin.source == 2) b = kind;
        if (bin.source == 3) c = kind;
    }
    const int other = b != 1 ? 1 : 0;
    if (c == 0) return b == 0 ? 0 : 1 + other;
    return (c == 1 ? 3 : 5) + other;
}

int CRPRootItem::GetIconSlot() { return m_model ? RPPrinterPicture(m_model->Printer().bins) : 0; }

std::string CRPRootItem::GetPaneCaption() {
    return m_model ? m_model->printerName + RPLoadString(IDS_STATE_OF) : std::string();
}

void CRPRootItem::Refresh() {
    if (!m_model) return;
    m_model->RefreshState();
    m_name =
        m_model->printerName + RPFormat(RPLoadString(IDS_PRINTER_ON_PORT), m_model->Printer().port.portName);
}

std::string CRPRootItem::GetText() { return m_name; }

std::string CRPRootItem::GetDescription() { return m_model ? m_model->stateText : std::string(); }

CRPPageCountItem::CRPPageCountItem() : CRPItem(IDS_PAGE_COUNT, 101000) { m_iconIds = {IDI_PAGE_COUNT}; }

std::string CRPPageCountItem::GetDescription() {
    LONG count = m_model ? m_model->GetPageCount() : -1;
    if (count < 0) return RPLoadString(IDS_PAGE_COUNT_WAITING_TEXT);
    return RPFormat(RPLoadString(IDS_PAGE_COUNT_TEXT), static_cast<int>(count));
}

std::string CRPPageCountItem::GetText() {
    std::string value;
    LONG count = m_model ? m_model->GetPageCount() : -1;
    if (!m_model)
        value = RPLoadString(IDS_UNKNOWN);
    else if (count < 0)
        value = RPLoadString(IDS_PAGE_COUNT_WAITING);
    else
        value = std::to_string(count);
    return m_name + RPLoadString(IDS_VALUE_SEPARATOR) + value;
}

CRPGroupItem::CRPGroupItem(UINT nameId, UINT buttonId, UINT descriptionId, UINT dialogId, UINT helpTopic)
    : CRPItem(nameId, helpTopic),
      m_button(RPLoadString(buttonId)),
      m_description(RPLoadString(descriptionId)),
      m_dialogId(dialogId) {
    m_iconIds = {IDI_GROUP};
}

std::string CRPGroupItem::GetPaneCaption() {
    if (RPContains(m_name, RPLoadString(IDS_SETTING_WORD))) return m_name;
    return m_name + RPLoadString(IDS_SETTING_OF);
}

void CRPGroupItem::Step(RPStep) {
    if (m_model && Record() && IsEnabled()) m_model->RunDetailDialog(m_dialogId);
}

int CRPGroupItem::Apply() {
    if (!m_model || !Record() || !IsEnabled()) return 0;
    return m_model->RunDetailDialog(m_dialogId);
}

CRPDuplexGroupItem::CRPDuplexGroupItem()
    : CRPGroupItem(IDS_DUPLEX, IDS_BUTTON_DUPLEX, IDS_DESC_DUPLEX, 1700, 100210) {}

bool CRPDuplexGroupItem::IsEnabled() { return m_model && RPHasDuplexUnit(m_model->Printer().options); }

namespace {

// Appends item after last (or as the first of the list) and returns the new last item.
CRPItem* append(std::unique_ptr<CRPItem>& head, CRPItem* last, std::unique_ptr<CRPItem> item) {
    CRPItem* raw = item.get();
    if (last)
        last->SetNext(std::move(item));
    else
        head = std::move(item);
    return raw;
}

// The relay feed bits are 0 to 2: a hopper beyond the third has no bit of its own to store.
constexpr int kRelayHoppers = 3;
// The letter-fixed field holds bits 0 to 2: a bin beyond position 2 has no bit it could use
// without making the record one the printer refuses.
constexpr int kLetterFixedPositions = 3;

bool isHopper(WORD id) { return id >= 1 && id <= 4; }

}  // namespace

std::unique_ptr<CRPItem> RPBuildSettingTree(const CRPModel& model, bool showPageCount) {
    const std::vector<hub::BinEntryRecord>& bins = model.Printer().bins;

    // Windows/DOS AP用設定.
    std::unique_ptr<CRPItem> windows;
    CRPItem* last = nullptr;
    last = append(windows, last, std::make_unique<CRPAutoReductionItem>());
    last = append(windows, last, std::make_unique<CRPPowerSavingItem>());
    last = append(windows, last, std::make_unique<CRPBuzzerItem>());
    last = append(windows, last, std::make_unique<CRPRelayFeedItem>(0));
    int relay = 0;
    for (const hub::BinEntryRecord& bin : bins) {
        if (isHopper(bin.source) && relay < kRelayHoppers)
            last = append(windows, last, std::make_unique<CRPRelayFeedItem>(++relay));
    }
    for (const hub::BinEntryRecord& bin : bins) {
        if (bin.source == 2 || bin.source == 3)
            last = append(windows, last, std::make_unique<CRPHopperTypeItem>(bin.source));
    }
    last = append(windows, last, std::make_unique<CRPTrayPaperSizeItem>());
    last = append(windows, last, std::make_unique<CRPTrayPaperTypeItem>());
    for (std::size_t i = 0; i < bins.size() && i < kLetterFixedPositions; ++i) {
        if (isHopper(bins[i].source))
            last = append(windows, last,
                          std::make_unique<CRPHopperPaperSizeItem>(static_cast<int>(i), bins[i].source));
    }
    last = append(windows, last, std::make_unique<CRPZeroSlashItem>(0));
    last = append(windows, last, std::make_unique<CRPZeroSlashItem>(1));
    last = append(windows, last, std::make_unique<CRPCountryItem>());
    last = append(windows, last, std::make_unique<CRPReductionRatioItem>());
    last = append(windows, last, std::make_unique<CRPPageProtectItem>());
    append(windows, last, std::make_unique<CRPMemoryAllocationItem>());

    // 用紙, under DOS AP用設定.
    std::unique_ptr<CRPItem> paperItems;
    last = nullptr;
    last = append(paperItems, last, std::make_unique<CRPPaperSourceItem>());
    last = append(paperItems, last, std::make_unique<CRPJobSeparationItem>());
    last = append(paperItems, last, std::make_unique<CRPCopiesItem>());
    last = append(paperItems, last, std::make_unique<CRPOrientationItem>());
    append(paperItems, last,
           std::make_unique<CRPGroupItem>(IDS_ADVANCED_PAPER, IDS_BUTTON_ADVANCED_PAPER,
                                          IDS_DESC_ADVANCED_PAPER, 1100, 100170));

    // DOS AP用設定.
    std::unique_ptr<CRPItem> dos;
    last = nullptr;
    auto paper = std::make_unique<CRPTextItem>(IDS_GROUP_PAPER, IDS_GROUP_PAPER_TEXT, 100120);
    paper->SetChild(std::move(paperItems));
    last = append(dos, last, std::move(paper));
    last = append(dos, last,
                  std::make_unique<CRPGroupItem>(IDS_FONTS, IDS_BUTTON_FONTS, IDS_DESC_FONTS, 1200, 100180));
    last = append(dos, last,
                  std::make_unique<CRPGroupItem>(IDS_PRINT_QUALITY, IDS_BUTTON_PRINT_QUALITY,
                                                 IDS_DESC_PRINT_QUALITY, 1300, 100190));
    last = append(dos, last,
                  std::make_unique<CRPGroupItem>(IDS_PORT_EMULATION, IDS_BUTTON_PORT_EMULATION,
                                                 IDS_DESC_PORT_EMULATION, 1400, 100200));
    last = append(dos, last,
                  std::make_unique<CRPGroupItem>(IDS_ENVIRONMENT, IDS_BUTTON_ENVIRONMENT,
                                                 IDS_DESC_ENVIRONMENT, 1500, 100230));
    if (RPHasDuplexPage(model.Printer().options))
        last = append(dos, last, std::make_unique<CRPDuplexGroupItem>());
    append(dos, last,
           std::make_unique<CRPGroupItem>(IDS_OTHER, IDS_BUTTON_OTHER, IDS_DESC_OTHER, 1600, 100220));

    // The headings under the root.
    std::unique_ptr<CRPItem> top;
    last = nullptr;
    auto windowsGroup = std::make_unique<CRPTextItem>(IDS_GROUP_WINDOWS, IDS_GROUP_WINDOWS_TEXT, 100020);
    windowsGroup->SetChild(std::move(windows));
    last = append(top, last, std::move(windowsGroup));
    auto dosGroup = std::make_unique<CRPTextItem>(IDS_GROUP_DOS, IDS_GROUP_DOS_TEXT, 100030);
    dosGroup->SetChild(std::move(dos));
    last = append(top, last, std::move(dosGroup));
    if (showPageCount) append(top, last, std::make_unique<CRPPageCountItem>());
    return top;
}
