// FormatMessageA: system texts by code, the escapes of message strings, buffers and refusals.
// The expected behaviour of the edges was read off a black-box program under the oracle.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Checks what FormatMessageA writes, returns and leaves as the last error for system codes,
// message strings and refused calls. Most cases go through format, which keeps the results of one
// call together as an Outcome, so that later calls cannot disturb them. The variadic and the
// buffer-allocating forms do not fit that helper and call FormatMessageA themselves.
struct Outcome {
    DWORD returned;
    DWORD error;
    std::string text;
};

// The buffer is filled with X and the last error set to 12345 beforehand, so leftovers cannot pass
// for a result. The size given must not exceed the 512 bytes of the local buffer.
Outcome format(DWORD flags, LPCVOID source, DWORD id, DWORD language = 0, DWORD size = 512,
               va_list* args = nullptr) {
    char buffer[512];
    std::memset(buffer, 'X', sizeof buffer);
    SetLastError(12345);
    DWORD n = FormatMessageA(flags, source, id, language, buffer, size, args);
    // Braces evaluate left to right, so the error is read before the string is built. The text is
    // cut at the returned count, not at a terminator, so a wrong count also spoils the text.
    return {n, n ? 0 : GetLastError(), std::string(buffer, n)};
}

// No arguments are passed with these flags, so inserts must stay as written: the text of
// ERROR_BAD_EXE_FORMAT keeps its %1.
constexpr DWORD kSystem = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

TEST(FormatMessage, SystemTextsOfErrorCodesAndHresults) {
    struct Case {
        DWORD code;
        const char* text;
    } cases[] = {
        {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
        {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
        {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
        {ERROR_UNKNOWN_PRINTER_DRIVER, "The printer driver is unknown.\r\n"},
        {ERROR_INVALID_PRINTER_NAME, "The printer name is invalid.\r\n"},
        {ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application.\r\n"},
        {DWORD(E_FAIL), "Unspecified error\r\n"},
        {DWORD(REGDB_E_CLASSNOTREG), "Class not registered\r\n"},
        {DWORD(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)), "Access is denied.\r\n"},
    };
    for (const Case& c : cases) {
        Outcome o = format(kSystem, nullptr, c.code);
        EXPECT_EQ(o.text, c.text) << c.code;
        EXPECT_EQ(o.returned, std::strlen(c.text)) << c.code;
    }
    // English is asked for by name or by the neutral language; no other language has texts.
    EXPECT_EQ(format(kSystem, nullptr, 5, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)).text,
              "Access is denied.\r\n");
    Outcome japanese = format(kSystem, nullptr, 5, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    EXPECT_EQ(japanese.returned, 0u);
    EXPECT_EQ(japanese.error, DWORD(ERROR_RESOURCE_LANG_NOT_FOUND));
}

TEST(FormatMessage, RefusalsAndBuffers) {
    // The low byte of the flags is a line width. 40 asks for wrapping and is refused, while the
    // full mask, tried after the table, is accepted.
    struct Case {
        const char* what;
        DWORD flags, id, size;
        DWORD error;
    } cases[] = {
        {"no text for the code", kSystem, 0x7777, 512, ERROR_MR_MID_NOT_FOUND},
        {"buffer one short", kSystem, ERROR_ACCESS_DENIED, 19, ERROR_INSUFFICIENT_BUFFER},
        {"no room at all", kSystem, ERROR_ACCESS_DENIED, 0, ERROR_INSUFFICIENT_BUFFER},
        {"an insert without arguments", FORMAT_MESSAGE_FROM_SYSTEM, ERROR_BAD_EXE_FORMAT, 512,
         ERROR_INVALID_PARAMETER},
        {"a module's message table", FORMAT_MESSAGE_FROM_HMODULE, 5, 512, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"a wrapping width", kSystem | 40, 5, 512, ERROR_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        Outcome o = format(c.flags, nullptr, c.id, 0, c.size);
        EXPECT_EQ(o.returned, 0u) << c.what;
        EXPECT_EQ(o.error, c.error) << c.what;
    }
    // The text is 17 characters and a line break, 19 in all. With its terminator it needs 20, so
    // 19 is refused in the table and 20 is enough here.
    EXPECT_EQ(format(kSystem, nullptr, ERROR_ACCESS_DENIED, 0, 20).text, "Access is denied.\r\n")
        << "exactly enough";
    // With the width mask the text's own line break becomes a blank.
    EXPECT_EQ(format(kSystem | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr, 2).text,
              "The system cannot find the file specified. ");

    // With ALLOCATE_BUFFER the buffer argument is really the address of a pointer, hence the cast,
    // and the size is only a minimum. The caller owns the block, and LocalFree answers null once
    // it is freed.
    LPSTR allocated = nullptr;
    DWORD n = FormatMessageA(kSystem | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, 5, 0,
                             reinterpret_cast<LPSTR>(&allocated), 0, nullptr);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(n, 19u);
    EXPECT_STREQ(allocated, "Access is denied.\r\n");
    EXPECT_EQ(LocalFree(allocated), nullptr);
}

// Without ARGUMENT_ARRAY the arguments must be a true va_list, which takes a variadic function to
// make.
std::string fromList(const char* text, ...) {
    va_list args;
    va_start(args, text);
    char buffer[256];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_STRING, text, 0, 0, buffer, sizeof buffer, &args);
    va_end(args);
    return std::string(buffer, n);
}

TEST(FormatMessage, StringsWithEscapesAndInserts) {
    DWORD_PTR array[] = {reinterpret_cast<DWORD_PTR>("abc"), reinterpret_cast<DWORD_PTR>("de")};
    // %0 ends the message, so "tail" is dropped, while %n becomes a line break and %2!s! names the
    // string form outright.
    Outcome o = format(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                       "x %1 y %2!s! %% %n z%0tail", 0, 0, 512, reinterpret_cast<va_list*>(array));
    EXPECT_EQ(o.text, "x abc y de % \r\n z");
    // Ignoring inserts leaves %% and %n untouched as well, not just %1.
    o = format(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, "x %1 y %% %n z", 0);
    EXPECT_EQ(o.text, "x %1 y %% %n z");
    EXPECT_EQ(fromList("%2 then %1, %1 again", "one", "two"), "two then one, one again");
    // Number forms of inserts are not built and say so.
    o = format(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, "%1!d!", 0, 0, 512,
               reinterpret_cast<va_list*>(array));
    EXPECT_EQ(o.error, DWORD(ERROR_NOT_SUPPORTED));
}

}  // namespace
