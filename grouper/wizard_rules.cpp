// The wizard's name check and number rules.
#include "wizard_rules.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace grouper {

bool hasForbiddenCharacter(const std::string& name, SystemKind system) {
    const char* forbidden = system == SystemKind::Windows9x ? ",;=\\" : "!,\\";
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsDBCSLeadByte(c)) {
            ++i;  // the trail byte is part of this character
            continue;
        }
        if (c && std::strchr(forbidden, c)) return true;
    }
    return false;
}

std::string clampedNumberText(const std::string& text, int low, int high) {
    if (text.empty()) return text;
    long long value = 0;
    bool any = false;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        any = true;
        value = std::min<long long>(value * 10 + (c - '0'), 1000000000LL);
    }
    if (!any) value = low;
    value = std::clamp<long long>(value, low, high);
    return std::to_string(value);
}

void movePriority(std::vector<MemberCandidate*>& members, size_t from, int to) {
    if (from >= members.size()) return;
    int p = std::atoi(members[from]->priorityText.c_str());
    int q = std::clamp(to, 1, static_cast<int>(members.size()));
    if (p != q) {
        for (size_t i = 0; i < members.size(); ++i) {
            if (i == from) continue;
            int n = std::atoi(members[i]->priorityText.c_str());
            if (q > p && n > p && n <= q) members[i]->priorityText = std::to_string(n - 1);
            if (q < p && n >= q && n < p) members[i]->priorityText = std::to_string(n + 1);
        }
        members[from]->priorityText = std::to_string(q);
    }
    std::stable_sort(members.begin(), members.end(), [](const MemberCandidate* a, const MemberCandidate* b) {
        return std::atoi(a->priorityText.c_str()) < std::atoi(b->priorityText.c_str());
    });
}

std::string formatText(const std::string& format, const std::string& value) {
    std::string out;
    size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + value + format.substr(at + 2);
}

std::string formatText(const std::string& format, int value) {
    size_t at = format.find("%d");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + std::to_string(value) + format.substr(at + 2);
}

}  // namespace grouper
