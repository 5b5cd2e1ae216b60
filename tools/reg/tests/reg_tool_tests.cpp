// The reg tool run as a process on a fresh machine.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <inkw/registry.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

extern char** environ;

namespace {

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RegTool : public inkw_test::FreshMachine {
protected:
    // Runs reg with these arguments (no shell), `input` on its standard input.
    Outcome reg(std::vector<std::string> args, const std::string& input = "") {
        std::string in = root() + "/reg.in", out = root() + "/reg.out", err = root() + "/reg.err";
        std::ofstream(in) << input;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        args.insert(args.begin(), INKW_REG_PATH);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        Outcome run;
        pid_t pid = 0;
        int rc = posix_spawn(&pid, INKW_REG_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return run;
        int status = 0;
        waitpid(pid, &status, 0);
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = slurp(out);
        run.err = slurp(err);
        return run;
    }
    std::string file(const std::string& name, const std::string& text) {
        std::string path = root() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

const char kFile[] =
    "REGEDIT4\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden]\n"
    "\"Title\"=\"リモートパネル\"\n"
    "\"RPLevel\"=dword:00000001\n"
    "\"Bits\"=hex:de,ad,be,ef\n"
    "\"Ports\"=hex(7):4c,50,54,31,3a,00,43,4f,4d,31,3a,00,00\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden\\Printers]\n"
    "@=\"既定のプリンタ\"\n"
    "\n";

}  // namespace

TEST_F(RegTool, ImportThenExportGivesTheSameFile) {
    std::string in = file("in.reg", kFile);
    Outcome r = reg({"import", in});
    ASSERT_EQ(r.exit, 0) << r.err;
    std::string out = root() + "/out.reg";
    r = reg({"export", "HKLM\\SOFTWARE\\ZOK\\Inkwarden", out});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(slurp(out), kFile);

    // The values are the program's own CP932 text and binary data.
    HKEY k;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, KEY_READ, &k), ERROR_SUCCESS);
    char buf[64];
    DWORD cb = sizeof(buf);
    ASSERT_EQ(RegQueryValueExA(k, "Title", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &cb),
              ERROR_SUCCESS);
    EXPECT_STREQ(buf, "\x83\x8A\x83\x82\x81\x5B\x83\x67\x83\x70\x83\x6C\x83\x8B");  // リモートパネル
    RegCloseKey(k);

    // An existing file is kept unless the user agrees or /y is given.
    r = reg({"export", "HKLM\\SOFTWARE\\ZOK\\Inkwarden\\Printers", out}, "n\n");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(slurp(out), kFile);
    r = reg({"export", "HKLM\\SOFTWARE\\ZOK\\Inkwarden\\Printers", out, "/y"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(slurp(out), kFile);
}

TEST_F(RegTool, AFileWithASyntaxErrorChangesNothingAndNamesTheLine) {
    std::string bad = kFile;
    bad += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Other]\n\"Broken\"=dword:xyz\n";
    Outcome r = reg({"import", file("bad.reg", bad)});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("line 13"), std::string::npos) << r.err;
    r = reg({"query", "HKLM\\SOFTWARE\\ZOK"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("unable to find"), std::string::npos) << r.err;
}

TEST_F(RegTool, AddAndQueryEveryType) {
    struct Case {
        std::vector<std::string> add;
        std::string shown;
    } cases[] = {
        {{"/v", "Text", "/d", "設定 1"}, "    Text    REG_SZ    設定 1\n"},
        {{"/v", "Path", "/t", "REG_EXPAND_SZ", "/d", "%WINDIR%\\x"},
         "    Path    REG_EXPAND_SZ    %WINDIR%\\x\n"},
        {{"/v", "Count", "/t", "reg_dword", "/d", "0x2A"}, "    Count    REG_DWORD    0x2a\n"},
        {{"/v", "Big", "/t", "REG_DWORD", "/d", "4294967295"}, "    Big    REG_DWORD    0xffffffff\n"},
        {{"/v", "Bits", "/t", "REG_BINARY", "/d", "00ff10"}, "    Bits    REG_BINARY    00FF10\n"},
        {{"/v", "List", "/t", "REG_MULTI_SZ", "/d", "a\\0b"}, "    List    REG_MULTI_SZ    a\\0b\n"},
        {{"/v", "List2", "/t", "REG_MULTI_SZ", "/s", ",", "/d", "x,y"},
         "    List2    REG_MULTI_SZ    x\\0y\n"},
        {{"/v", "Empty", "/t", "REG_NONE"}, "    Empty    REG_NONE    \n"},
        {{"/ve", "/d", "既定"}, "    (Default)    REG_SZ    既定\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"add", "HKCU\\Software\\ZOK"};
        args.insert(args.end(), c.add.begin(), c.add.end());
        Outcome r = reg(args);
        ASSERT_EQ(r.exit, 0) << c.shown << r.err;
        std::vector<std::string> q = {"query", "HKEY_CURRENT_USER\\Software\\ZOK"};
        if (c.add[0] == "/ve")
            q.push_back("/ve");
        else
            q.insert(q.end(), {"/v", c.add[1]});
        r = reg(q);
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.out, "\nHKEY_CURRENT_USER\\Software\\ZOK\n" + c.shown);
    }
    // The whole key, with a subkey listed after the values.
    ASSERT_EQ(reg({"add", "HKCU\\Software\\ZOK\\Sub"}).exit, 0);
    Outcome r = reg({"query", "HKCU\\Software\\ZOK"});
    EXPECT_NE(r.out.find("    Count    REG_DWORD    0x2a\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n\nHKEY_CURRENT_USER\\Software\\ZOK\\Sub\n"), std::string::npos) << r.out;
    r = reg({"query", "HKCU\\Software", "/s"});
    EXPECT_NE(r.out.find("End of search: 9 match(es) found."), std::string::npos) << r.out;
}

TEST_F(RegTool, OverwriteAndDeleteAskUnlessForced) {
    ASSERT_EQ(reg({"add", "HKLM\\SOFTWARE\\T", "/v", "v", "/d", "one"}).exit, 0);
    EXPECT_EQ(reg({"add", "HKLM\\SOFTWARE\\T", "/v", "v", "/d", "two"}, "no\n").exit, 1);
    EXPECT_NE(reg({"query", "HKLM\\SOFTWARE\\T", "/v", "v"}).out.find("one"), std::string::npos);
    EXPECT_EQ(reg({"add", "HKLM\\SOFTWARE\\T", "/v", "v", "/d", "two"}, "yes\n").exit, 0);
    EXPECT_EQ(reg({"add", "HKLM\\SOFTWARE\\T", "/v", "v", "/d", "three", "/f"}).exit, 0);
    EXPECT_NE(reg({"query", "HKLM\\SOFTWARE\\T", "/v", "v"}).out.find("three"), std::string::npos);

    ASSERT_EQ(reg({"add", "HKLM\\SOFTWARE\\T", "/v", "w", "/d", "x"}).exit, 0);
    ASSERT_EQ(reg({"add", "HKLM\\SOFTWARE\\T\\Child"}).exit, 0);
    EXPECT_EQ(reg({"delete", "HKLM\\SOFTWARE\\T", "/v", "v", "/f"}).exit, 0);
    EXPECT_EQ(reg({"query", "HKLM\\SOFTWARE\\T", "/v", "v"}).exit, 1);
    EXPECT_EQ(reg({"delete", "HKLM\\SOFTWARE\\T", "/va", "/f"}).exit, 0);
    EXPECT_EQ(reg({"query", "HKLM\\SOFTWARE\\T", "/v", "w"}).exit, 1);
    EXPECT_EQ(reg({"query", "HKLM\\SOFTWARE\\T\\Child"}).exit, 0);
    EXPECT_EQ(reg({"delete", "HKLM\\SOFTWARE\\T"}, "n\n").exit, 1);
    EXPECT_EQ(reg({"query", "HKLM\\SOFTWARE\\T"}).exit, 0);
    // The whole key goes, subkeys too, whatever the emulated version.
    EXPECT_EQ(reg({"delete", "HKLM\\SOFTWARE\\T", "/f"}).exit, 0);
    EXPECT_EQ(reg({"query", "HKLM\\SOFTWARE\\T"}).exit, 1);
}

TEST_F(RegTool, BadRequestsFailWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string message;
    } cases[] = {
        {{}, 2, "missing the operation"},
        {{"frobnicate"}, 2, "unknown operation \"frobnicate\""},
        {{"query"}, 2, "missing KEY"},
        {{"export", "HKLM\\SOFTWARE"}, 2, "missing FILE"},
        {{"query", "HKXX\\Software"}, 2, "invalid key name \"HKXX\\Software\" (a key starts with HKLM, HKCU"},
        {{"query", "HKLM\\Nowhere"}, 1, "unable to find"},
        {{"add", "HKLM\\SOFTWARE\\T", "/v", "n", "/t", "REG_DWORD", "/d", "12abc"}, 2, "REG_DWORD"},
        {{"add", "HKLM\\SOFTWARE\\T", "/v", "n", "/t", "REG_QUAD"},
         2,
         "unknown type \"REG_QUAD\" (one of: REG_SZ,"},
        {{"add", "HKLM\\SOFTWARE\\T", "/v", "n", "/t", "REG_BINARY", "/d", "abc"}, 2, "hex"},
        {{"add", "HKLM\\SOFTWARE\\T", "/v"}, 2, "/v needs a value"},
        {{"add", "HKLM\\SOFTWARE\\T", "/v", "a", "/ve"}, 2, "one of"},
        {{"import", "x.reg", "/v", "a"}, 2, "unknown option /v"},
        {{"delete", "HKLM", "/f"}, 2, "root"},
        {{"import", "/no/such/file.reg"}, 1, "cannot read"},
        {{"export", "HKLM\\Nowhere", "/tmp/x.reg"}, 1, "unable to find"},
    };
    for (const Case& c : cases) {
        Outcome r = reg(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.message;
        EXPECT_EQ(r.err.rfind("reg: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A store written before names were limited may hold names longer than the limits: query and
// export read them (or fail with a message) and never spin asking for more.
TEST_F(RegTool, NamesLongerThanTheLimitsInAnOlderStoreAreReadWithoutHanging) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Old", &k), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k, "short", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_SUCCESS);
    RegCloseKey(k);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(inkw::registry::currentDatabasePath().c_str(), &db), SQLITE_OK);
    const std::string longValue(20000, 'v'), longKey(300, 'k');
    const char* sql[] = {
        "INSERT INTO vals(key, name, fold, type, data) SELECT id, ?1, ?3, 1, x'7900' FROM keys WHERE name = "
        "CAST('Old' AS BLOB)",
        "INSERT INTO keys(parent, name, fold, written) SELECT id, ?2, ?4, 0 FROM keys WHERE name = "
        "CAST('Old' AS BLOB)",
    };
    for (const char* q : sql) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, q, -1, &st, nullptr), SQLITE_OK);
        // Names are kept as blobs, with their folded (upper-case) forms beside them.
        std::string foldValue(longValue.size(), 'V'), foldKey(longKey.size(), 'K');
        const std::string* bound[] = {&longValue, &longKey, &foldValue, &foldKey};
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_blob(st, i + 1, bound[i]->data(), static_cast<int>(bound[i]->size()),
                              SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);

    Outcome r = reg({"query", "HKLM\\SOFTWARE\\Old"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("    " + longValue + "    REG_SZ    y\n"), std::string::npos);
    EXPECT_NE(r.out.find("HKEY_LOCAL_MACHINE\\SOFTWARE\\Old\\" + longKey + "\n"), std::string::npos);
    // The export of the whole root keeps going past the long key name.
    std::string out = root() + "/all.reg";
    r = reg({"export", "HKLM", out});
    EXPECT_EQ(r.exit, 0) << r.err;
    std::string text = slurp(out);
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Old\\" + longKey + "]\n"), std::string::npos);
    EXPECT_NE(text.find("\"" + longValue + "\"=\"y\""), std::string::npos);
    // Such a file is not taken back: the names are over the limits.
    r = reg({"import", out});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("longer than"), std::string::npos) << r.err;
}
