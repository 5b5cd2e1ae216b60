// REGEDIT4 import and export on a fresh machine.
#include <inkw/codepage.h>
#include <inkw/regfile.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>
#include <shlwapi.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

class RegFile : public inkw_test::FreshMachine {
protected:
    std::string query(const char* path, const char* name, DWORD* type = nullptr) {
        HKEY k;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
        char buf[256];
        DWORD cb = sizeof(buf), t = 0;
        LONG r = RegQueryValueExA(k, name, nullptr, &t, reinterpret_cast<BYTE*>(buf), &cb);
        RegCloseKey(k);
        if (type) *type = t;
        return r == ERROR_SUCCESS ? std::string(buf, cb) : "<no value>";
    }
    bool keyExists(const char* path) {
        HKEY k;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
        RegCloseKey(k);
        return true;
    }
};

// Japanese text ("プリンタ設定", "ソ" with its 0x5C trail byte), quotes and backslashes, every
// kind of data, and a hex value long enough to be wrapped.
const char kUtf8File[] =
    "REGEDIT4\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden]\n"
    "@=\"既定\"\n"
    "\"Name\"=\"プリンタ設定 ソ\"\n"
    "\"Path\"=\"C:\\\\Program Files\\\\\\\"ZOK\\\"\"\n"
    "\"Count\"=dword:0000002a\n"
    "\"Blob\"=hex:00,01,fe,ff\n"
    "\"List\"=hex(7):61,00,62,00,00\n"
    "\"Home\"=hex(2):25,57,49,4e,44,49,52,25,00\n"
    "\"Nothing\"=hex(0):\n"
    "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,\\\n"
    "  19,1a,1b,1c,1d,1e,1f\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450]\n"
    "\"RPLevel\"=dword:00000001\n";

}  // namespace

TEST_F(RegFile, ImportStoresCp932TextAndEveryDataKind) {
    inkw::regfile::Problem problem;
    ASSERT_EQ(inkw::regfile::importText(kUtf8File, &problem), ERROR_SUCCESS)
        << problem.line << ": " << problem.message;
    const char* k = "SOFTWARE\\ZOK\\Inkwarden";
    DWORD type = 0;
    EXPECT_EQ(query(k, "Name", &type), inkw::cp932::fromUtf8("プリンタ設定 ソ") + std::string(1, '\0'));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(query(k, ""), inkw::cp932::fromUtf8("既定") + std::string(1, '\0'));
    EXPECT_EQ(query(k, "Path"), std::string("C:\\Program Files\\\"ZOK\"", 23));
    EXPECT_EQ(query(k, "Count", &type), std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(query(k, "Blob", &type), std::string("\x00\x01\xfe\xff", 4));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(query(k, "List", &type), std::string("a\0b\0\0", 5));
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(query(k, "Home", &type), std::string("%WINDIR%\0", 9));
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(query(k, "Nothing", &type), "");
    EXPECT_EQ(type, static_cast<DWORD>(REG_NONE));
    EXPECT_EQ(query(k, "Long").size(), 32u);
    EXPECT_EQ(query("SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450", "RPLevel"),
              std::string("\1\0\0\0", 4));
}

TEST_F(RegFile, ExportWritesUtf8ThatImportsBackUnchanged) {
    ASSERT_EQ(inkw::regfile::importText(kUtf8File, nullptr), ERROR_SUCCESS);
    // Text that is not clean (no terminator) must come back as it was, so it goes out as hex(1).
    HKEY k;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\ZOK\\Inkwarden", 0, KEY_SET_VALUE, &k),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(k, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab"), 2), ERROR_SUCCESS);
    RegCloseKey(k);

    std::string text;
    ASSERT_EQ(inkw::regfile::exportKey("HKLM\\SOFTWARE\\ZOK\\Inkwarden", &text), ERROR_SUCCESS);
    const char expected[] =
        "REGEDIT4\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden]\n"
        "@=\"既定\"\n"
        "\"Name\"=\"プリンタ設定 ソ\"\n"
        "\"Path\"=\"C:\\\\Program Files\\\\\\\"ZOK\\\"\"\n"
        "\"Count\"=dword:0000002a\n"
        "\"Blob\"=hex:00,01,fe,ff\n"
        "\"List\"=hex(7):61,00,62,00,00\n"
        "\"Home\"=hex(2):25,57,49,4e,44,49,52,25,00\n"
        "\"Nothing\"=hex(0):\n"
        "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
        "  16,17,18,19,1a,1b,1c,1d,1e,1f\n"
        "\"Raw\"=hex(1):61,62\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden\\Printers]\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden\\Printers\\Quillmark 450]\n"
        "\"RPLevel\"=dword:00000001\n"
        "\n";
    EXPECT_EQ(text, expected);

    // Delete it all, import the export, export again: the same text.
    ASSERT_EQ(inkw::regfile::importText("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK]\n", nullptr),
              ERROR_SUCCESS);
    EXPECT_FALSE(keyExists("SOFTWARE\\ZOK"));
    ASSERT_EQ(inkw::regfile::importText(text, nullptr), ERROR_SUCCESS);
    std::string again;
    ASSERT_EQ(inkw::regfile::exportKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden", &again),
              ERROR_SUCCESS);
    EXPECT_EQ(again, text);
}

TEST_F(RegFile, Cp932FilesImportLikeUtf8Files) {
    std::string cp932File = inkw::cp932::fromUtf8(kUtf8File);
    ASSERT_NE(cp932File, kUtf8File);
    ASSERT_EQ(inkw::regfile::importText(cp932File, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(query("SOFTWARE\\ZOK\\Inkwarden", "Name"),
              inkw::cp932::fromUtf8("プリンタ設定 ソ") + std::string(1, '\0'));
}

TEST_F(RegFile, DeletionsOfKeysAndValues) {
    ASSERT_EQ(inkw::regfile::importText(kUtf8File, nullptr), ERROR_SUCCESS);
    const char del[] =
        "REGEDIT4\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden]\n"
        "\"Count\"=-\n"
        "\"NeverWas\"=-\n"
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ZOK\\Inkwarden\\Printers]\n"
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\NeverWas]\n";
    ASSERT_EQ(inkw::regfile::importText(del, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(query("SOFTWARE\\ZOK\\Inkwarden", "Count"), "<no value>");
    EXPECT_NE(query("SOFTWARE\\ZOK\\Inkwarden", "Blob"), "<no value>");
    EXPECT_FALSE(keyExists("SOFTWARE\\ZOK\\Inkwarden\\Printers"));
}

const char kWithNulText[] = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\0\"=\"x\"\n";
const std::string kWithNul(kWithNulText, sizeof(kWithNulText) - 1);

TEST_F(RegFile, AMalformedFileIsRefusedWithItsLineAndChangesNothing) {
    struct Case {
        const char* what;
        std::string text;
        int line;
    } cases[] = {
        {"no header", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n", 1},
        {"other header", "Windows Registry Editor Version 5.00\n", 1},
        {"unclosed key", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\"=\"x\"\n[HKEY_LOCAL_MACHINE\\B\n",
         4},
        {"unknown root", "REGEDIT4\n\n[HKEY_NOWHERE\\A]\n", 3},
        {"value outside key", "REGEDIT4\n\"v\"=\"x\"\n", 2},
        {"unclosed text", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\"=\"x\n", 3},
        {"bad escape", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\"=\"a\\qb\"\n", 3},
        {"long dword", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\"=dword:123456789\n", 3},
        {"bad hex", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\"=hex:01,2\n", 3},
        {"bad hex after a continuation",
         "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\"=hex:01,\\\n  zz\n", 3},
        {"unknown data", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"ok\"=\"1\"\n\"v\"=qword:1\n", 4},
        {"no equals", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\" \"x\"\n", 3},
        {"delete a root", "REGEDIT4\n[-HKEY_LOCAL_MACHINE]\n", 2},
        {"key name too long", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\" + std::string(256, 'k') + "]\n",
         2},
        {"value name too long",
         "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"" + std::string(16384, 'v') + "\"=\"x\"\n", 3},
        // CP932 files (not UTF-8): a lone lead byte ending a key name, before ']' or a backslash.
        {"lone lead byte in a key", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\x\x81]\n", 2},
        {"lone lead byte swallowing a backslash",
         "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\x\x81\\y\x81]\n", 2},
        {"lone lead byte in a value name", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"v\x81\"=\"x\"\n",
         3},
        {"NUL inside", kWithNul, 0},
        {"UTF-16 text", std::string("\xFF\xFER\0E\0G\0", 8), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inkw::regfile::Problem problem;
        EXPECT_NE(inkw::regfile::importText(c.text, &problem), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(problem.line, c.line) << problem.message;
        EXPECT_FALSE(problem.message.empty());
        EXPECT_FALSE(keyExists("SOFTWARE\\A"));
    }
}

TEST_F(RegFile, AFileTooLargeIsRefusedBeforeItIsRead) {
    std::string path = root() + "/big.reg";
    {
        std::ofstream out(path, std::ios::binary);
        out << "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n";
        std::string filler(1024 * 1024, ';');
        filler.back() = '\n';
        for (int i = 0; i < 65; ++i) out << filler;
    }
    inkw::regfile::Problem problem;
    EXPECT_EQ(inkw::regfile::importFile(path, &problem), static_cast<DWORD>(ERROR_BADDB));
    EXPECT_NE(problem.message.find("larger than"), std::string::npos) << problem.message;
    EXPECT_FALSE(keyExists("SOFTWARE\\A"));
}

// Every name the registry accepts comes back byte for byte through export and import; names are
// drawn from ASCII, half-width kana, double-byte characters (with trail bytes such as 0x5C, '['
// and ']') and plain random bytes, which the registry mostly refuses.
TEST_F(RegFile, EveryNameTheRegistryAcceptsRoundTripsThroughExportAndImport) {
    std::mt19937 rng(18);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* pieces[] = {"a",        "Z",        " ",        "\"",       "\\",       "[",
                            "]",        "@",        "=",        ";",        "-",        "\xB1",
                            "\xDF",     "\x83\x5C", "\x81\x5B", "\x81\x5D", "\x88\xA0", "\x82\xA0",
                            "\x81\x40", "\xEA\xA4", "\x87\x40", "\xFA\x40", "\x81",     "\x80",
                            "\xA0",     "\xFD",     "\t",       "\x7F"};
    auto name = [&](bool key) {
        std::string s;
        int n = 1 + pick(12);
        for (int i = 0; i < n; ++i) {
            if (pick(8) == 0)
                s.push_back(static_cast<char>(1 + pick(255)));
            else
                s += pieces[pick(static_cast<int>(std::size(pieces)))];
        }
        if (key)
            for (char& c : s)
                if (c == '\\') c = '/';
        return s;
    };
    HKEY base;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Names", &base), ERROR_SUCCESS);
    int keys = 0, values = 0;
    for (int i = 0; i < 400; ++i) {
        HKEY k;
        if (RegCreateKeyExA(base, name(true).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
            ERROR_SUCCESS)
            continue;
        ++keys;
        for (int j = 0; j < 3; ++j) {
            std::string v = name(false);
            if (RegSetValueExA(k, v.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                               static_cast<DWORD>(v.size() + 1)) == ERROR_SUCCESS)
                ++values;
        }
        RegCloseKey(k);
    }
    RegCloseKey(base);
    EXPECT_GT(keys, 100);
    EXPECT_GT(values, 300);
    std::string before = inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE\\Names");
    std::string text;
    ASSERT_EQ(inkw::regfile::exportKey("HKLM\\SOFTWARE\\Names", &text), ERROR_SUCCESS);
    ASSERT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Names"), ERROR_SUCCESS);
    inkw::regfile::Problem problem;
    ASSERT_EQ(inkw::regfile::importText(text, &problem), ERROR_SUCCESS)
        << problem.line << ": " << problem.message;
    EXPECT_EQ(inkw_test::dumpRegistry(HKEY_LOCAL_MACHINE, "SOFTWARE\\Names"), before);
}
