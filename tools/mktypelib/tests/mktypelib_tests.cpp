// mktypelib's errors: each names the line where the fault stands and what is wrong. (What a good
// source compiles to is tested where the platform loads the images the build makes.)
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <inkw_test/registry_dump.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "idl.h"

namespace {

const char* const kLibrary = "[uuid(11111111-2222-3333-4444-555555555555)] library L {\n";

const std::string kLongHelp = "[uuid(11111111-2222-3333-4444-555555555555), helpstring(\"" +
                              std::string(70000, 'h') + "\")] library L { };";

TEST(MkTypeLib, ErrorsNameTheirLineAndTheFault) {
    struct {
        const char* source;
        int line;
        const char* message;
    } const cases[] = {
        {"", 1, "no library block"},
        {"[object, uuid(11111111-2222-3333-4444-000000000001)]\ninterface IA : IUnknown {\n  HRESULT F([in] "
         "long a,\n"
         "    [in] Colour c);\n};\n[uuid(11111111-2222-3333-4444-555555555555)] library L { interface IA; };",
         4, "unknown type 'Colour'"},
        {"[object, uuid(11111111-2222-3333-4444-000000000001)]\ninterface IA : IUnknown {\n  STATUS "
         "F();\n};\n"
         "[uuid(11111111-2222-3333-4444-555555555555)] library L { interface IA; };",
         3, "unknown type 'STATUS'"},
        {"library L { };", 1, "library 'L' has no uuid"},
        {"[uuid(1234)] library L { };", 1, "malformed uuid '1234'"},
        {"[uuid(11111111-2222-3333-4444-55555555555G)] library L { };", 1,
         "malformed uuid '11111111-2222-3333-4444-55555555555G'"},
        {"[uuid(11111111-2222-3333-4444-555555555555), version(1.x)] library L { };", 1,
         "malformed version '1.x' (major.minor)"},
        {"[uuid(11111111-2222-3333-4444-555555555555), helpstring(oops)] library L { };", 1,
         "helpstring takes a string in quotes"},
        {"[uuid(11111111-2222-3333-4444-555555555555),\n colour(red)] library L { };", 2,
         "attribute 'colour' is not supported on the library"},
        {"[object]\ninterface IA : IUnknown { };", 1, "interface 'IA' has no uuid"},
        {"[object, uuid(11111111-2222-3333-4444-000000000001)]\ninterface IA : IUnknown {\n  HRESULT F(;\n};",
         3, "expected a parameter but found ';'"},
        {"[object, uuid(11111111-2222-3333-4444-000000000001)]\ninterface IA : IUnknown {\n  HRESULT F();\n"
         "  HRESULT F();\n};",
         4, "method 'F' is declared twice in 'IA'"},
        {"[object, uuid(11111111-2222-3333-4444-000000000001), dual]\ninterface IA { };", 2,
         "dual interface 'IA' must derive from IDispatch"},
        {"[object, uuid(11111111-2222-3333-4444-000000000001)]\ninterface IA : IMissing { };\n"
         "[uuid(11111111-2222-3333-4444-555555555555)] library L {\n  interface IA;\n};",
         2, "base interface 'IMissing' of 'IA' is not defined"},
        {"[uuid(11111111-2222-3333-4444-555555555555)] library L {\n"
         "  [uuid(11111111-2222-3333-4444-000000000002)] coclass C {\n    [default] interface INowhere;\n  "
         "};\n};",
         3, "interface 'INowhere' of coclass 'C' is not defined"},
        {"[uuid(11111111-2222-3333-4444-555555555555)] library L {\n"
         "  [uuid(11111111-2222-3333-4444-000000000002)] coclass C { interface IUnknown; };\n};",
         2, "'IUnknown' is not described by this library; list an interface of it"},
        {"[object, uuid(11111111-2222-3333-4444-000000000001)] interface IA : IUnknown { };\n"
         "[object, uuid(11111111-2222-3333-4444-000000000001)] interface IB : IUnknown { };\n"
         "[uuid(11111111-2222-3333-4444-555555555555)] library L { interface IA; interface IB; };",
         2, "the uuid of 'IB' is used twice"},
        {"[object, uuid(11111111-2222-3333-4444-000000000001)] interface IA : IUnknown { };\n"
         "[object, uuid(11111111-2222-3333-4444-000000000002)] interface IA : IUnknown { };",
         2, "'IA' is defined twice"},
        {"[object, uuid(11111111-2222-3333-4444-000000000001)] interface IA : IB { };\n"
         "[object, uuid(11111111-2222-3333-4444-000000000002)] interface IB : IA { };\n"
         "[uuid(11111111-2222-3333-4444-555555555555)] library L { interface IA; };",
         1, "interface 'IA' derives from itself"},
        {"[uuid(11111111-2222-3333-4444-555555555555)] library L {\n  typedef int T;\n};", 2,
         "'typedef' is not supported"},
        {"[uuid(11111111-2222-3333-4444-555555555555)] library L {\n  interface IA;\n};", 2,
         "'IA' is not defined"},
        {"/* open\n\n comment", 1, "comment is not closed"},
        {"[uuid(11111111-2222-3333-4444-555555555555), helpstring(\"x\n\")] library L { };", 1,
         "string is not closed on its line"},
        {"[uuid(11111111-2222-3333-4444-555555555555)] library L {\n};\n"
         "[uuid(11111111-2222-3333-4444-555555555556)] library M {\n};",
         3, "a second library block"},
        {"[uuid(11111111-2222-3333-4444-555555555555)] library L {\n  "
         "[uuid(11111111-2222-3333-4444-000000000002)]\n",
         3, "expected an interface or a coclass but found the end of the file"},
        {"coclass C { };", 1, "coclass outside the library block"},
        {"[uuid(11111111-2222-3333-4444-555555555555)] library L { };\n\xff", 2, "the file is not UTF-8"},
        // Help strings the type library reader would refuse: an overlong form, a surrogate, a
        // code point past U+10FFFF, and more bytes than a string of the image can hold.
        {"[uuid(11111111-2222-3333-4444-555555555555),\n helpstring(\"a\xC0\xAF\")] library L { };", 2,
         "helpstring is not valid UTF-8 text"},
        {"[uuid(11111111-2222-3333-4444-555555555555)] library L {\n  "
         "[uuid(11111111-2222-3333-4444-000000000002),"
         " helpstring(\"\xED\xA0\x80\")] coclass C { };\n};",
         2, "helpstring is not valid UTF-8 text"},
        {"[uuid(11111111-2222-3333-4444-555555555555), helpfile(\"\xF5\x80\x80\x80\")] library L { };", 1,
         "helpfile is not valid UTF-8 text"},
        {kLongHelp.c_str(), 1, "helpstring is longer than 65535 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        mktypelib::CompileResult r = mktypelib::compile(c.source);
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->line, c.line);
        EXPECT_EQ(r.error->message, c.message);
        EXPECT_TRUE(r.image.empty());
    }
    EXPECT_EQ(mktypelib::formatDiagnostic("a.idl", {7, "bad"}), "a.idl:7: error: bad");
}

TEST(MkTypeLib, AMinimalLibraryCompiles) {
    std::string source = std::string(kLibrary) + "};\n";
    mktypelib::CompileResult r = mktypelib::compile(source);
    ASSERT_FALSE(r.error.has_value()) << r.error->message;
    ASSERT_GE(r.image.size(), 96u);
    EXPECT_EQ(std::string(r.image.begin(), r.image.begin() + 4), "IWTL");
}

class MkTypeLibTool : public inkw_test::FreshMachine {};

// The program writes nothing when the source has an error, so a build never carries a stale or
// half-written library.
TEST_F(MkTypeLibTool, AFailedCompilationWritesNoFile) {
    const std::string idl = root() + "/bad.idl", out = root() + "/bad.tlb";
    std::ofstream(idl) << "library L { };\n";
    EXPECT_EQ(inkw_test::runBuiltProgram("mktypelib", {"-o", out, idl}), 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(out + ".partial"));

    const std::string good = root() + "/good.idl";
    std::ofstream(good) << kLibrary << "};\n";
    EXPECT_EQ(inkw_test::runBuiltProgram("mktypelib", {"-o", out, good}), 0);
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(inkw_test::runBuiltProgram("mktypelib", {good}), 2) << "no output named";
}

}  // namespace
