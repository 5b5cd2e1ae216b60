// The administrator password as this program keeps it: the states it reads at start, the one
// matching rule against the stored value, and writing the protected form (the empty text, or a
// digest; never the typed password).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace foldview {

enum PasswordState {
    PWD_NOKEY = 0,  // the suite's key cannot be opened for reading
    PWD_UNSET = 1,  // the key opens but "Password" cannot be read
    PWD_SET = 2,    // "Password" is read and is not empty
    PWD_EMPTY = 3,  // "Password" is read and is empty
};

// The longest password, in bytes of the system code page.
inline constexpr size_t kPasswordMaxBytes = 8;
// The room every password text is read with.
inline constexpr int kPasswordRoom = 260;

PasswordState passwordState();
// "Password" as stored (read with 260 bytes); nothing when the key or the value cannot be read.
std::optional<std::string> readStoredPassword();
// Matches a typed text against "Password" as read now; a value that cannot be read never matches.
bool matchesStoredPassword(std::string_view text);
// Writes the protected form of text as "Password" into the existing key; false when it fails.
bool writePassword(std::string_view text);
// After text was accepted: a plain value left from an earlier installation becomes its digest.
void upgradePlainPassword(std::string_view text);

}  // namespace foldview
