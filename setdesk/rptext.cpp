// Text helpers for Shift-JIS texts.
#include "rptext.h"

namespace {

// Replaces the first conversion of the given letter ("%d", "%s"); "%%" stands for "%".
std::string fill(std::string_view pattern, char letter, std::string_view value) {
    std::string out;
    bool done = false;
    for (std::size_t i = 0; i < pattern.size(); i = RPNextChar(pattern, i)) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (pattern[i + 1] == letter && !done) {
                out += value;
                done = true;
                ++i;
                continue;
            }
        }
        out.append(pattern.substr(i, RPNextChar(pattern, i) - i));
    }
    return out;
}

}  // namespace

std::size_t RPNextChar(std::string_view text, std::size_t i) {
    if (i >= text.size()) return text.size();
    // The trail byte of a double-byte character may be any byte from 0x40, which is why texts
    // are walked character by character.
    if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) return i + 2;
    return i + 1;
}

std::vector<std::string> RPSplitChoices(std::string_view list) {
    std::vector<std::string> choices;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string_view::npos) {
            choices.emplace_back(list.substr(start));
            break;
        }
        choices.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return choices;
}

bool RPContains(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    for (std::size_t i = 0; i < text.size(); i = RPNextChar(text, i))
        if (text.substr(i, part.size()) == part) return true;
    return false;
}

std::string RPBeforeComma(std::string_view text) { return std::string(text.substr(0, text.find(','))); }

std::string RPFormat(std::string_view pattern, int number) {
    return fill(pattern, 'd', std::to_string(number));
}

std::string RPFormat(std::string_view pattern, std::string_view text) { return fill(pattern, 's', text); }
