// The suite's administrator password: its stored form, the one matching rule, and the private
// channel by which one program hands it to another it starts.
//
// The stored form is a salted slow digest (Argon2id, in the text form of libsodium's
// crypto_pwhash_str), told apart from a plain value kept from an earlier installation by its
// prefix. Nothing here logs, traces or keeps a copy of a password.
#pragma once
#pragma GCC visibility push(default)
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace inkw::password {

// The prefix every digest begins with.
inline constexpr std::string_view kDigestPrefix = "$argon2id$";

// True when a stored value is in the digest form (rather than a plain value).
bool isDigest(std::string_view stored);

// The digest form of a password, with a fresh salt. Fails with ERROR_NOT_ENOUGH_MEMORY when the
// digest cannot be computed.
Result<std::string> makeDigest(std::string_view password);

// The matching rule: an empty stored value matches only the empty text; a digest matches when
// the text's digest with the stored salt equals it; a plain value matches when the bytes are equal.
bool matches(std::string_view stored, std::string_view text);

// The private channel: an environment variable of the started program, which it takes at once.
// The environment of a process is readable by its own user only, unlike its argument list.
inline constexpr const char* kChannelVariable = "INKWARDEN_PASSWORD";

// Takes the password handed over through the channel: the value is copied out, its bytes in the
// process's environment are overwritten and the variable is removed. Nothing when none was handed.
std::optional<std::string> takeFromChannel();

// The environment block (as CreateProcessA takes it: "NAME=value" texts, each ended by a zero,
// with a second zero at the end) of this process with the channel variable set to password.
std::string environmentWith(std::string_view password);

// Overwrites a text that held a password before it is freed.
void wipe(std::string& text);
// Overwrites a buffer that held a password.
void wipe(void* bytes, std::size_t size);

}  // namespace inkw::password
#pragma GCC visibility pop
