// The JSON escaper and writer: every byte string comes out as a valid string literal.
#include <gtest/gtest.h>
#include <inkw/json.h>
#include <inkw_test/json_check.h>

#include <random>
#include <string>

TEST(Json, QuotedEscapesEveryControlCharacterAndMendsBadUtf8) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\", "\"q\\\"b\\\\\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {std::string("\x01\x1E\x1F\x7F", 4), "\"\\u0001\\u001e\\u001f\\u007f\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"プ", "\"プ\""},
        // A lone continuation byte, a cut sequence, a surrogate and an overlong slash.
        {"\x80", "\"\xEF\xBF\xBD\""},
        {"\xE3\x83", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) EXPECT_EQ(inkw::json::quoted(c.in), c.out);
    // CP932 text: a trail byte 0x5C is part of its character, not a backslash.
    EXPECT_EQ(inkw::json::quotedCp932("\x83\x5C\\"), "\"ソ\\\\\"");

    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(rng() % 24, '\0');
        for (char& b : bytes) b = static_cast<char>(rng());
        std::string q = inkw::json::quoted(bytes);
        EXPECT_EQ(inkw_test::jsonProblem(q), "") << q;
        EXPECT_EQ(inkw_test::jsonProblem(inkw::json::quotedCp932(bytes)), "");
    }
}

TEST(Json, TheWriterPlacesCommasAndNests) {
    inkw::json::Writer w;
    w.beginObject()
        .key("a")
        .number(-3)
        .key("list")
        .beginArray()
        .boolean(true)
        .null()
        .beginObject()
        .endObject();
    w.beginArray()
        .endArray()
        .string("x")
        .endArray()
        .key("raw")
        .raw("[1,2]")
        .key("k\"")
        .stringCp932("\x83\x41")
        .endObject();
    EXPECT_EQ(w.text(), "{\"a\":-3,\"list\":[true,null,{},[],\"x\"],\"raw\":[1,2],\"k\\\"\":\"ア\"}");
    EXPECT_EQ(inkw_test::jsonProblem(w.text()), "");
}
