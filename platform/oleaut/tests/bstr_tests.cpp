// Automation strings: lengths that count zeros inside, byte lengths, the terminator, null input.
#include <gtest/gtest.h>

#include <cstring>

#include "oleaut_test_util.h"

namespace {

TEST(Bstr, KeepsItsLengthWithZerosInsideAndEndsWithAZeroCharacter) {
    const OLECHAR text[] = {u'a', 0, u'b'};
    BSTR s = SysAllocStringLen(text, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(s[2], u'b');
    EXPECT_EQ(s[3], 0);
    SysFreeString(s);

    BSTR plain = SysAllocString(u"Printer");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(SysStringLen(plain), 7u);
    EXPECT_EQ(std::u16string(plain), u"Printer");
    ASSERT_TRUE(SysReAllocString(&plain, u"Ink"));
    EXPECT_EQ(SysStringLen(plain), 3u);
    EXPECT_EQ(std::u16string(plain), u"Ink");
    SysFreeString(plain);

    // Without text the characters are zero; an odd byte length still ends in a whole zero.
    BSTR blank = SysAllocStringLen(nullptr, 4);
    ASSERT_NE(blank, nullptr);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(blank[i], 0) << i;
    SysFreeString(blank);
    BSTR bytes = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    EXPECT_EQ(SysStringLen(bytes), 1u);
    EXPECT_EQ(std::memcmp(bytes, "abc\0\0", 5), 0);
    SysFreeString(bytes);
}

TEST(Bstr, NullStringsAreEmpty) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    EXPECT_EQ(empty[0], 0);
    SysFreeString(empty);
    EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
}

}  // namespace
