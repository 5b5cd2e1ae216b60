// The administrator password's digest, its matching rule and the hand-over channel.
#include <inkw/password.h>

#include <sodium.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace inkw::password {
namespace {

bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Equal bytes, in time that does not depend on where they differ.
bool sameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::mutex& environmentLock() {
    static std::mutex m;
    return m;
}

}  // namespace

bool isDigest(std::string_view stored) { return stored.substr(0, kDigestPrefix.size()) == kDigestPrefix; }

Result<std::string> makeDigest(std::string_view password) {
    if (!ready()) return fail(ERROR_NOT_ENOUGH_MEMORY);
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    return std::string(out);
}

bool matches(std::string_view stored, std::string_view text) {
    if (stored.empty()) return text.empty();
    if (!isDigest(stored)) return sameBytes(stored, text);
    if (!ready() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    char digest[crypto_pwhash_STRBYTES] = {};
    std::memcpy(digest, stored.data(), stored.size());
    return crypto_pwhash_str_verify(digest, text.data(), text.size()) == 0;
}

std::optional<std::string> takeFromChannel() {
    std::lock_guard<std::mutex> lock(environmentLock());
    char* value = std::getenv(kChannelVariable);
    if (!value) return std::nullopt;
    std::string password(value);
    // The bytes stay in the process's first environment area (what /proc shows) unless they are
    // overwritten before the variable is removed.
    sodium_memzero(value, std::strlen(value));
    ::unsetenv(kChannelVariable);
    return password;
}

std::string environmentWith(std::string_view password) {
    std::lock_guard<std::mutex> lock(environmentLock());
    std::string block;
    const std::size_t nameLength = std::strlen(kChannelVariable);
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, kChannelVariable, nameLength) == 0 && (*e)[nameLength] == '=') continue;
        block.append(*e);
        block.push_back('\0');
    }
    block.append(kChannelVariable).append("=").append(password);
    block.push_back('\0');
    block.push_back('\0');
    return block;
}

void wipe(void* bytes, std::size_t size) {
    if (bytes && size) sodium_memzero(bytes, size);
}

void wipe(std::string& text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

}  // namespace inkw::password
