// The command line, the password gate with its dialogs, the change dialog, and what the browser
// object tells hosted code about the mode and the password.
#include "browser_fixture.h"

#include <inkw/password.h>

#include <functional>

#include "ExpShellBrowser.h"
#include "admin_password.h"
#include "server_count.h"
#include "startup.h"

namespace {

using namespace foldview_test;
using automation::ModalKind;

// The table compares whatever follows the last "/" or "-" through to the end of the line. "/ad
// more" yields "ad more" and "/ad " keeps its blank, so neither is administrator, and "-ad/"
// yields nothing. In "/regserver /ad" the later switch wins and the window runs. "ad" counts in
// lower case alone, while the registration words are expected to match in either case.
TEST(BrowserCommandLine, OnlyTheLastSwitchOnTheLineCounts) {
    struct Case {
        const char* line;
        bool administrator, runWindow;
    } cases[] = {
        {"", false, true},
        {"/ad", true, true},
        {"-ad", true, true},
        {"x /ad", true, true},
        {"/AD", false, true},
        {"/ad more", false, true},
        {"-ad/", false, true},
        {"/ad ", false, true},
        {"/RegServer", false, false},
        {"-unregserver", false, false},
        {"/regserver /ad", true, true},
        {"/RegServer x", false, true},
    };
    for (const Case& c : cases) {
        foldview::CommandLine got = foldview::scanCommandLine(c.line);
        EXPECT_EQ(got.administrator, c.administrator) << c.line;
        EXPECT_EQ(got.runWindow, c.runWindow) << c.line;
    }
}

// The tests start with the suite's key present and no "Password" value in it, which
// passwordState() reports as PWD_UNSET. A test that needs another state calls store() or deletes
// the key before it runs the gate.
class BrowserPassword : public BrowserMachine {
protected:
    void SetUp() override {
        BrowserMachine::SetUp();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override {
        // The handlers hold a reference to a Seen that is a local of the test body and is already
        // destroyed when TearDown runs. They must go before the base class's teardown, so that a
        // dialog raised there cannot reach them.
        for (int id : handlers_) automation::removeModalHandler(id);
        BrowserMachine::TearDown();
    }
    // Writes the text as it is, without making a digest, so a test can plant a plain value or a
    // ready digest. It opens the key and does not create it, so SetUp's key must still be there.
    // The size counts the closing null, as REG_SZ data should.
    static void store(const std::string& value) {
        HKEY key = nullptr;
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, KEY_ALL_ACCESS, &key);
        RegSetValueExA(key, "Password", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }
    // ASSERT_TRUE(stored()) tests that the optional holds a string, and an empty stored text
    // passes it. To test for the empty text itself, compare with std::string().
    static std::optional<std::string> stored() { return foldview::readStoredPassword(); }

    // A dialog answer: the texts for its edits, then OK or Cancel; what the dialog showed is kept.
    struct Fill {
        // Pairs of control id and text. The gate's password goes into 201, a new password and its
        // confirmation into 202 and 203, and the old password of the change dialog into 205.
        std::vector<std::pair<int, std::string>> edits;
        int button = IDOK;
    };
    // Filled in by the handler through a reference, so it must be declared before answer() is
    // called and live until the handler is removed.
    struct Seen {
        int dialogs = 0, boxes = 0;
        std::vector<std::string> instructions;  // the instruction as each answer was given
    };
    // Answers message boxes with `box` and dialogs with the fills in order.
    void answer(int box, std::vector<Fill> fills, Seen& seen) {
        // The captures of the lambda are const, so the position is kept behind a shared pointer,
        // which also lets copies of the handler step through one queue. With three fills `*next`
        // goes 0, 1, 2; at 3 a further dialog is left alone and not counted.
        auto queue = std::make_shared<std::vector<Fill>>(std::move(fills));
        auto next = std::make_shared<size_t>(0);
        handlers_.push_back(automation::onModal([=, &seen](ModalKind kind, HWND window) {
            if (kind == ModalKind::MessageBox) {
                ++seen.boxes;
                automation::Query q;
                q.id = box;
                automation::click(automation::findDescendant(window, q));
                return true;
            }
            if (kind != ModalKind::Dialog || *next >= queue->size()) return false;
            ++seen.dialogs;
            const Fill& f = (*queue)[(*next)++];
            // The instruction may stand under 204 or 205, but in the change dialog 205 is the edit
            // for the old password, so the text is taken from a Static control only. It is read
            // before this fill is entered and so shows the result of the answer before it: entry 1
            // is the refusal of fill 0.
            for (int id : {204, 205}) {
                char text[1024] = {};
                if (GetDlgItemTextA(window, id, text, sizeof text) && text[0] && GetDlgItem(window, id) &&
                    automation::className(GetDlgItem(window, id)) == "Static")
                    seen.instructions.push_back(text);
            }
            for (auto& [id, text] : f.edits) SetDlgItemTextA(window, id, text.c_str());
            // The click is posted, not sent, so this handler returns before the dialog acts on the
            // button and perhaps closes.
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(f.button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(window, f.button)));
            return true;
        }));
    }
    std::vector<int> handlers_;
};

TEST_F(BrowserPassword, WithNoValueNoStoresTheEmptyTextAndTheNextStartAsksNothing) {
    EXPECT_EQ(foldview::passwordState(), foldview::PWD_UNSET);
    Seen seen;
    answer(IDNO, {}, seen);
    // The empty string is a pass with an empty password. A refused start is std::nullopt instead,
    // as in the cancel test.
    EXPECT_EQ(foldview::passPasswordGate(), std::string());
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(stored(), std::string());
    EXPECT_EQ(foldview::passwordState(), foldview::PWD_EMPTY);
    // The second call finds PWD_EMPTY and passes without asking, which shows in the box count
    // staying at 1.
    EXPECT_EQ(foldview::passPasswordGate(), std::string());
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(seen.dialogs, 0);
}

TEST_F(BrowserPassword, WithoutTheSuitesKeyNothingIsAskedNorWritten) {
    ASSERT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden"),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(foldview::passwordState(), foldview::PWD_NOKEY);
    Seen seen;
    // The handler is there to count: had the gate shown a box or a dialog, the sum below would not
    // be 0.
    answer(IDYES, {}, seen);
    EXPECT_EQ(foldview::passPasswordGate(), std::string());
    EXPECT_EQ(seen.boxes + seen.dialogs, 0);
    EXPECT_FALSE(foldview::writePassword("abc")) << "the key is not made";
}

// The first fill agrees with itself but has nine bytes, the second is short but differs in its
// last letter, and the third has eight equal bytes, the longest text accepted. Each refusal brings
// the dialog back with its reason, hence three dialogs for one call.
TEST_F(BrowserPassword, TheFirstPasswordRefusesNineBytesAndDifferentTextsAndStoresADigest) {
    Seen seen;
    answer(IDYES,
           {{{{202, "123456789"}, {203, "123456789"}}},
            {{{202, "abc"}, {203, "abd"}}},
            {{{202, "12345678"}, {203, "12345678"}}}},
           seen);
    EXPECT_EQ(foldview::passPasswordGate(), std::string("12345678"));
    EXPECT_EQ(seen.dialogs, 3);
    ASSERT_EQ(seen.instructions.size(), 3u);
    // The lengths are in bytes of code page 932, where these characters take two bytes each: 20
    // bytes compare ten characters. An odd length would cut a character in half.
    EXPECT_EQ(seen.instructions[0].substr(0, 20), cp932("　パスワードを入力してください。").substr(0, 20));
    EXPECT_EQ(seen.instructions[1].substr(0, 30),
              cp932("　入力された２ヶ所のパスワードが異なるか").substr(0, 30));
    EXPECT_EQ(seen.instructions[2], seen.instructions[1]);
    ASSERT_TRUE(stored());
    EXPECT_TRUE(inkw::password::isDigest(*stored()));
    EXPECT_TRUE(inkw::password::matches(*stored(), "12345678"));
}

TEST_F(BrowserPassword, APlainValueAdmitsItsPasswordOnceAndIsThenADigest) {
    store("secret");
    Seen seen;
    // The wrong text comes first so that the second dialog shows the refusal. The right one then
    // passes and makes the gate replace the plain value with its digest.
    answer(IDOK, {{{{201, "wrong"}}}, {{{201, "secret"}}}}, seen);
    EXPECT_EQ(foldview::passPasswordGate(), std::string("secret"));
    ASSERT_EQ(seen.instructions.size(), 2u);
    EXPECT_EQ(seen.instructions[0], cp932("　パスワードを入力してください。"));
    EXPECT_EQ(seen.instructions[1], cp932("　パスワードが違います。もう一度入力してください。"));
    ASSERT_TRUE(stored());
    EXPECT_TRUE(inkw::password::isDigest(*stored()));
    EXPECT_TRUE(inkw::password::matches(*stored(), "secret"));
    EXPECT_FALSE(inkw::password::matches(*stored(), "wrong"));
}

TEST_F(BrowserPassword, CancelAtTheGateRefusesTheStart) {
    store(*inkw::password::makeDigest("secret"));
    Seen seen;
    answer(IDOK, {{{}, IDCANCEL}}, seen);
    EXPECT_EQ(foldview::passPasswordGate(), std::nullopt);
}

TEST_F(BrowserPassword, TheChangeDialogCountsBytesAndWritesOnlyTheEmptyTextOrADigest) {
    const std::string fourWide = cp932("管理者様");  // four double-byte characters, 8 bytes
    // The rows are a chain and depend on their order: an accepted row sets the password that the
    // next row must give as `old`. "secret" becomes "12345678", nine bytes are refused, four wide
    // characters of eight bytes are accepted, two refusals leave them in force, and the last row
    // sets the empty text.
    struct Case {
        std::string old, next, confirm;
        bool accepted;
    } cases[] = {
        {"secret", "12345678", "12345678", true}, {"12345678", "123456789", "123456789", false},
        {"12345678", fourWide, fourWide, true},   {"wrong", "abc", "abc", false},
        {fourWide, "abc", "abd", false},          {fourWide, "", "", true},
    };
    store(*inkw::password::makeDigest("secret"));
    open(foldview::Mode::Administrator, "secret");
    std::string current = "secret";
    for (const Case& c : cases) {
        Seen seen;
        // A refused change shows its text and is then cancelled.
        std::vector<Fill> fills{{{{205, c.old}, {202, c.next}, {203, c.confirm}}}};
        if (!c.accepted) fills.push_back({{}, IDCANCEL});
        answer(IDOK, fills, seen);
        command(CMD_CHANGE_PASSWORD);
        // The handler refers to this pass's Seen and queue, so it goes before the next pass adds
        // its own. Doing it ahead of the ASSERT lines and clearing the list also keeps TearDown
        // from removing an id twice.
        for (int id : handlers_) automation::removeModalHandler(id);
        handlers_.clear();
        if (c.accepted) current = c.next;
        ASSERT_TRUE(stored());
        EXPECT_TRUE(stored()->empty() || inkw::password::isDigest(*stored())) << inkw_test::u8(c.next);
        EXPECT_TRUE(inkw::password::matches(*stored(), current)) << inkw_test::u8(c.next);
        if (!c.accepted) {
            ASSERT_EQ(seen.instructions.size(), 2u);
            EXPECT_EQ(seen.instructions[1].substr(0, 20), cp932("　旧パスワードが異なるか").substr(0, 20));
        }
        // The buffer starts non-empty so that the last row proves the call writes an empty
        // password rather than leaving the buffer alone.
        char held[260] = "x";
        IExpShellBrowser* exp = nullptr;
        ASSERT_EQ(browser()->QueryInterface(IID_IExpShellBrowser, reinterpret_cast<void**>(&exp)), S_OK);
        EXPECT_EQ(exp->GetAdministratorPassword(nullptr, held), S_OK);
        EXPECT_EQ(std::string(held), current) << inkw_test::u8(c.next);
        exp->Release();
    }
    EXPECT_EQ(stored(), std::string());
}

TEST_F(BrowserPassword, InListModeTheBrowserSaysSoAndHandsOutNoPassword) {
    store(*inkw::password::makeDigest("secret"));
    struct Case {
        foldview::Mode mode;
        // S_FALSE is a success code, so SUCCEEDED would not tell list mode from administrator
        // mode; callers have to compare with S_OK.
        HRESULT mode_answer, password_answer;
        std::string password;
    } cases[] = {{foldview::Mode::List, S_FALSE, E_FAIL, ""},
                 {foldview::Mode::Administrator, S_OK, S_OK, "secret"}};
    for (const Case& c : cases) {
        open(c.mode, "secret");
        IExpShellBrowser* exp = nullptr;
        ASSERT_EQ(browser()->QueryInterface(IID_IExpShellBrowser, reinterpret_cast<void**>(&exp)), S_OK);
        EXPECT_EQ(exp->IsAdministratorMode(), c.mode_answer);
        char held[260] = "garbage";
        EXPECT_EQ(exp->GetAdministratorPassword(nullptr, held), c.password_answer);
        EXPECT_EQ(std::string(held), c.password);
        exp->Release();
        close();
    }
    // In administrator mode a value that cannot be read hands out nothing either.
    open(foldview::Mode::Administrator, "secret");
    // The browser was opened with "secret", so the failure below comes from the missing registry
    // value and not from the lack of a password in memory.
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, KEY_ALL_ACCESS, &key);
    RegDeleteValueA(key, "Password");
    RegCloseKey(key);
    IExpShellBrowser* exp = nullptr;
    ASSERT_EQ(browser()->QueryInterface(IID_IExpShellBrowser, reinterpret_cast<void**>(&exp)), S_OK);
    char held[260] = "garbage";
    EXPECT_EQ(exp->GetAdministratorPassword(nullptr, held), E_FAIL);
    EXPECT_EQ(std::string(held), "");
    exp->Release();
}

// An outer object that counts the references its aggregated parts hand on to it.
struct Outer final : IUnknown {
    // A plain count that never deletes, since the object lives on the test's stack. It starts at 1
    // for the test's own reference.
    ULONG refs = 1;
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
};

TEST(BrowserClassObject, AnObjectMadeByAnOutsideClientCanBeAggregatedAndFailsItsCalls) {
    IShellBrowser* alone = nullptr;
    ASSERT_EQ(foldview::ExpShellBrowser::createForClient(nullptr, IID_IShellBrowser,
                                                         reinterpret_cast<void**>(&alone)),
              S_OK);
    // A non-null start value shows that the failing call itself sets the handle to null. `refused`
    // below starts at 1 for the same reason.
    HWND w = reinterpret_cast<HWND>(1);
    EXPECT_EQ(alone->GetWindow(&w), E_FAIL);
    EXPECT_EQ(w, nullptr);
    IExpShellBrowser* exp = nullptr;
    ASSERT_EQ(alone->QueryInterface(IID_IExpShellBrowser, reinterpret_cast<void**>(&exp)), S_OK);
    EXPECT_EQ(exp->IsAdministratorMode(), S_FALSE);
    exp->Release();
    EXPECT_EQ(alone->Release(), 0u);

    Outer outer;
    void* refused = reinterpret_cast<void*>(1);
    // COM lets an aggregated object be created through IUnknown alone, because the outer object
    // needs the inner one's own IUnknown to control its life.
    EXPECT_EQ(foldview::ExpShellBrowser::createForClient(&outer, IID_IShellBrowser, &refused),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(refused, nullptr);
    IUnknown* inner = nullptr;
    ASSERT_EQ(
        foldview::ExpShellBrowser::createForClient(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)),
        S_OK);
    IShellBrowser* part = nullptr;
    // The query goes to the inner object's own IUnknown. Through the outer object it would end in
    // E_NOINTERFACE. The part then counts on the outer object: 1 to 2 here, 3 after AddRef, and
    // back to 1 after two releases.
    ASSERT_EQ(inner->QueryInterface(IID_IShellBrowser, reinterpret_cast<void**>(&part)), S_OK);
    // The part's references are the outer object's.
    EXPECT_EQ(outer.refs, 2u);
    part->AddRef();
    EXPECT_EQ(outer.refs, 3u);
    part->Release();
    part->Release();
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(inner->Release(), 0u);
}

}  // namespace

namespace {

// The program's loop ends when its last object goes, as a local server's does.
TEST(BrowserServerCount, TheReleaseOfTheLastObjectPostsTheQuitMessage) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // Names this thread as the one to get the quit message, so the PeekMessageA calls below can
    // find it in their own queue.
    foldview::setMainThread(GetCurrentThreadId());
    // The test needs a count of zero to start from; an object left over would keep the second
    // release from being the last.
    ASSERT_EQ(foldview::serverCount(), 0);
    IShellBrowser* first = nullptr;
    IShellBrowser* second = nullptr;
    ASSERT_EQ(foldview::ExpShellBrowser::createForClient(nullptr, IID_IShellBrowser,
                                                         reinterpret_cast<void**>(&first)),
              S_OK);
    ASSERT_EQ(foldview::ExpShellBrowser::createForClient(nullptr, IID_IShellBrowser,
                                                         reinterpret_cast<void**>(&second)),
              S_OK);
    EXPECT_EQ(foldview::serverCount(), 2);
    MSG msg;
    first->Release();
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    second->Release();
    EXPECT_EQ(foldview::serverCount(), 0);
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    foldview::setMainThread(0);
    CoUninitialize();
}

}  // namespace
