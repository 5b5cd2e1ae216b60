// The password rule: digests made here admit their password only, plain values compare byte for
// byte, an empty value admits only the empty text; the channel hands a password over and leaves
// no trace of it in the environment.
#include <gtest/gtest.h>

#include <inkw/password.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pw = inkw::password;

namespace {

TEST(Password, ADigestAdmitsItsPasswordOnlyAndIsToldApartFromAPlainValue) {
    auto digest = pw::makeDigest("s3cret");
    ASSERT_TRUE(digest.ok());
    EXPECT_TRUE(pw::isDigest(*digest));
    EXPECT_EQ(digest->find("s3cret"), std::string::npos) << "the password itself is never stored";
    EXPECT_TRUE(pw::matches(*digest, "s3cret"));
    for (const char* wrong : {"", "S3cret", "s3cre", "s3cret ", "s3cret\xff"})
        EXPECT_FALSE(pw::matches(*digest, wrong)) << wrong;

    auto again = pw::makeDigest("s3cret");
    ASSERT_TRUE(again.ok());
    EXPECT_NE(*again, *digest) << "every digest has its own salt";

    // A damaged digest admits nothing, not even the text it is made of.
    std::string damaged = *digest;
    damaged.back() = damaged.back() == 'A' ? 'B' : 'A';
    EXPECT_FALSE(pw::matches(damaged, "s3cret"));
    EXPECT_FALSE(pw::matches(std::string(pw::kDigestPrefix), std::string(pw::kDigestPrefix)));
}

TEST(Password, PlainAndEmptyValuesFollowTheByteRule) {
    struct Case {
        const char* stored;
        const char* text;
        bool match;
    } cases[] = {
        {"", "", true},
        {"", "x", false},
        {"abc", "abc", true},
        {"abc", "ABC", false},
        {"abc", "ab", false},
        {"abc", "abcd", false},
        {"\x83\x5c", "\x83\x5c", true},
        {"\x83\x5c", "\x83", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pw::matches(c.stored, c.text), c.match) << c.stored << " / " << c.text;
    // A digest of the empty password is a digest, not the empty value.
    auto empty = pw::makeDigest("");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(pw::matches(*empty, ""));
    EXPECT_FALSE(pw::matches(*empty, "x"));
}

std::string ownEnvironment() {
    std::ifstream in("/proc/self/environ", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Password, TheChannelIsTakenOnceAndLeavesNothingBehind) {
    EXPECT_FALSE(pw::takeFromChannel().has_value());

    std::string block = pw::environmentWith("hand over");
    EXPECT_NE(block.find(std::string(pw::kChannelVariable) + "=hand over\0", 0), std::string::npos);
    ASSERT_GE(block.size(), 2u);
    EXPECT_EQ(block.substr(block.size() - 2), std::string("\0\0", 2));

    ::setenv(pw::kChannelVariable, "hand over", 1);
    auto taken = pw::takeFromChannel();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(*taken, "hand over");
    EXPECT_EQ(std::getenv(pw::kChannelVariable), nullptr);
    EXPECT_FALSE(pw::takeFromChannel().has_value());

    std::string text = "wipe me";
    pw::wipe(text);
    EXPECT_TRUE(text.empty());
}

// A variable the process started with lives in the environment area that /proc shows: taking it
// overwrites that copy too. The test runs itself again with the variable in its first environment.
TEST(Password, TheChannelIsWipedFromTheFirstEnvironmentArea) {
    if (const char* child = std::getenv("INKW_PASSWORD_TEST_CHILD")) {
        (void)child;
        GTEST_SKIP() << "runs in the child below";
    }
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = "env INKW_PASSWORD_TEST_CHILD=1 " + std::string(pw::kChannelVariable) +
                          "=first-area " + self +
                          " --gtest_filter=PasswordChild.* --gtest_also_run_disabled_tests 2>&1";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, n);
    EXPECT_EQ(::pclose(child), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

TEST(PasswordChild, DISABLED_TakesTheVariableItStartedWith) {
    ASSERT_NE(ownEnvironment().find("first-area"), std::string::npos);
    auto taken = pw::takeFromChannel();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(*taken, "first-area");
    EXPECT_EQ(ownEnvironment().find("first-area"), std::string::npos);
}

}  // namespace
