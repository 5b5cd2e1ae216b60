// Messages in words: the platform's texts of Win32 errors, numbers in ranges and names from tables.
#include <inkw/cli.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace inkw::cli {

std::string systemMessage(DWORD code) {
    char text[512];
    DWORD n = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr,
        code, 0, text, sizeof text, nullptr);
    std::string s(text, n);
    while (!s.empty() && (s.back() == ' ' || s.back() == '.' || s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    if (!s.empty()) return s;
    char number[32];
    if (code & 0x80000000u)
        std::snprintf(number, sizeof number, "error 0x%08lX", static_cast<unsigned long>(code));
    else
        std::snprintf(number, sizeof number, "error %lu", static_cast<unsigned long>(code));
    return number;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

long long number(std::string_view text, long long min, long long max, std::string_view what) {
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    long long v = std::strtoll(s.c_str(), &end, hex ? 16 : 10);
    bool whole =
        !s.empty() && end && *end == '\0' && errno == 0 && !std::isspace(static_cast<unsigned char>(s[0]));
    if (!whole || v < min || v > max)
        throw UsageError{std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not " + quoted(text)};
    return v;
}

std::string joinNames(std::span<const Name> names) {
    std::string out;
    for (const Name& n : names) {
        if (!out.empty()) out += ", ";
        out += n.name;
    }
    return out;
}

std::string joinNames(std::span<const char* const> names) {
    std::string out;
    for (const char* n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

long long nameOrNumber(std::string_view text, std::span<const Name> names, std::string_view what,
                       std::pair<long long, long long> numbers) {
    for (const Name& n : names) {
        if (n.name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[i])) ==
                   std::tolower(static_cast<unsigned char>(n.name[i]));
        if (same) return n.value;
    }
    const bool numbersAllowed = numbers.first <= numbers.second;
    if (numbersAllowed && !text.empty() &&
        (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return number(text, numbers.first, numbers.second, what);
    std::string accepted = joinNames(names);
    if (numbersAllowed)
        accepted +=
            " or a number from " + std::to_string(numbers.first) + " to " + std::to_string(numbers.second);
    throw UsageError{"unknown " + std::string(what) + " " + quoted(text) + " (one of: " + accepted + ")"};
}

}  // namespace inkw::cli
