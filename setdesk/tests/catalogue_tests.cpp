// The setting catalogue: texts from the string table, the encoding of each kind of setting in
// the working record, stepping and applying, availability, and the settings the bin list makes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "inkw/codepage.h"
#include "rpaccess.h"
#include "rpitem.h"

namespace {

std::string sjis(const char* utf8) { return inkw::cp932::fromUtf8(utf8); }

class RecordingModel : public CRPModel {
public:
    int RunDetailDialog(UINT dialogId) override {
        dialogs.push_back(dialogId);
        return 1;
    }
    std::vector<UINT> dialogs;
};

hub::BinEntryRecord bin(WORD source, WORD kind, WORD paper) { return {source, kind, paper, 100}; }

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        model.Settings().CreateRecords();
        RPLoadDefaults(*model.Working(), std::vector<LONG>{0}, std::vector<RPOptionEntry>{});
        model.Settings().CopyWorkingToSnapshot();
        model.Working()->SetAllMarks(0);
        model.Printer().memory = 16384;
        model.Printer().bins = {bin(2001, 1, 9), bin(1, 1, 9), bin(2, 3, 13)};
    }
    CRPVariables& record() { return *model.Working(); }
    // Attaches a setting and returns it, so that a test can work on it at once.
    template <typename T>
    std::unique_ptr<T> attach(std::unique_ptr<T> item) {
        EXPECT_TRUE(item->Initialize(&model));
        return item;
    }

    RecordingModel model;
};

std::string valueText(const char* name, const char* value) { return sjis(name) + " : " + sjis(value); }

TEST_F(Catalogue, TraySizeNineWithLandscapeShowsA4LandscapeAndEachChoiceStoresCodeAndLandscape) {
    auto item = attach(std::make_unique<CRPTrayPaperSizeItem>());
    record().SetDword(RPField::TrayPaperSize, 9);
    record().SetDword(RPField::TrayLandscape, 1);
    EXPECT_EQ(item->GetText(), valueText("ﾄﾚｰの用紙ｻｲｽﾞ", "A4,横"));
    record().SetDword(RPField::TrayLandscape, 0);
    EXPECT_EQ(item->GetText(), valueText("ﾄﾚｰの用紙ｻｲｽﾞ", "A4,縦"));
    record().SetDword(RPField::TrayPaperSize, 2);  // not a code of the table
    EXPECT_EQ(item->GetPosition(), 0);

    struct Case {
        int position;
        DWORD code;
        DWORD landscape;
    };
    const Case cases[] = {{0, 1, 1},  {1, 8, 1},  {2, 9, 0},  {3, 9, 1},  {4, 11, 1},
                          {5, 12, 1}, {6, 13, 1}, {7, 43, 1}, {8, 91, 1}, {9, 69, 1}};
    ASSERT_EQ(item->GetChoices().size(), 10u);
    for (const Case& c : cases) {
        item->SelectChoice(c.position);
        ASSERT_EQ(item->Apply(), 1);
        EXPECT_EQ(record().GetDword(RPField::TrayPaperSize), c.code) << c.position;
        EXPECT_EQ(record().GetDword(RPField::TrayLandscape), c.landscape) << c.position;
        EXPECT_EQ(item->GetPosition(), c.position);
    }
    EXPECT_EQ(item->GetChoices()[7], sjis("はがき"));
    EXPECT_EQ(item->GetChoices()[9], sjis("往復はがき"));
    EXPECT_EQ(item->GetHelpTopic(), 100060u);
}

TEST_F(Catalogue, CountryCodesReadAndStoreWithTheGapAtOne) {
    auto item = attach(std::make_unique<CRPCountryItem>());
    const char* names[] = {"日本", "ｽｳｪｰﾃﾞﾝ", "ｱﾒﾘｶ", "ｲｷﾞﾘｽ", "ﾄﾞｲﾂ", "ｽｳｪｰﾃﾞﾝ", "ｽｳｪｰﾃﾞﾝ", "ｽｳｪｰﾃﾞﾝ"};
    for (BYTE code = 0; code < 8; ++code) {
        record().SetByte(RPFLAG_A, static_cast<BYTE>(0xF8 | code));
        EXPECT_EQ(item->GetText(), valueText("国別文字ｾｯﾄ", names[code])) << int(code);
    }
    const BYTE stored[] = {0, 2, 3, 4, 5};
    for (int position = 0; position < 5; ++position) {
        record().SetByte(RPFLAG_A, 0xA8);
        record().SetByte(RPFLAG_A + 1, 0);
        item->SelectChoice(position);
        ASSERT_EQ(item->Apply(), 1);
        EXPECT_EQ(record().GetByte(RPFLAG_A), 0xA8 | stored[position]) << position;
        EXPECT_EQ(record().GetMark(RPFLAG_A), RPBit::CountryMask);
    }
}

TEST_F(Catalogue, PowerSavingPositionsFromTheTwoFields) {
    auto item = attach(std::make_unique<CRPPowerSavingItem>());
    struct Read {
        DWORD on;
        DWORD minutes;
        int position;
    };
    const Read reads[] = {{0, 30, 0}, {1, 0, 0},  {1, 5, 1},  {1, 10, 2}, {1, 30, 3},
                          {1, 60, 4}, {1, 90, 5}, {1, 45, 3}, {7, 90, 5}};
    for (const Read& r : reads) {
        record().SetDword(RPField::PowerSaving, r.on);
        record().SetDword(RPField::PowerSavingTime, r.minutes);
        EXPECT_EQ(item->GetPosition(), r.position) << r.on << "/" << r.minutes;
    }
    const DWORD minutes[] = {0, 5, 10, 30, 60, 90};
    for (int position = 0; position < 6; ++position) {
        item->SelectChoice(position);
        ASSERT_EQ(item->Apply(), 1);
        EXPECT_EQ(record().GetDword(RPField::PowerSaving), position == 0 ? 0u : 1u);
        EXPECT_EQ(record().GetDword(RPField::PowerSavingTime), minutes[position]);
    }
    EXPECT_EQ(item->GetChoices().front(), sjis("無効"));
    EXPECT_EQ(item->GetChoices().back(), sjis("90分"));
    EXPECT_EQ(item->GetDescription(), sjis("ｽﾗｲﾀﾞを動かして、節電ﾓｰﾄﾞに入るまでの時間を設定します。"));
}

// The two-choice settings: which value each position stores and reads.
TEST_F(Catalogue, TwoChoiceSettingsListOnFirstOrByBitValue) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CRPItem>()> make;
        std::function<DWORD(CRPVariables&)> stored;  // the value or bit that position 0 leaves
        DWORD atPositionZero;
        DWORD atPositionOne;
        const char* firstChoice;
        UINT help;
    };
    const Case cases[] = {
        {"half-width zero slash", [] { return std::make_unique<CRPZeroSlashItem>(0); },
         [](CRPVariables& r) { return r.GetDword(RPField::HalfWidthZeroSlash); }, 1, 0, "付ける", 100070},
        {"full-width zero slash", [] { return std::make_unique<CRPZeroSlashItem>(1); },
         [](CRPVariables& r) { return r.GetDword(RPField::FullWidthZeroSlash); }, 1, 0, "付ける", 100071},
        {"page protect", [] { return std::make_unique<CRPPageProtectItem>(); },
         [](CRPVariables& r) { return r.GetDword(RPField::PageProtect); }, 1, 0, "有効にする", 100100},
        {"job separation", [] { return std::make_unique<CRPJobSeparationItem>(); },
         [](CRPVariables& r) { return r.GetDword(RPField::JobSeparation); }, 1, 0, "有効にする", 100290},
        {"tray relay feed", [] { return std::make_unique<CRPRelayFeedItem>(0); },
         [](CRPVariables& r) { return r.GetDword(RPField::RelayFeed); }, 0x80000000u, 0, "有効にする",
         100050},
        {"hopper 3 relay feed", [] { return std::make_unique<CRPRelayFeedItem>(3); },
         [](CRPVariables& r) { return r.GetDword(RPField::RelayFeed); }, 0x4, 0, "有効にする", 100053},
        {"orientation", [] { return std::make_unique<CRPOrientationItem>(); },
         [](CRPVariables& r) { return r.GetDword(RPField::Orientation); }, 0, 1, "ﾎﾟｰﾄﾚｰﾄ", 100160},
        {"automatic reduction", [] { return std::make_unique<CRPAutoReductionItem>(); },
         [](CRPVariables& r) { return DWORD(r.GetByte(RPFLAG_G)); }, 0, 0x80, "有効にする", 100040},
        {"buzzer", [] { return std::make_unique<CRPBuzzerItem>(); },
         [](CRPVariables& r) { return DWORD(r.GetByte(RPFLAG_C)); }, 0, 0x80, "鳴らす", 100260},
        {"B4 to A4", [] { return std::make_unique<CRPReductionRatioItem>(); },
         [](CRPVariables& r) { return DWORD(r.GetByte(RPFLAG_B)); }, 0, 0x80, "4/5", 100300},
        {"hopper 2 type", [] { return std::make_unique<CRPHopperTypeItem>(2); },
         [](CRPVariables& r) { return DWORD(r.GetByte(RPFLAG_G)); }, 0, 0x08, "増設ﾎｯﾊﾟ (250)", 100280},
        {"hopper 3 type", [] { return std::make_unique<CRPHopperTypeItem>(3); },
         [](CRPVariables& r) { return DWORD(r.GetByte(RPFLAG_G)); }, 0, 0x10, "増設ﾎｯﾊﾟ (250)", 100281},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto item = c.make();
        ASSERT_TRUE(item->Initialize(&model));
        ASSERT_EQ(item->GetChoices().size(), 2u);
        EXPECT_EQ(item->GetHelpTopic(), c.help);
        EXPECT_EQ(item->GetChoices()[0], sjis(c.firstChoice));

        item->SelectChoice(0);
        ASSERT_EQ(item->Apply(), 1);
        EXPECT_EQ(c.stored(record()), c.atPositionZero);
        EXPECT_EQ(item->GetPosition(), 0);
        item->Step(RPStep::Forward);
        EXPECT_EQ(c.stored(record()), c.atPositionOne);
        EXPECT_EQ(item->GetPosition(), 1);
        item->Step(RPStep::Forward);  // wraps
        EXPECT_EQ(item->GetPosition(), 0);
        item->Step(RPStep::Backward);  // wraps the other way
        EXPECT_EQ(item->GetPosition(), 1);
    }
}

TEST_F(Catalogue, OnOffFieldsShowOnOnlyForOneAndFlagEditsMarkTheirBit) {
    auto slash = attach(std::make_unique<CRPZeroSlashItem>(0));
    record().SetDword(RPField::HalfWidthZeroSlash, 7);
    EXPECT_EQ(slash->GetText(), valueText("半角ｾﾞﾛのｽﾗｯｼｭ", "付けない"));
    auto orientation = attach(std::make_unique<CRPOrientationItem>());
    record().SetDword(RPField::Orientation, 2);
    EXPECT_EQ(orientation->GetText(), valueText("印刷方向", "ﾎﾟｰﾄﾚｰﾄ"));

    auto buzzer = attach(std::make_unique<CRPBuzzerItem>());
    record().SetByte(RPFLAG_C, 0x8F);
    EXPECT_EQ(buzzer->GetText(), valueText("ﾌﾞｻﾞｰ", "鳴らさない"));
    buzzer->SelectChoice(0);
    ASSERT_EQ(buzzer->Apply(), 1);
    EXPECT_EQ(record().GetByte(RPFLAG_C), 0x0F);
    EXPECT_EQ(record().GetMark(RPFLAG_C), 0x80);
    // Relay feed keeps the other bins' bits.
    auto relay = attach(std::make_unique<CRPRelayFeedItem>(2));
    record().SetDword(RPField::RelayFeed, 0x80000005u);
    EXPECT_EQ(relay->GetPosition(), 1);
    relay->SelectChoice(0);
    relay->Apply();
    EXPECT_EQ(record().GetDword(RPField::RelayFeed), 0x80000007u);
    EXPECT_EQ(relay->GetName(), sjis("ﾎｯﾊﾟ2のﾘﾚｰ給紙"));
    EXPECT_EQ(relay->GetDescription(),
              sjis("ﾎｯﾊﾟ2の用紙がなくなったとき、他の給紙口から続けて給紙するかどうかを設定します。"));
}

TEST_F(Catalogue, CopiesWrapAndOutOfRangeBecomesOne) {
    record().SetDword(RPField::Copies, 0);
    auto copies = attach(std::make_unique<CRPCopiesItem>());
    EXPECT_EQ(record().GetDword(RPField::Copies), 1u);
    EXPECT_EQ(copies->GetText(), sjis("印刷部数") + " : 1");
    copies->Step(RPStep::Backward);
    EXPECT_EQ(record().GetDword(RPField::Copies), 99u);
    copies->Step(RPStep::Forward);
    EXPECT_EQ(record().GetDword(RPField::Copies), 1u);
    copies->SelectChoice(41);
    copies->Apply();
    EXPECT_EQ(copies->GetText(), sjis("印刷部数") + " : 42");

    record().SetDword(RPField::Copies, 100);
    auto again = attach(std::make_unique<CRPCopiesItem>());
    EXPECT_EQ(record().GetDword(RPField::Copies), 1u);
}

TEST_F(Catalogue, ValueListsCorrectOutOfRangeValues) {
    record().SetDword(RPField::MemoryAllocation, 4);
    auto memory = std::make_unique<CRPMemoryAllocationItem>();
    EXPECT_EQ(memory->GetText(), valueText("ﾒﾓﾘ割り当て", "不明"));
    ASSERT_TRUE(memory->Initialize(&model));
    EXPECT_EQ(record().GetDword(RPField::MemoryAllocation), 0u);
    EXPECT_EQ(memory->GetText(), valueText("ﾒﾓﾘ割り当て", "標準"));
    memory->SelectChoice(3);
    memory->Apply();
    EXPECT_EQ(memory->GetText(), valueText("ﾒﾓﾘ割り当て", "ﾌｫｰﾑｴﾘｱ優先"));

    auto paperType = attach(std::make_unique<CRPTrayPaperTypeItem>());
    record().SetDword(RPField::TrayPaperType, 2);
    EXPECT_EQ(paperType->GetText(), valueText("ﾄﾚｰの用紙の種類", "OHP"));
    record().SetDword(RPField::TrayPaperType, 3);  // corrected whenever it is read
    EXPECT_EQ(paperType->GetText(), valueText("ﾄﾚｰの用紙の種類", "普通紙"));
    EXPECT_EQ(record().GetDword(RPField::TrayPaperType), 0u);
}

TEST_F(Catalogue, SmallMemoryDisablesPageProtectAndMemoryAllocation) {
    model.Printer().memory = 8192;
    auto memory = attach(std::make_unique<CRPMemoryAllocationItem>());
    auto protect = attach(std::make_unique<CRPPageProtectItem>());
    for (CRPItem* item : {static_cast<CRPItem*>(memory.get()), static_cast<CRPItem*>(protect.get())}) {
        EXPECT_FALSE(item->IsEnabled());
        int before = item->GetPosition();
        item->Step(RPStep::Forward);
        EXPECT_EQ(item->GetPosition(), before);
        item->SelectChoice(1);
        EXPECT_EQ(item->Apply(), 0);
        EXPECT_EQ(item->GetPosition(), before);
    }
    EXPECT_EQ(memory->GetDescription(), sjis("ﾌﾟﾘﾝﾀのﾒﾓﾘが不足しているため、ﾒﾓﾘ割り当ては設定できません。"));
    model.Printer().memory = 8193;
    EXPECT_TRUE(memory->IsEnabled());
    EXPECT_TRUE(protect->IsEnabled());
    EXPECT_EQ(protect->GetDescription(),
              sjis("1ﾍﾟｰｼﾞ分のﾃﾞｰﾀをすべて受信してから印刷するかどうかを設定します。"));
}

TEST_F(Catalogue, SettingNotAttachedShowsUnknown) {
    CRPTrayPaperSizeItem size;
    EXPECT_EQ(size.GetText(), valueText("ﾄﾚｰの用紙ｻｲｽﾞ", "不明"));
    size.Step(RPStep::Forward);  // nothing to step without a record
    EXPECT_EQ(size.Apply(), 0);
    CRPPageCountItem count;
    EXPECT_EQ(count.GetText(), valueText("総印刷枚数", "不明"));
}

TEST_F(Catalogue, PaperSourceChoicesFromTheBinList) {
    model.Printer().bins = {bin(2001, 1, 9),  bin(1, 1, 9),  bin(2, 3, 13),  bin(5, 1, 9), bin(0, 1, 9),
                            bin(1001, 4, 11), bin(4, 4, 11), bin(3, 2, 999), bin(4, 77, 1)};
    auto source = attach(std::make_unique<CRPPaperSourceItem>());
    const std::vector<std::string> expected = {
        sjis("ﾄﾚｰ"),         sjis("ﾎｯﾊﾟ1(標準ﾎｯﾊﾟ),A4"),   sjis("ﾎｯﾊﾟ2(増設ﾎｯﾊﾟ),B5"),
        sjis("ﾏﾙﾁｼｰﾄﾌｨｰﾀﾞ"), sjis("ﾎｯﾊﾟ4(A5専用ﾎｯﾊﾟ),A5"), sjis("ﾎｯﾊﾟ3(増設ﾎｯﾊﾟ),"),
        sjis("ﾎｯﾊﾟ4ﾚﾀｰ"),
    };
    EXPECT_EQ(source->GetChoices(), expected);
    EXPECT_EQ(source->GetBinIds(), (std::vector<WORD>{2001, 1, 2, 1001, 4, 3, 4}));
    EXPECT_EQ(source->GetDescription(),
              sjis("用紙を給紙する給紙口を設定します。\nほかに6個の給紙口を選択できます。"));

    record().SetDword(RPField::PaperSource, 2);
    EXPECT_EQ(source->GetPosition(), 2);
    record().SetDword(RPField::PaperSource, 4);  // the first choice with that identifier
    EXPECT_EQ(source->GetPosition(), 4);
    record().SetDword(RPField::PaperSource, 1234);
    EXPECT_EQ(source->GetPosition(), 0);
    source->SelectChoice(3);
    source->Apply();
    EXPECT_EQ(record().GetDword(RPField::PaperSource), 1001u);
    source->Step(RPStep::Forward);
    EXPECT_EQ(record().GetDword(RPField::PaperSource), 4u);

    model.Printer().bins = {bin(2001, 1, 9), bin(1, 1, 9)};
    source->Refresh();
    EXPECT_EQ(source->GetChoices().size(), 2u);
    EXPECT_EQ(source->GetDescription(), sjis("用紙を給紙する給紙口を設定します。"));

    model.Printer().bins.clear();  // nothing to choose: no crash, no change
    source->Refresh();
    DWORD before = record().GetDword(RPField::PaperSource);
    source->Step(RPStep::Forward);
    source->SelectChoice(0);
    EXPECT_EQ(source->Apply(), 0);
    EXPECT_EQ(record().GetDword(RPField::PaperSource), before);
    EXPECT_EQ(source->GetText(), valueText("給紙方法", "不明"));
}

// Collects the tree as indented names, depth first.
void walk(CRPItem* item, int depth, std::vector<std::string>& out) {
    for (; item; item = item->GetNext()) {
        out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + item->GetName());
        walk(item->GetChild(), depth + 1, out);
    }
}

std::vector<std::string> sjisList(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(sjis(n));
    return out;
}

TEST_F(Catalogue, TreeFromTrayHopperOneAndA500SheetHopperTwo) {
    // Tray, hopper 1 and hopper 2 of the 500-sheet kind.
    auto tree = RPBuildSettingTree(model, false);
    std::vector<std::string> names;
    walk(tree.get(), 0, names);
    EXPECT_EQ(names, sjisList({
                         "Windows/DOS AP用設定", "  自動縮小",
                         "  節電ﾓｰﾄﾞ",           "  ﾌﾞｻﾞｰ",
                         "  ﾄﾚｰのﾘﾚｰ給紙",       "  ﾎｯﾊﾟ1のﾘﾚｰ給紙",
                         "  ﾎｯﾊﾟ2のﾘﾚｰ給紙",     "  ﾎｯﾊﾟ2の種類",
                         "  ﾄﾚｰの用紙ｻｲｽﾞ",      "  ﾄﾚｰの用紙の種類",
                         "  ﾎｯﾊﾟ1の用紙ｻｲｽﾞ",    "  ﾎｯﾊﾟ2の用紙ｻｲｽﾞ",
                         "  半角ｾﾞﾛのｽﾗｯｼｭ",     "  全角ｾﾞﾛのｽﾗｯｼｭ",
                         "  国別文字ｾｯﾄ",        "  B4→A4縮小率",
                         "  ﾍﾟｰｼﾞﾌﾟﾛﾃｸﾄ",        "  ﾒﾓﾘ割り当て",
                         "DOS AP用設定",         "  用紙",
                         "    給紙方法",         "    ｼﾞｮﾌﾞｾﾊﾟﾚｰﾄ",
                         "    印刷部数",         "    印刷方向",
                         "    用紙の高度な設定", "  ﾌｫﾝﾄ",
                         "  印刷品質",           "  ﾎﾟｰﾄｴﾐｭﾚｰｼｮﾝ",
                         "  動作環境",           "  その他",
                     }));

    // Attach every setting, as the view does when it inserts them.
    std::vector<CRPItem*> all;
    std::function<void(CRPItem*)> collect = [&](CRPItem* item) {
        for (; item; item = item->GetNext()) {
            EXPECT_TRUE(item->Initialize(&model));
            all.push_back(item);
            collect(item->GetChild());
        }
    };
    collect(tree.get());
    CRPItem* hopperType = all[7];
    CRPItem* paperSize1 = all[10];
    CRPItem* paperSize2 = all[11];
    EXPECT_EQ(hopperType->GetHelpTopic(), 100280u);
    EXPECT_TRUE(hopperType->RefreshesAll());
    EXPECT_EQ(paperSize1->GetParameter(), 1);
    EXPECT_EQ(paperSize2->GetParameter(), 2);
    EXPECT_EQ(paperSize1->GetHelpTopic(), 100241u);
    EXPECT_EQ(paperSize2->GetHelpTopic(), 100242u);
    EXPECT_EQ(all[4]->GetHelpTopic(), 100050u);  // tray relay feed
    EXPECT_EQ(all[5]->GetHelpTopic(), 100051u);  // hopper 1
    EXPECT_EQ(all[6]->GetHelpTopic(), 100052u);  // hopper 2

    // The paper source lists the three bins.
    CRPItem* source = all[20];
    EXPECT_EQ(source->GetChoices().size(), 3u);

    // Hopper 2 of the 500-sheet type cannot be fixed to Letter; hopper 1 always can.
    record().SetByte(RPFLAG_G, 0);
    EXPECT_TRUE(paperSize2->IsEnabled());
    hopperType->Step(RPStep::Forward);
    EXPECT_EQ(record().GetByte(RPFLAG_G), RPBit::Hopper2Is500);
    EXPECT_FALSE(paperSize2->IsEnabled());
    EXPECT_TRUE(paperSize1->IsEnabled());
    EXPECT_EQ(paperSize2->GetDescription(), sjis("ﾎｯﾊﾟ2は増設ﾎｯﾊﾟ (500)のため、用紙ｻｲｽﾞは設定できません。"));
    paperSize2->Step(RPStep::Forward);
    EXPECT_EQ(record().GetDword(RPField::LetterFixedHoppers), 0u);

    // Hopper 1 at position 1 stores bit 1 of the letter-fixed field.
    paperSize1->Step(RPStep::Forward);
    EXPECT_EQ(record().GetDword(RPField::LetterFixedHoppers), 2u);
    EXPECT_EQ(paperSize1->GetText(), valueText("ﾎｯﾊﾟ1の用紙ｻｲｽﾞ", "ﾚﾀｰ固定"));
    EXPECT_TRUE(RPValidate(record(), false));
}

TEST_F(Catalogue, TreeWithDuplexPageAndPageCount) {
    model.Printer().bins = {bin(1, 1, 9), bin(2, 2, 9), bin(3, 3, 9), bin(4, 1, 9), bin(2001, 1, 9)};
    model.Printer().options = {{1, 1}};
    auto tree = RPBuildSettingTree(model, true);
    std::vector<std::string> names;
    walk(tree.get(), 0, names);
    auto has = [&](const char* name) {
        return std::find(names.begin(), names.end(), sjis(name)) != names.end();
    };
    EXPECT_TRUE(has("  両面印刷"));
    EXPECT_EQ(names.back(), sjis("総印刷枚数"));
    EXPECT_TRUE(has("  ﾎｯﾊﾟ2の種類"));
    EXPECT_TRUE(has("  ﾎｯﾊﾟ3の種類"));
    // Relay feed bits exist for three hoppers, letter-fixed bits for positions 0 to 2: a fourth
    // hopper gets neither, so no edit can make the record one the printer refuses.
    EXPECT_TRUE(has("  ﾎｯﾊﾟ3のﾘﾚｰ給紙"));
    EXPECT_FALSE(has("  ﾎｯﾊﾟ4のﾘﾚｰ給紙"));
    EXPECT_TRUE(has("  ﾎｯﾊﾟ3の用紙ｻｲｽﾞ"));
    EXPECT_FALSE(has("  ﾎｯﾊﾟ4の用紙ｻｲｽﾞ"));
    // In list order, with the hopper paper sizes after the tray settings.
    auto at = [&](const char* name) {
        return std::find(names.begin(), names.end(), sjis(name)) - names.begin();
    };
    EXPECT_LT(at("  ﾎｯﾊﾟ2の種類"), at("  ﾎｯﾊﾟ3の種類"));
    EXPECT_LT(at("  ﾄﾚｰの用紙の種類"), at("  ﾎｯﾊﾟ1の用紙ｻｲｽﾞ"));
    EXPECT_LT(at("  ﾎﾟｰﾄｴﾐｭﾚｰｼｮﾝ"), at("  両面印刷"));
    EXPECT_LT(at("  両面印刷"), at("  その他"));

    // Without a duplex page there is no duplex setting.
    model.Printer().options = {{1, 0}};
    names.clear();
    auto plain = RPBuildSettingTree(model, false);
    walk(plain.get(), 0, names);
    EXPECT_FALSE(has("  両面印刷"));
    EXPECT_NE(names.back(), sjis("総印刷枚数"));
}

TEST_F(Catalogue, GroupSettingsOpenTheirDialogUnlessUnavailable) {
    auto fonts = attach(std::make_unique<CRPGroupItem>(61274, 61317, 61275, 1200, 100180));
    EXPECT_EQ(fonts->GetText(), sjis("ﾌｫﾝﾄ"));
    EXPECT_EQ(fonts->GetButtonText(), sjis("ﾌｫﾝﾄ(&F)..."));
    fonts->Step(RPStep::Forward);
    EXPECT_EQ(fonts->Apply(), 1);
    EXPECT_EQ(model.dialogs, (std::vector<UINT>{1200, 1200}));

    model.dialogs.clear();
    auto duplex = attach(std::make_unique<CRPDuplexGroupItem>());
    model.Printer().options = {{4001, 1}};  // a duplex page, but no duplex unit
    EXPECT_FALSE(duplex->IsEnabled());
    duplex->Step(RPStep::Forward);
    EXPECT_EQ(duplex->Apply(), 0);
    EXPECT_TRUE(model.dialogs.empty());
    model.Printer().options = {{1, 1}};
    EXPECT_TRUE(duplex->IsEnabled());
    duplex->Step(RPStep::Forward);
    EXPECT_EQ(model.dialogs, (std::vector<UINT>{1700}));
    EXPECT_EQ(duplex->GetButtonText(), sjis("両面印刷(&D)..."));
}

TEST_F(Catalogue, RootAndPageCountTexts) {
    model.printerName = "Office 450";
    model.Printer().port.portName = "LPT1:";
    model.stateText = sjis("設定の読み込み／書き込みができます。\n");
    auto root = attach(std::make_unique<CRPRootItem>());
    EXPECT_EQ(root->GetText(), "Office 450 (on LPT1:)");
    EXPECT_EQ(root->GetDescription(), model.stateText);
    EXPECT_EQ(root->GetHelpTopic(), 100010u);

    EXPECT_EQ(root->GetPaneCaption(), sjis("Office 450の状態"));

    auto count = attach(std::make_unique<CRPPageCountItem>());
    EXPECT_EQ(count->GetText(), valueText("総印刷枚数", "現在取得中"));
    EXPECT_EQ(count->GetDescription(), sjis("現在の総印刷枚数は現在取得中です...\nしばらくお待ちください。"));
    model.SetPageCount(12345);
    EXPECT_EQ(count->GetText(), sjis("総印刷枚数") + " : 12345");
    EXPECT_EQ(count->GetDescription(), sjis("現在の総印刷枚数は 12345 です。"));
    EXPECT_EQ(count->GetPaneCaption(), sjis("総印刷枚数"));

    auto heading = attach(std::make_unique<CRPTextItem>(61212, 61210, 100030));
    EXPECT_EQ(heading->GetText(), sjis("DOS AP用設定"));
    EXPECT_EQ(heading->GetDescription(),
              sjis("DOS用のｱﾌﾟﾘｹｰｼｮﾝで有効となる設定です。\nWindows用のｱﾌﾟﾘｹｰｼｮﾝで印刷した場合、"
                   "ﾌﾟﾘﾝﾀのﾌﾟﾛﾊﾟﾃｨの設定が有効になります。"));
}

TEST_F(Catalogue, EachSettingAsksForItsPaneAndCaption) {
    struct Case {
        std::unique_ptr<CRPItem> item;
        UINT pane;
        const char* caption;
    };
    Case cases[] = {
        {std::make_unique<CRPTextItem>(61212, 61210, 100030), 1900, "DOS AP用設定"},
        {std::make_unique<CRPCopiesItem>(), 2000, "印刷部数の設定"},
        {std::make_unique<CRPOrientationItem>(), 2100, "印刷方向の設定"},
        {std::make_unique<CRPTrayPaperTypeItem>(), 2200, "ﾄﾚｰの用紙の種類の設定"},
        {std::make_unique<CRPMemoryAllocationItem>(), 2300, "ﾒﾓﾘ割り当ての設定"},
        {std::make_unique<CRPTrayPaperSizeItem>(), 2300, "ﾄﾚｰの用紙ｻｲｽﾞの設定"},
        {std::make_unique<CRPPowerSavingItem>(), 2400, "節電ﾓｰﾄﾞの設定"},
        {std::make_unique<CRPGroupItem>(61274, 61317, 61275, 1200, 100180), 2500, "ﾌｫﾝﾄの設定"},
        // A group whose name says 設定 already takes no second one.
        {std::make_unique<CRPGroupItem>(61248, 61319, 61249, 1100, 100170), 2500, "用紙の高度な設定"},
    };
    for (Case& c : cases) {
        std::unique_ptr<CRPItem> item = attach(std::move(c.item));
        EXPECT_EQ(item->GetPaneTemplate(), c.pane) << c.caption;
        EXPECT_EQ(item->GetPaneCaption(), sjis(c.caption));
        // One icon per choice; the copies have two (one copy, more).
        std::size_t icons =
            item->GetChoices().size() == 99 ? 2 : std::max<std::size_t>(1, item->GetChoices().size());
        EXPECT_EQ(item->GetIconIds().size(), icons) << c.caption;
    }
    // The paper source's list follows the bin list: two, three or more choices.
    for (std::size_t bins : {2u, 3u, 5u}) {
        model.Printer().bins.clear();
        const WORD ids[] = {2001, 1, 2, 3, 1001};
        for (std::size_t i = 0; i < bins; ++i) model.Printer().bins.push_back(bin(ids[i], 1, 9));
        auto source = attach(std::make_unique<CRPPaperSourceItem>());
        EXPECT_EQ(source->GetPaneTemplate(), bins == 2 ? 2100u : bins == 3 ? 2200u : 2300u) << bins;
        EXPECT_EQ(source->GetIconIds().size(), bins);
    }
}

TEST(RPPrinterPicture, TheExpansionHoppersTwoAndThreeChooseThePicture) {
    // Each hopper: 0 absent, kind 3 (500 sheets), or another kind.
    struct Case {
        int hopper2, hopper3, picture;
    };
    const Case cases[] = {
        {0, 0, 10094}, {2, 0, 10095}, {3, 0, 10096}, {4, 0, 10095}, {2, 2, 10097}, {3, 2, 10098},
        {0, 2, 10098}, {2, 3, 10099}, {3, 3, 10100}, {0, 3, 10100}, {1, 3, 10099},
    };
    for (const Case& c : cases) {
        std::vector<hub::BinEntryRecord> bins;
        hub::BinEntryRecord tray{};
        tray.source = 2001;
        tray.kind = 3;  // the tray's own kind never counts
        bins.push_back(tray);
        for (auto [id, kind] : {std::pair{2, c.hopper2}, std::pair{3, c.hopper3}}) {
            if (!kind) continue;
            hub::BinEntryRecord b{};
            b.source = static_cast<WORD>(id);
            b.kind = static_cast<WORD>(kind);
            bins.push_back(b);
        }
        EXPECT_EQ(10094 + RPPrinterPicture(bins), c.picture) << c.hopper2 << " " << c.hopper3;
    }
}

TEST_F(Catalogue, StepEditsTheWorkingRecordSoTheModifiedTestSeesIt) {
    auto buzzer = attach(std::make_unique<CRPBuzzerItem>());
    buzzer->Step(RPStep::Forward);
    model.Settings().UpdateModified();
    EXPECT_TRUE(model.Settings().IsModified());
    buzzer->Step(RPStep::Forward);
    model.Settings().UpdateModified();
    EXPECT_FALSE(model.Settings().IsModified());
}

}  // namespace

namespace {

TEST(RPStateTexts, EachStateHasItsTextAndItsStatusBarForm) {
    struct Case {
        RPAccessState state;
        RPTransfer transfer;
        const char* text;
        const char* bar;
    };
    const Case cases[] = {
        {RPS_BUSY, RPTransfer::None,
         "ﾌﾟﾘﾝﾀが処理中、またはｴﾗｰ等が発生しています。\nﾌﾟﾘﾝﾀの状態をお確かめの上、\n"
         "設定の読み込み／書き込みが可能になるまで\nしばらくお待ちください。\n",
         "ﾌﾟﾘﾝﾀが処理中、またはｴﾗｰ等が発生しています。"},
        {RPS_READWRITE, RPTransfer::None, "設定の読み込み／書き込みができます。\n",
         "設定の読み込み／書き込みができます。"},
        {RPS_READONLY, RPTransfer::None, "設定の読み込みができます。\n書き込みはできません。\n",
         "設定の読み込みができます。"},
        {RPS_WRITEONLY, RPTransfer::None, "設定の書き込みができます。\n読み込みはできません。",
         "設定の書き込みができます。"},
        {RPS_TRANSFER, RPTransfer::Writing, "ﾌﾟﾘﾝﾀに設定を書き込んでいます。\nしばらくお待ちください。\n",
         "ﾌﾟﾘﾝﾀに設定を書き込んでいます。"},
        {RPS_TRANSFER, RPTransfer::Reading, "ﾌﾟﾘﾝﾀの設定を読み込んでいます。\nしばらくお待ちください。\n",
         "ﾌﾟﾘﾝﾀの設定を読み込んでいます。"},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        ASSERT_TRUE(RPSetStateText(c.state, c.transfer, text));
        EXPECT_EQ(text, sjis(c.text));
        EXPECT_EQ(RPStatusBarForm(text), sjis(c.bar));
    }
    for (RPAccessState state : {RPS_BADPORT, RPS_NOLINK, RPS_NOTMODEL}) {
        std::string text = "old";
        EXPECT_FALSE(RPSetStateText(state, RPTransfer::None, text));
        EXPECT_EQ(text, "old");
    }
}

}  // namespace

namespace {

TEST(RPModel, ReadDefaultsAndStateFollowThePrinter) {
    CRPModel model;
    model.Printer().options = {{1, 1}};
    model.Printer().emulations = {0, 4};
    model.Settings().CreateRecords();
    model.LoadDefaults();
    EXPECT_EQ(model.Working()->GetLong(RPField::SerialEmulation), 0);
    EXPECT_EQ(model.Working()->GetLong(RPField::Clip), 1);

    // With the duplex page a record without duplex values is refused.
    CRPVariables noDuplex;
    RPLoadDefaults(noDuplex, std::vector<LONG>{0}, std::vector<RPOptionEntry>{});
    std::vector<BYTE> bytes(noDuplex.Data(), noDuplex.Data() + kRPVariablesSize);
    EXPECT_FALSE(model.AcceptRead(bytes));
    model.Printer().options = {};
    EXPECT_TRUE(model.AcceptRead(bytes));

    model.Printer().extStatus = 0x3;
    model.Printer().authority = 0x08;
    EXPECT_EQ(model.UpdateState(RPTransfer::None), RPS_READONLY);
    EXPECT_EQ(model.stateText, sjis("設定の読み込みができます。\n書き込みはできません。\n"));
    model.Printer().extStatus = 0;
    EXPECT_EQ(model.UpdateState(RPTransfer::None), RPS_NOLINK);
    EXPECT_EQ(model.stateText, sjis("設定の読み込みができます。\n書き込みはできません。\n"));
}

}  // namespace
