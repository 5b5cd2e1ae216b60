// The texts of each status as the window shows them, composed from the library's own string
// table (compiled into this test program) with the names and numbers of the detail items.
#include <gtest/gtest.h>

#include <inkw/codepage.h>

#include <functional>

#include "fake_items.h"
#include "module_strings.h"
#include "status_texts.h"

using lampwin_test::FakeItems;

namespace {

lampwin::ModuleStrings strings() { return lampwin::ModuleStrings(GetModuleHandleA(nullptr)); }

struct AdviceCase {
    const char* what;
    DWORD status;
    LONG detail;
    std::function<void(FakeItems&)> setup;
    const char* expected;  // UTF-8
    lampwin::SystemLook look = lampwin::SystemLook::Newer;
};

void checkAdvice(const AdviceCase& c) {
    SCOPED_TRACE(c.what);
    FakeItems items;
    if (c.setup) c.setup(items);
    // The records a status's texts use are those its evaluation read.
    lampwin::StatusState state;
    state.status = c.status;
    state.detail = c.detail;
    if (c.status >= 19 && c.status <= 22) lampwin::deriveDetailValue(c.status, items);
    if (c.status == 31) lampwin::deriveDetailValue(c.status, items);
    std::string text = lampwin::composeAdvice(state, items, strings(), c.look);
    EXPECT_EQ(inkw::cp932::toUtf8(text), c.expected);
}

TEST(AdviceTexts, PaperFragmentsByWhatIsKnown) {
    auto paper = [](WORD source, WORD size) { return [=](FakeItems& i) { i.hubErrNoPaper(source, size); }; };
    const AdviceCase cases[] = {
        {"19 both", 19, 0, paper(2, 9), "ﾎｯﾊﾟ2にA4用紙を補給してください。"},
        {"19 source only", 19, 0, paper(2, 999), "ﾎｯﾊﾟ2に用紙を補給してください。"},
        {"19 size only", 19, 0, paper(4, 13), "B5用紙を補給してください。"},
        {"19 neither", 19, 0, paper(0, 0), "用紙を補給してください。"},
        {"19 tray and postcard", 19, 0, paper(2001, 43), "ﾄﾚｰにはがき用紙を補給してください。"},
        {"20 both", 20, 0, paper(2001, 77), "ﾄﾚｰの用紙をA4(横置き)用紙に入れ替えてください。"},
        {"20 source only", 20, 0, paper(1, 2), "ﾎｯﾊﾟ1の用紙を入れ替えてください。"},
        {"20 size only", 20, 0, paper(1001, 91), "封筒用紙を入れ替えてください。"},
        {"20 neither", 20, 0, paper(9, 9999), "正しい用紙に入れ替えてください。"},
        {"21 both", 21, 0, paper(3, 8),
         "用紙が重なって印刷された可能性があります。 "
         "ﾎｯﾊﾟ3にA3用紙が入っているかを確認し、もう一度印刷してください。"},
        {"21 source only", 21, 0, paper(1, 0),
         "用紙が重なって印刷された可能性があります。 ﾎｯﾊﾟ1の用紙ｻｲｽﾞを確認し、もう一度印刷してください。"},
        {"21 size only", 21, 0, paper(0, 1),
         "用紙が重なって印刷された可能性があります。 "
         "ﾚﾀｰ用紙が入っているかを確認し、もう一度印刷してください。"},
        {"21 neither", 21, 0, paper(0, 0),
         "用紙が重なって印刷された可能性があります。 用紙ｻｲｽﾞを確認し、もう一度印刷してください。"},
    };
    for (const AdviceCase& c : cases) checkAdvice(c);
}

TEST(AdviceTexts, JamAndCoverPlacesComeBeforeTheAdvice) {
    const AdviceCase cases[] = {
        {"jam body and duplex", 15, 5, nullptr,
         "本体部、両面機構部に用紙がつまっています。\nつまった用紙を取り除いてください。詳しくはﾍﾙﾌﾟをご覧く"
         "ださい。"},
        {"jam everywhere", 15, 7, nullptr,
         "本体部、給紙部、両面機構部に用紙がつまっています。\nつまった用紙を取り除いてください。詳しくはﾍﾙﾌﾟ"
         "をご覧ください。"},
        {"jam unknown", 15, 0, nullptr, "つまった用紙を取り除いてください。詳しくはﾍﾙﾌﾟをご覧ください。"},
        {"both covers", 16, 3, nullptr,
         "本体ｶﾊﾞｰ、両面ｶﾊﾞｰが開いています。\n開いているｶﾊﾞｰを閉じてください。"},
        {"duplex cover", 16, 2, nullptr, "両面ｶﾊﾞｰが開いています。\n開いているｶﾊﾞｰを閉じてください。"},
        {"covers unknown", 16, 0, nullptr, "開いているｶﾊﾞｰを閉じてください。"},
    };
    for (const AdviceCase& c : cases) checkAdvice(c);
}

TEST(AdviceTexts, NumbersAndChoicesOfTheOtherStatuses) {
    auto dword = [](hub::Item item, DWORD v) { return [=](FakeItems& i) { i.hubDword(item, v); }; };
    auto serverOs = [](DWORD platform, DWORD major) {
        return [=](FakeItems& i) {
            std::vector<BYTE> b(12);
            hub::putU32(b, 0, platform);
            hub::putU32(b, 4, major);
            i.hubRecords[hub::Item::ServerOS] = b;
        };
    };
    auto toner = [](FakeItems& i) { i.options({{hub::kOptionSeparateToner, 0}}); };
    const AdviceCase cases[] = {
        {"network error number", 5, 0, dword(hub::Item::ErrNSMError, 0x10123),
         "ｴﾗｰ番号：291 \n詳しくはﾍﾙﾌﾟをご覧ください。"},
        {"network error without number", 5, 0, dword(hub::Item::ErrNSMError, 0),
         "詳しくはﾍﾙﾌﾟをご覧ください。"},
        {"other driver, NT 4 server", 6, 0, serverOs(2, 4),
         "このﾌﾟﾘﾝﾀに対応していないﾌﾟﾘﾝﾀﾄﾞﾗｲﾊﾞを使用して印刷中かもしれません。 \nしばらくお待ちください。"},
        {"other driver, 95 server", 6, 0, serverOs(1, 4),
         "このﾌﾟﾘﾝﾀに対応していないﾌﾟﾘﾝﾀﾄﾞﾗｲﾊﾞを使用して印刷中かもしれません。 \nしばらくお待ちください。"},
        {"other port, NT 3.51 server", 6, 0, serverOs(2, 3),
         "Inkwardenに対応していないﾎﾟｰﾄを使用して印刷中かもしれません。 \nしばらくお待ちください。"},
        {"form number", 22, 0, dword(hub::Item::ErrFormRegistError, 3),
         "印刷可ｽｲｯﾁを押すとﾌｫｰﾑ番号3のﾃﾞｰﾀが消去されます。正常にﾌｫｰﾑ登録するにはﾌﾟﾘﾝﾀのﾒﾓﾘを増設してください"
         "。"},
        {"form unknown", 22, 0, dword(hub::Item::ErrFormRegistError, 0xFFFFFFFF),
         "印刷可ｽｲｯﾁを押すとｱﾗｰﾑ対象のﾌｫｰﾑﾃﾞｰﾀが読み捨てられます。正常にﾌｫｰﾑ登録するにはﾌﾟﾘﾝﾀのﾒﾓﾘを増設して"
         "ください。"},
        {"warm-up seconds", 31, 0, dword(hub::Item::WarmupRemains, 45),
         "しばらくお待ちください。\n残り時間： 45 秒です。"},
        {"warm-up unknown", 31, 0, dword(hub::Item::WarmupRemains, 0xFFFFFFFF), "しばらくお待ちください。"},
        {"toner stopped, separate toner", 25, 0, toner,
         "ﾄﾅｰ補給の時期です。印刷可ｽｲｯﾁを押すと印刷はできますが、お早めにﾄﾅｰを補給してください。"},
        {"toner stopped", 25, 0, nullptr,
         "EPｶｰﾄﾘｯｼﾞ交換の時期です。印刷可ｽｲｯﾁを押すと印刷はできますが、お早めにEPｶｰﾄﾘｯｼﾞを交換してください"
         "。"},
        {"toner low, separate toner", 36, 0, toner,
         "ﾄﾅｰ補給の時期です。印刷はできますが、お早めにﾄﾅｰを補給してください。"},
        {"paused, newer look", 33, 0, nullptr,
         "ﾌﾟﾘﾝﾀﾌｫﾙﾀﾞでﾌﾟﾘﾝﾀの一時停止を解除してください。ﾌﾟﾘﾝﾀのｱｸｾｽ権がない場合はｼｽﾃﾑ管理者に連絡してくださ"
         "い。"},
        {"paused, classic look", 33, 0, nullptr,
         "ﾌﾟﾘﾝﾄﾏﾈｰｼﾞｬでﾌﾟﾘﾝﾀの一時停止を解除してください。ﾌﾟﾘﾝﾀのｱｸｾｽ権がない場合はｼｽﾃﾑ管理者に連絡してくださ"
         "い。",
         lampwin::SystemLook::Classic},
        {"ready", 38, 0, nullptr, "印刷できます。"},
        {"no status", 0, 0, nullptr, ""},
    };
    for (const AdviceCase& c : cases) checkAdvice(c);
}

TEST(AdviceTexts, MissingCassettesUpToTheFeedingSource) {
    auto bins = [](DWORD feeder, bool feederFails) {
        return [=](FakeItems& i) {
            i.hubBins({{1, 1, 9, hub::kLevelNoCassette},
                       {2, 3, 9, hub::kLevelNoCassette},
                       {3, 2, 9, 100},
                       {1001, 1, 9, hub::kLevelNoCassette},
                       {2001, 2001, 9, hub::kLevelNoCassette}});
            if (feederFails) i.failingReads.insert(hub::Item::CurrentFeeder);
            i.hubDword(hub::Item::CurrentFeeder, feeder);
        };
    };
    const AdviceCase cases[] = {
        {"feeding hopper 2", 14, 0, bins(2, false), "ﾎｯﾊﾟ1、ﾎｯﾊﾟ2に用紙ｶｾｯﾄを装着してください。"},
        {"feeding hopper 1", 14, 0, bins(1, false), "ﾎｯﾊﾟ1に用紙ｶｾｯﾄを装着してください。"},
        {"feeding from the tray", 14, 0, bins(2001, false),
         "ﾎｯﾊﾟ1、ﾎｯﾊﾟ2、ﾄﾚｰに用紙ｶｾｯﾄを装着してください。"},
        {"feeder unreadable", 14, 0, bins(2, true), "用紙ｶｾｯﾄを装着してください。"},
    };
    for (const AdviceCase& c : cases) checkAdvice(c);
}

TEST(StatusTextsFromTable, LongShortAndSoundTexts) {
    auto s = strings();
    FakeItems items;
    lampwin::StatusState state;
    state.status = 40;
    EXPECT_EQ(inkw::cp932::toUtf8(lampwin::composeLongText(state, items, s)), "状態が取得できません");
    state.status = 19;
    EXPECT_EQ(inkw::cp932::toUtf8(lampwin::composeLongText(state, items, s)), "用紙がありません");
    EXPECT_EQ(inkw::cp932::toUtf8(s.load(lampwin::statusEntry(19).shortText)), "用紙なし");
    state.status = 0;
    EXPECT_EQ(lampwin::composeLongText(state, items, s), "");

    struct Sound {
        DWORD status;
        const char* file;
    };
    for (Sound c :
         {Sound{2, "nnotnet.wav"}, Sound{14, "nnopap.wav"}, Sound{15, "npapjam.wav"}, Sound{16, "ncover.wav"},
          Sound{19, "nnopap.wav"}, Sound{28, "npause.wav"}, Sound{33, "npause.wav"}, Sound{1, ""},
          Sound{24, ""}, Sound{32, ""}, Sound{38, ""}, Sound{40, ""}}) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(lampwin::statusSound(c.status, s), c.file);
    }
    EXPECT_EQ(s.load(5653), "ndone.wav");
}

TEST(NamingTables, NamesOfSourcesKindsLevelsAndMemory) {
    auto s = strings();
    auto text = [&](UINT id) { return id ? inkw::cp932::toUtf8(s.load(id)) : std::string("<none>"); };
    EXPECT_EQ(text(lampwin::paperSourceString(3)), "ﾎｯﾊﾟ3");
    EXPECT_EQ(text(lampwin::paperSourceString(4)), "<none>");
    EXPECT_EQ(text(lampwin::sourceKindString(2)), "増設ﾎｯﾊﾟ(250)");
    EXPECT_EQ(text(lampwin::sourceKindString(4)), "");  // a number without text
    EXPECT_EQ(text(lampwin::sourceKindString(7)), "不明");
    EXPECT_EQ(text(lampwin::paperSizeString(69)), "往復はがき");
    EXPECT_EQ(text(lampwin::paperSizeString(70)), "<none>");
    EXPECT_EQ(text(lampwin::paperLevelString(100)), "(100%)");
    EXPECT_EQ(text(lampwin::paperLevelString(253)), "(用紙ｶｾｯﾄなし)");
    EXPECT_EQ(text(lampwin::paperLevelString(75)), "(不明)");

    struct Memory {
        DWORD kilobytes;
        const char* text;
    };
    for (Memory m : {Memory{8192, "8MB (標準)"}, Memory{9215, "8MB (標準)"}, Memory{9216, "9MB (標準 + 1MB)"},
                     Memory{40960, "40MB (標準 + 32MB)"}, Memory{0, "不明"}, Memory{0xFFFFFFFF, "不明"}}) {
        SCOPED_TRACE(m.kilobytes);
        EXPECT_EQ(inkw::cp932::toUtf8(lampwin::memoryText(m.kilobytes, s)), m.text);
    }
}

}  // namespace
