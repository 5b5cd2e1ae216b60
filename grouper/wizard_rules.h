// The checks and number rules of the group printer wizard, apart from its windows.
#pragma once
#include <string>
#include <vector>

#include "member_candidate.h"
#include "survey.h"

namespace grouper {

// Whether a printer name holds a character the system forbids in printer names
// (Windows 95/98: , ; = \   Windows NT: ! , \). Double-byte characters are skipped whole.
bool hasForbiddenCharacter(const std::string& name, SystemKind system);

// The number an edit shows after the rules: clamped to [low, high], leading zeros gone.
// Empty text stays empty.
std::string clampedNumberText(const std::string& text, int low, int high);

// Gives the member at `from` (index into members) the priority `to` (1-based), moving the members
// between one place toward its old priority, then orders the members by priority.
void movePriority(std::vector<MemberCandidate*>& members, size_t from, int to);

// The message text with %s or %d put in.
std::string formatText(const std::string& format, const std::string& value);
std::string formatText(const std::string& format, int value);

}  // namespace grouper
