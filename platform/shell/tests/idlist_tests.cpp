// Item identifier lists and STRRET texts, including lists that are damaged.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

namespace {

// Builds a list from items given as their own bytes.
std::vector<BYTE> list(std::initializer_list<std::vector<BYTE>> items) {
    std::vector<BYTE> out;
    for (const auto& item : items) {
        USHORT cb = static_cast<USHORT>(item.size() + 2);
        out.push_back(static_cast<BYTE>(cb));
        out.push_back(static_cast<BYTE>(cb >> 8));
        out.insert(out.end(), item.begin(), item.end());
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

LPCITEMIDLIST pidl(const std::vector<BYTE>& bytes) { return reinterpret_cast<LPCITEMIDLIST>(bytes.data()); }

TEST(ItemIdList, SizesWalksAndCopies) {
    auto two = list({{1, 2, 3}, {9}});
    EXPECT_EQ(ILGetSize(pidl(two)), 5u + 3u + 2u);
    EXPECT_EQ(ILGetSize(nullptr), 0u);

    LPCITEMIDLIST next = ILGetNext(pidl(two));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(static_cast<int>(next->mkid.cb), 3);  // by value: the field may sit at an odd address
    EXPECT_EQ(ILFindLastID(pidl(two)), next);
    EXPECT_EQ(ILGetNext(ILGetNext(next)), nullptr) << "the terminator has no next";

    LPITEMIDLIST copy = ILClone(pidl(two));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(ILIsEqual(copy, pidl(two)));
    ASSERT_TRUE(ILRemoveLastID(copy));
    EXPECT_EQ(ILGetSize(copy), 7u);
    EXPECT_FALSE(ILIsEqual(copy, pidl(two)));

    LPITEMIDLIST first = ILCloneFirst(pidl(two));
    EXPECT_TRUE(ILIsEqual(first, copy));

    LPITEMIDLIST combined = ILCombine(copy, ILGetNext(pidl(two)));
    EXPECT_TRUE(ILIsEqual(combined, pidl(two)));
    LPITEMIDLIST alone = ILCombine(nullptr, pidl(two));
    EXPECT_TRUE(ILIsEqual(alone, pidl(two))) << "a missing half is the other half";
    EXPECT_EQ(ILCombine(nullptr, nullptr), nullptr);

    IMalloc* malloc = nullptr;
    ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
    EXPECT_EQ(malloc->GetSize(combined), ILGetSize(combined)) << "lists come from the shell allocator";
    for (LPITEMIDLIST p : {copy, first, combined, alone}) ILFree(p);

    auto empty = list({});
    LPITEMIDLIST e = ILClone(pidl(empty));
    EXPECT_FALSE(ILRemoveLastID(e));
    ILFree(e);
}

TEST(ItemIdList, RefusesAnIdentifierTooShortToStepOver) {
    // An item whose cb of 1 would make a walk stand still or read half a size field.
    std::vector<BYTE> bad = {1, 0, 0, 0};
    EXPECT_EQ(ILGetSize(pidl(bad)), 0u);
    EXPECT_EQ(ILClone(pidl(bad)), nullptr);
    EXPECT_EQ(ILFindLastID(pidl(bad)), nullptr);
}

TEST(StrRet, CopiesEachFormInTheSystemCodePage) {
    char buffer[MAX_PATH];
    STRRET wide{};
    wide.uType = STRRET_WSTR;
    const char16_t text[] = u"プリンタの追加";
    wide.pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof text));
    std::memcpy(wide.pOleStr, text, sizeof text);
    ASSERT_EQ(StrRetToBufA(&wide, nullptr, buffer, sizeof buffer), S_OK);
    EXPECT_STREQ(buffer, "\x83\x76\x83\x8A\x83\x93\x83\x5E\x82\xCC\x92\xC7\x89\xC1");
    EXPECT_EQ(wide.pOleStr, nullptr) << "the wide text is freed";

    STRRET cstr{};
    cstr.uType = STRRET_CSTR;
    std::strcpy(cstr.cStr, "\x95\x5C\x8E\xA6");  // 表示: a trail byte of 0x5C
    ASSERT_EQ(StrRetToBufA(&cstr, nullptr, buffer, 4), S_OK);
    EXPECT_STREQ(buffer, "\x95\x5C") << "truncation keeps whole characters";

    auto item = list({{'x', 'N', 'a', 'm', 'e', 0}});
    STRRET offset{};
    offset.uType = STRRET_OFFSET;
    offset.uOffset = 3;
    ASSERT_EQ(StrRetToBufA(&offset, pidl(item), buffer, sizeof buffer), S_OK);
    EXPECT_STREQ(buffer, "Name");
    offset.uOffset = 200;
    EXPECT_EQ(StrRetToBufA(&offset, pidl(item), buffer, sizeof buffer), E_INVALIDARG)
        << "offset past the item";
    auto unterminated = list({{'x', 'N', 'a'}});
    offset.uOffset = 3;
    EXPECT_EQ(StrRetToBufA(&offset, pidl(unterminated), buffer, sizeof buffer), E_INVALIDARG);

    LPSTR allocated = nullptr;
    std::strcpy(cstr.cStr, "abc");
    ASSERT_EQ(StrRetToStrA(&cstr, nullptr, &allocated), S_OK);
    EXPECT_STREQ(allocated, "abc");
    CoTaskMemFree(allocated);
}

}  // namespace
