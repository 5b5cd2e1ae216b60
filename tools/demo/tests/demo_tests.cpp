// The main job's scenario on a demonstration machine: each step's texts as the plug-in's own
// string and status tables give them, and a snapshot of the whole window per step.
#include <windows.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <hub/status_entry.h>
#include <inkw/codepage.h>
#include <inkw_test/fresh_machine.h>
#include <png.h>

extern char** environ;

namespace {

using TableProc = int(WINAPI*)(HINSTANCE*, const PSWStatusEntry**, DWORD*, DWORD*);

// Runs a program with these arguments; its standard output lands in out.
int runProgram(const char* program, std::vector<std::string> args, const std::string& outPath,
               std::string* out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid) return -1;
    std::ifstream in(outPath);
    std::stringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The "  key: value" lines of each "Step n of m" block.
std::vector<std::map<std::string, std::string>> steps(const std::string& output) {
    std::vector<std::map<std::string, std::string>> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Step ", 0) == 0) {
            out.emplace_back();
            continue;
        }
        auto colon = line.find(':');
        if (out.empty() || line.rfind("  ", 0) != 0 || colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        out.back()[line.substr(2, colon - 2)] = value;
    }
    return out;
}

// Width and height from a PNG's header; 0 x 0 when the file is no PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) ||
        std::string(reinterpret_cast<char*>(h) + 1, 3) != "PNG")
        return {0, 0};
    auto be = [&](int at) {
        return unsigned(h[at]) << 24 | unsigned(h[at + 1]) << 16 | unsigned(h[at + 2]) << 8 | h[at + 3];
    };
    return {be(16), be(20)};
}

class DemoScenario : public inkw_test::FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        std::string ignored;
        ASSERT_EQ(runProgram(INKW_INSTALL_PATH,
                             {"demo", "--lampwin", LAMPWIN_LIBRARY, "--lampbase", LAMPBASE_LIBRARY, "--hub",
                              STATHUB_LIBRARY, "--host", LAMPHOST_PROGRAM},
                             root() + "/install.out", &ignored),
                  0);
        plugin_ = LoadLibraryA(LAMPWIN_LIBRARY);
        ASSERT_TRUE(plugin_);
        auto table = reinterpret_cast<TableProc>(GetProcAddress(plugin_, "GetPSWStatusTable"));
        ASSERT_TRUE(table);
        ASSERT_EQ(table(nullptr, &rows_, &count_, nullptr), 0);
    }
    void TearDown() override {
        if (plugin_) FreeLibrary(plugin_);
        FreshMachine::TearDown();
    }
    // A string of the plug-in's table, in UTF-8 as the scenario prints it.
    std::string string(UINT id) const {
        char text[1024] = {};
        LoadStringA(plugin_, id, text, sizeof text);
        return inkw::cp932::toUtf8(text);
    }
    const PSWStatusEntry& row(DWORD status) const { return rows_[status < count_ ? status : count_ - 1]; }

    HMODULE plugin_ = nullptr;
    const PSWStatusEntry* rows_ = nullptr;
    DWORD count_ = 0;
};

TEST_F(DemoScenario, EachStepShowsItsStatusAdviceAndPrinterAndLeavesASnapshot) {
    std::string folder = root() + "/snapshots";
    std::string output;
    ASSERT_EQ(runProgram(INKW_DEMO_PATH, {folder}, root() + "/demo.out", &output), 0) << output;
    auto shown = steps(output);
    ASSERT_EQ(shown.size(), 8u) << output;

    // Ready, printing, no paper, cover open, ready; a jam, toner low; then the reprint dialog.
    const DWORD statuses[] = {38, 32, 19, 16, 38};
    const std::string title = string(1001) + "Quillmark 450";
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        auto& s = shown[i];
        EXPECT_EQ(s["title"], title);
        EXPECT_EQ(s["information"], string(row(statuses[i]).longText));
        if (row(statuses[i]).frameKind == 0) {
            EXPECT_EQ(s["advice"], "(no message frame)");
        }
        EXPECT_EQ(s["status bar 1"], string(1141) + "ZOK Quillmark 450");
        EXPECT_EQ(s["status bar 2"], string(1142) + "LPT1:");

        // The whole window: 454 pixels of client width inside the newer look's edges.
        auto [width, height] = pngSize(s["snapshot"]);
        EXPECT_EQ(width, unsigned(454 + 2 * GetSystemMetrics(SM_CXEDGE))) << s["snapshot"];
        EXPECT_GT(height, 300u) << "toolbar, both panes, job area and status bar";
        EXPECT_EQ(std::filesystem::path(s["snapshot"]).parent_path(), std::filesystem::path(folder));
    }
    EXPECT_EQ(shown[2]["advice"], "ﾎｯﾊﾟ2にA4用紙を補給してください。");
    // The visual pane's pictures of each step: the printer with its added hopper over the
    // background, then the emptied hopper 2 and the open cover.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(shown[i]["pictures"].rfind("15001 6002 6001 ", 0), 0u) << shown[i]["pictures"];
    EXPECT_NE(shown[2]["pictures"].find(" 6101"), std::string::npos) << shown[2]["pictures"];
    EXPECT_NE(shown[3]["pictures"].find(" 6162 6163"), std::string::npos) << shown[3]["pictures"];
    // taro's document stays in the job area from its printing through both errors, and is gone
    // when it has been printed; each step's sound is asked for.
    for (std::size_t i : {1, 2, 3}) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(shown[i]["printing"], "見積書.doc");
        EXPECT_EQ(shown[i]["owner"], "taro");
        EXPECT_NE(shown[i]["pages done"], "(none)");
    }
    EXPECT_EQ(shown[4]["printing"], "(none)");
    const char* sounds[] = {nullptr, "nstart.wav", "nnopap.wav", "ncover.wav", "ndone.wav"};
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_NE(shown[i]["sounds"].find(sounds[i]), std::string::npos)
            << "step " << i + 1 << ": " << shown[i]["sounds"];
    // The private spool keeps the machine's documents of both users and the two just printed;
    // the one that may not be reprinted is not offered.
    // A jam and then toner low after the printer was ready: each changes what the window says.
    EXPECT_NE(shown[5]["information"], shown[4]["information"]);
    EXPECT_NE(shown[6]["information"], shown[5]["information"]);
    EXPECT_FALSE(shown[6]["advice"].empty()) << "toner low says what to do";
    EXPECT_EQ(shown[7]["dialog"], "ﾘﾌﾟﾘﾝﾄ機能");
    for (const char* kept :
         {"\n  kept:         月次報告書.doc | 12 | ", "\n  kept:         会議資料.ppt | 8 | ",
          "\n  kept:         見積書.doc | 4 | ", "\n  kept:         予算案.xls | 2 | "})
        EXPECT_NE(output.find(kept), std::string::npos) << kept << output;
    EXPECT_EQ(output.find("社内報.pdf"), std::string::npos) << output;
    EXPECT_GT(pngSize(shown[7]["snapshot"]).first, 0u);
    // The cover advice names the open cover before the status's own advice.
    const std::string coverAdvice = string(row(16).advice);
    ASSERT_FALSE(coverAdvice.empty());
    EXPECT_EQ(shown[3]["advice"].find(string(1454)), 0u) << shown[3]["advice"];
    EXPECT_NE(shown[3]["advice"].find(coverAdvice), std::string::npos) << shown[3]["advice"];
}

TEST_F(DemoScenario, TheGroupPrinterShowsItsMembersInTheirStatesAndTheFinishedNotice) {
    std::string folder = root() + "/group";
    std::string output;
    ASSERT_EQ(runProgram(INKW_DEMO_PATH, {folder, "--printer", "グループプリンタ 3F"}, root() + "/demo.out",
                         &output),
              0)
        << output;
    for (const char* line :
         {"information:  印刷できます", "member:       Quillmark 450 | 印刷中 | 2階 総務部",
          "member:       Quillmark 450 両面 | 紙づまり | 2階 設計部",
          "member:       \\\\PRTSRV\\QM450-3F | トナー減少 | 3階",
          "notice:       Inkwarden PSW - グループプリンタ 3F", "field 1802:   見積書.doc",
          "field 1803:   Quillmark 450", "field 1804:   2階 総務部"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    for (const char* file : {"group-1-ready.png", "group-2-members.png", "group-3-printed.png"})
        EXPECT_GT(pngSize(folder + "/" + file).first, 0u) << file;
}

TEST_F(DemoScenario, TheRemotePanelReadsShowsEachKindOfPaneAndWritesThreeChanges) {
    std::string folder = root() + "/snapshots";
    std::string output;
    ASSERT_EQ(runProgram(INKW_DEMO_PATH, {folder, "--remote-panel"}, root() + "/panel.out", &output), 0)
        << output;
    auto shown = steps(output);
    ASSERT_EQ(shown.size(), 4u) << output;
    EXPECT_EQ(shown[0]["state"], "設定の読み込み／書き込みができます。");
    EXPECT_EQ(shown[0]["pane"], "Quillmark 450の状態");
    EXPECT_NE(output.find("        ﾒﾓﾘ割り当て : 標準  (設定できません)\n"), std::string::npos) << output;
    EXPECT_EQ(shown[2]["list"], "自動縮小 : 無効にする");
    EXPECT_EQ(shown[2]["spin"], "印刷部数 : 3");
    EXPECT_EQ(shown[2]["slider"], "節電ﾓｰﾄﾞ : 60分");
    EXPECT_EQ(shown[3]["modified"], "no");
    // Exactly the three changes reach the printer: copies, the power saving time and the
    // automatic reduction bit.
    std::size_t listed = output.find("differs from before in:\n");
    ASSERT_NE(listed, std::string::npos);
    EXPECT_EQ(output.substr(listed + 24, output.find("  snapshot", listed) - listed - 24),
              "    byte   8: 0x01 -> 0x03\n    byte 120: 0x0A -> 0x3C\n    byte 156: 0x00 -> 0x80\n");
    for (const char* file :
         {"panel-1-read.png", "panel-2-text.png", "panel-2-list.png", "panel-2-spin.png",
          "panel-2-slider.png", "panel-2-button.png", "panel-3-edited.png", "panel-4-written.png"})
        EXPECT_GT(pngSize(folder + "/" + file).first, 300u) << file;
}

TEST_F(DemoScenario, AnUnknownPrinterOrNoFolderEndsWithAReason) {
    std::string output;
    EXPECT_EQ(
        runProgram(INKW_DEMO_PATH, {root() + "/s", "--printer", "Nowhere"}, root() + "/demo.out", &output),
        1);
    EXPECT_FALSE(std::filesystem::exists(root() + "/s/1-ready.png"));
    EXPECT_EQ(runProgram(INKW_DEMO_PATH, {}, root() + "/demo.out", &output), 2) << "a usage error";
}

}  // namespace

namespace {

class BrowserDemo : public inkw_test::FreshMachine {};

// The printer browser of either mode on the demonstration machine: its tree, the views it opens
// and their snapshots.
TEST_F(BrowserDemo, EitherModeOpensOnTheDemonstrationMachineAndPrintsTheTreeAndTheViews) {
    std::string output;
    ASSERT_EQ(runProgram(INKW_INSTALL_PATH,
                         {"demo", "--lampwin", LAMPWIN_LIBRARY, "--hub", STATHUB_LIBRARY, "--host",
                          LAMPHOST_PROGRAM, "--foldext", FOLDEXT_LIBRARY, "--foldview", FOLDVIEW_PROGRAM},
                         root() + "/install.out", &output),
              0)
        << output;
    EXPECT_NE(output.find("printer browser              C:\\Program Files\\ZOK\\Inkwarden\\FOLDVIEW.EXE"),
              std::string::npos)
        << output;
    const std::string folder = root() + "/shots";
    ASSERT_EQ(runProgram(INKW_DEMO_PATH, {folder, "--browser", "admin"}, root() + "/demo.out", &output), 0)
        << output;
    for (const char* line :
         {"  title: Inkwarden プリンタ管理ユーティリティ\n", "  tree:\n    利用可能なプリンタ\n",
          "    ネットワーク共有プリンタ\n", "        OFFICE\n", "  view of 利用可能なプリンタ:\n",
          "    Quillmark 450 両面\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << output;
    ASSERT_EQ(runProgram(INKW_DEMO_PATH, {folder, "--browser", "list"}, root() + "/demo.out", &output), 0)
        << output;
    for (const char* line :
         {"  title: Inkwarden プリンタ一覧\n", "  root view:\n    利用可能なプリンタ\n",
          "  after a double click on the first element:\n    Kestrel LP-700\n    Quillmark 450\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << output;
    for (const char* shot :
         {"browser-admin-1.png", "browser-admin-2.png", "browser-list-1.png", "browser-list-2.png"})
        EXPECT_EQ(pngSize(folder + "/" + shot), std::make_pair(500u, 400u)) << shot;
    EXPECT_EQ(runProgram(INKW_DEMO_PATH, {folder, "--browser", "other"}, root() + "/demo.out", &output), 2);
}

}  // namespace

namespace {

// A PNG file read whole through libpng: its width and height, or 0 x 0 when it does not decode.
std::pair<unsigned, unsigned> decodedPngSize(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {0, 0};
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {0, 0};
    return {image.width, image.height};
}

std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

class Tour : public inkw_test::FreshMachine {};

// The main job's tour on the whole demonstration machine: every walk runs, and its page shows
// every step it printed with every snapshot, each a picture that decodes.
TEST_F(Tour, ThePageShowsEveryStepAndEverySnapshotInOrder) {
    std::string output;
    ASSERT_EQ(runProgram(INKW_INSTALL_PATH,
                         {"demo", "--lampwin", LAMPWIN_LIBRARY, "--lampbase", LAMPBASE_LIBRARY, "--hub",
                          STATHUB_LIBRARY, "--host", LAMPHOST_PROGRAM, "--setdesk", SETDESK_PROGRAM,
                          "--foldext", FOLDEXT_LIBRARY, "--foldview", FOLDVIEW_PROGRAM, "--grouper",
                          GROUPER_LIBRARY, "--toolhand", TOOLHAND_LIBRARY},
                         root() + "/install.out", &output),
              0)
        << output;
    const std::string folder = root() + "/tour";
    ASSERT_EQ(runProgram(INKW_DEMO_PATH, {folder, "--tour"}, root() + "/tour.out", &output), 0) << output;
    EXPECT_NE(output.find("The tour's page:  " + folder + "/index.html\n"), std::string::npos) << output;

    std::ifstream in(folder + "/index.html");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string page = ss.str();
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.find("<script"), std::string::npos) << "a static page";

    // Each step's heading and each snapshot, in the order the tour printed them.
    std::vector<std::string> steps, shots;
    std::istringstream lines(output);
    std::size_t at = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Step ", 0) == 0) {
            steps.push_back(line);
            std::size_t found = page.find("<h3>" + htmlEscaped(line) + "</h3>", at);
            EXPECT_NE(found, std::string::npos) << line;
            if (found != std::string::npos) at = found;
        }
        auto snap = line.find("snapshot:");
        if (snap != std::string::npos && line.size() > 4 && line.substr(line.size() - 4) == ".png") {
            std::string path = line.substr(snap + 9);
            path.erase(0, path.find_first_not_of(' '));
            shots.push_back(path);
            std::string file = std::filesystem::path(path).filename().string();
            std::size_t found = page.find("<img src=\"" + file + "\"", at);
            EXPECT_NE(found, std::string::npos) << file;
            if (found != std::string::npos) at = found;
            auto [width, height] = decodedPngSize(path);
            EXPECT_GT(width, 0u) << path;
            EXPECT_GT(height, 0u) << path;
        }
    }
    // The status window's eight steps, the group window's three, the remote panel's four, the
    // local printers' six; the browser's own walks print their views without step numbers.
    EXPECT_EQ(steps.size(), 21u) << output;
    std::size_t images = 0;
    for (std::size_t p = page.find("<img "); p != std::string::npos; p = page.find("<img ", p + 1)) ++images;
    EXPECT_EQ(images, shots.size());
    for (const char* expected :
         {"browser-admin-1.png", "browser-list-2.png", "folder-1-local-view.png", "folder-2-context-menu.png",
          "folder-4-wizard-name.png", "3-paper-out.png", "group-3-printed.png", "panel-4-written.png"})
        EXPECT_NE(
            std::find_if(shots.begin(), shots.end(),
                         [&](const std::string& s) { return s.ends_with(std::string("/") + expected); }),
            shots.end())
            << expected;
}

}  // namespace
