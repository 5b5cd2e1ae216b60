// The settings of the tree. Each tree item is a CRPItem: it knows its name, its choices and its
// description from the string table, reads its current choice from the working record, steps
// through its choices, and stores a chosen one back, setting the change marks of flag bits.
// Each setting has its icons (one per choice) and, once the view created it, its pane.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

#include "rpmodel.h"
#include "rppane.h"

enum class RPStep { Forward, Backward };

class CRPItem {
public:
    CRPItem(UINT nameId, UINT helpTopic, int parameter = 0);
    virtual ~CRPItem();
    CRPItem(const CRPItem&) = delete;
    CRPItem& operator=(const CRPItem&) = delete;

    // Attaches the setting to the document and reads its value (correcting the values it
    // corrects when first read). False without a document.
    virtual bool Initialize(CRPModel* model);
    // Brings what the setting knows back in line with the working record.
    virtual void Refresh();
    // The tree text: the name, and for value settings " : " and the current choice ("不明"
    // while the setting is not attached or there is no record).
    virtual std::string GetText();

    CRPItem* GetNext() const { return m_next.get(); }
    CRPItem* GetChild() const { return m_child.get(); }
    void SetNext(std::unique_ptr<CRPItem> next) { m_next = std::move(next); }
    void SetChild(std::unique_ptr<CRPItem> child) { m_child = std::move(child); }

    // Moves the stored value to the next or previous choice, wrapping at both ends; nothing
    // happens for an unavailable setting. Group settings run their dialog instead.
    virtual void Step(RPStep direction);
    // Stores the choice the pane selected (SelectChoice); 0 when nothing was applied.
    virtual int Apply();
    // The image-list index of the current choice's icon, or -1 before AddImages.
    virtual int GetImage();
    void SetImages(std::vector<int> images) { m_images = std::move(images); }
    // Loads the setting's icons into the image list (the first time only).
    void AddImages(HIMAGELIST list);
    // The current choice's icon for the pane (32 by 32), or NULL.
    HICON GetIcon();
    // The icon resources, one per choice (settings without choices have one).
    const std::vector<UINT>& GetIconIds() const { return m_iconIds; }
    // Which of the icons shows the current choice: its position by default; -1 for none.
    virtual int GetIconSlot();

    // The pane template (1900 text, 2000 spin, 2100-2300 list of 2, 3, 4 lines, 2400 slider,
    // 2500 button) and the caption of its group frame.
    virtual UINT GetPaneTemplate() { return 1900; }
    virtual std::string GetPaneCaption() { return m_name; }
    void SetPane(std::unique_ptr<CRPPane> pane) { m_pane = std::move(pane); }
    CRPPane* GetPane() const { return m_pane.get(); }
    void DestroyPane() { m_pane.reset(); }
    // Brings the pane up to date, then shows or hides it.
    void ShowPane(int nCmdShow);
    // The setting is brought in line with the record, its pane too.
    void RefreshWithPane();
    bool FocusPane() { return m_pane && m_pane->Focus(); }
    void SyncPane() {
        if (m_pane) m_pane->Sync();
    }
    // False while the printer cannot take this setting.
    virtual bool IsEnabled();
    virtual UINT GetHelpTopic() const { return m_helpTopic; }

    const std::string& GetName() const { return m_name; }
    // The text under the setting in its pane (the unavailable variant where one exists).
    virtual std::string GetDescription();
    // The choices as listed; empty for settings without a list.
    const std::vector<std::string>& GetChoices() const { return m_choices; }
    // The position of the current choice, or -1 when there is none to show.
    virtual int GetPosition();
    // The pane's selection, stored by the next Apply.
    void SelectChoice(int position) { m_selected = position; }
    // The hopper number, bin position or half/full-width switch of a numbered setting.
    int GetParameter() const { return m_parameter; }
    // True when a change of this setting changes what other settings offer, so that every
    // setting is refreshed after it.
    virtual bool RefreshesAll() const { return false; }

protected:
    CRPVariables* Record() const { return m_model ? m_model->Working() : nullptr; }

    CRPModel* m_model = nullptr;
    std::string m_name;
    std::vector<std::string> m_choices;
    std::vector<int> m_images;
    std::vector<UINT> m_iconIds;
    int m_selected = -1;

private:
    UINT m_helpTopic;
    int m_parameter;
    std::vector<HICON> m_icons;
    std::unique_ptr<CRPPane> m_pane;
    std::unique_ptr<CRPItem> m_next;
    std::unique_ptr<CRPItem> m_child;
};

// A setting with a list of choices stored in the working record. Derived classes say how a
// position is read from the record and how it is stored.
class CRPChoiceItem : public CRPItem {
public:
    CRPChoiceItem(UINT nameId, UINT choicesId, UINT descriptionId, UINT helpTopic, int parameter = 0);

    std::string GetText() override;
    void Step(RPStep direction) override;
    int Apply() override;
    std::string GetDescription() override;
    int GetPosition() override;
    // A list of as many lines as there are choices, at most 4.
    UINT GetPaneTemplate() override;
    // The name followed by "の設定".
    std::string GetPaneCaption() override;
    // The position the pane shows: the one chosen there and not yet applied, else the current.
    int GetSelected() { return m_selected >= 0 ? m_selected : GetPosition(); }

protected:
    // Positions are within the choices; ReadPosition may correct an out-of-range value.
    virtual int ReadPosition(CRPVariables& record) = 0;
    virtual void StorePosition(CRPVariables& record, int position) = 0;
    // Where the description has "%d", the number that fills it.
    virtual int DescriptionNumber() const { return GetParameter(); }

    UINT m_descriptionId;
};

// An on/off 32-bit field listed on first; position 0 means the field is 1.
class CRPOnOffItem : public CRPChoiceItem {
public:
    CRPOnOffItem(UINT nameId, UINT choicesId, UINT descriptionId, UINT helpTopic, RPField field);

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;

private:
    RPField m_field;
};

// 半角ｾﾞﾛのｽﾗｯｼｭ and 全角ｾﾞﾛのｽﾗｯｼｭ; the parameter is 0 for half-width, 1 for full-width.
class CRPZeroSlashItem : public CRPOnOffItem {
public:
    explicit CRPZeroSlashItem(int fullWidth);
};

// ﾍﾟｰｼﾞﾌﾟﾛﾃｸﾄ: only with more than 8192 KB of printer memory.
class CRPPageProtectItem : public CRPOnOffItem {
public:
    CRPPageProtectItem();
    bool IsEnabled() override;
    std::string GetDescription() override;
};

// ｼﾞｮﾌﾞｾﾊﾟﾚｰﾄ.
class CRPJobSeparationItem : public CRPOnOffItem {
public:
    CRPJobSeparationItem();
};

// Relay feed of the tray (number 0, bit 31) or of hopper n (bit n-1); position 0 when set.
class CRPRelayFeedItem : public CRPChoiceItem {
public:
    explicit CRPRelayFeedItem(int hopper);

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;

private:
    DWORD Bit() const;
};

// A flag bit whose value is the position; storing it marks the bit.
class CRPFlagBitItem : public CRPChoiceItem {
public:
    CRPFlagBitItem(UINT nameId, UINT choicesId, UINT descriptionId, UINT helpTopic, RPFlagByte flag, BYTE bit,
                   int parameter = 0);

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;

private:
    RPFlagByte m_flag;
    BYTE m_bit;
};

class CRPAutoReductionItem : public CRPFlagBitItem {
public:
    CRPAutoReductionItem();
};

class CRPBuzzerItem : public CRPFlagBitItem {
public:
    CRPBuzzerItem();
};

class CRPReductionRatioItem : public CRPFlagBitItem {
public:
    CRPReductionRatioItem();
};

// ﾎｯﾊﾟ%dの種類 of hopper 2 (bit 3) or 3 (bit 4); its value decides the hopper paper sizes'
// availability, so a change refreshes every setting.
class CRPHopperTypeItem : public CRPFlagBitItem {
public:
    explicit CRPHopperTypeItem(int hopper);
    bool RefreshesAll() const override { return true; }
};

// 印刷方向; only the value 1 shows as landscape.
class CRPOrientationItem : public CRPChoiceItem {
public:
    CRPOrientationItem();

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;
};

// ﾄﾚｰの用紙ｻｲｽﾞ from the paper table; stores the code and the tray landscape field.
class CRPTrayPaperSizeItem : public CRPChoiceItem {
public:
    CRPTrayPaperSizeItem();

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;
};

// 節電ﾓｰﾄﾞ, off or one of five times, on the power saving and time fields.
class CRPPowerSavingItem : public CRPChoiceItem {
public:
    CRPPowerSavingItem();
    UINT GetPaneTemplate() override { return 2400; }

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;
};

// 給紙方法, one choice per usable bin of the bin list, storing its identifier.
class CRPPaperSourceItem : public CRPChoiceItem {
public:
    CRPPaperSourceItem();
    void Refresh() override;
    std::string GetDescription() override;
    // The bin identifier of each choice.
    const std::vector<WORD>& GetBinIds() const { return m_binIds; }

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;

private:
    void BuildChoices();
    std::vector<WORD> m_binIds;
};

// 国別文字ｾｯﾄ: the 3-bit country code of byte 144.
class CRPCountryItem : public CRPChoiceItem {
public:
    CRPCountryItem();

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;
};

// A 32-bit field whose value is the position: ﾒﾓﾘ割り当て and ﾄﾚｰの用紙の種類.
class CRPValueListItem : public CRPChoiceItem {
public:
    CRPValueListItem(UINT nameId, UINT choicesId, UINT descriptionId, UINT helpTopic, RPField field);

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;
    RPField m_field;
};

// ﾒﾓﾘ割り当て: a value above 3 becomes 0 when the setting is initialised; only with more than
// 8192 KB of printer memory.
class CRPMemoryAllocationItem : public CRPValueListItem {
public:
    CRPMemoryAllocationItem();
    bool Initialize(CRPModel* model) override;
    bool IsEnabled() override;
    std::string GetDescription() override;
};

// ﾄﾚｰの用紙の種類: a value above 2 becomes 0 whenever it is read.
class CRPTrayPaperTypeItem : public CRPValueListItem {
public:
    CRPTrayPaperTypeItem();

protected:
    int ReadPosition(CRPVariables& record) override;
};

// 印刷部数: the number 1 to 99 (position = number - 1); a value outside becomes 1 when the
// setting is initialised.
class CRPCopiesItem : public CRPChoiceItem {
public:
    CRPCopiesItem();
    bool Initialize(CRPModel* model) override;
    UINT GetPaneTemplate() override { return 2000; }
    // Icon 10067 for one copy, 10018 for more.
    int GetIconSlot() override;

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;
};

// ﾎｯﾊﾟ%dの用紙ｻｲｽﾞ for the bin at position i of the bin list: bit i of the letter-fixed field.
// A 500-sheet hopper 2 or 3 cannot be fixed to Letter.
class CRPHopperPaperSizeItem : public CRPChoiceItem {
public:
    CRPHopperPaperSizeItem(int binPosition, WORD hopper);
    bool IsEnabled() override;
    std::string GetDescription() override;

protected:
    int ReadPosition(CRPVariables& record) override;
    void StorePosition(CRPVariables& record, int position) override;

private:
    WORD m_hopper;
};

// A setting without a value: a heading of the tree with a text in its pane.
class CRPTextItem : public CRPItem {
public:
    CRPTextItem(UINT nameId, UINT textId, UINT helpTopic);
    std::string GetText() override { return m_name; }
    std::string GetDescription() override { return m_text; }

private:
    std::string m_text;
};

// The printer at the root of the tree: its name and port, and the state text.
class CRPRootItem : public CRPItem {
public:
    CRPRootItem();
    void Refresh() override;
    std::string GetText() override;
    std::string GetDescription() override;
    // The printer name followed by "の状態".
    std::string GetPaneCaption() override;
    // The printer picture of the bin list (10094 to 10100).
    int GetIconSlot() override;
};

// Which printer picture (0 for 10094 up to 6 for 10100) shows the expansion hoppers 2 and 3 of a
// bin list.
int RPPrinterPicture(const std::vector<hub::BinEntryRecord>& bins);

// 総印刷枚数: the total printed pages, or the waiting text while the count cannot be read.
class CRPPageCountItem : public CRPItem {
public:
    CRPPageCountItem();
    std::string GetText() override;
    std::string GetDescription() override;
};

// A group setting edited in a detail dialog: its pane holds a button that opens it.
class CRPGroupItem : public CRPItem {
public:
    CRPGroupItem(UINT nameId, UINT buttonId, UINT descriptionId, UINT dialogId, UINT helpTopic);
    std::string GetText() override { return m_name; }
    void Step(RPStep direction) override;
    int Apply() override;
    std::string GetDescription() override { return m_description; }
    const std::string& GetButtonText() const { return m_button; }
    UINT GetDialogId() const { return m_dialogId; }
    UINT GetPaneTemplate() override { return 2500; }
    // The name, followed by "の設定" unless it already says "設定".
    std::string GetPaneCaption() override;
    // A dialog may change what any setting shows.
    bool RefreshesAll() const override { return true; }

private:
    std::string m_button;
    std::string m_description;
    UINT m_dialogId;
};

// 両面印刷: enabled only with the duplex unit.
class CRPDuplexGroupItem : public CRPGroupItem {
public:
    CRPDuplexGroupItem();
    bool IsEnabled() override;
};

// The settings under the root, in tree order, built from the document's bin and option lists.
// The page count setting is added when showPageCount is set.
std::unique_ptr<CRPItem> RPBuildSettingTree(const CRPModel& model, bool showPageCount);
