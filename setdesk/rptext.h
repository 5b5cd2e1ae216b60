// Text helpers of the remote panel: texts are bytes in the system code page (Shift-JIS).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

// The index of the character after the one at index i, stepping over both bytes of a
// double-byte character (a lead byte at the very end counts as one byte).
std::size_t RPNextChar(std::string_view text, std::size_t i);

// The choices of a choice list: each choice ends with a line break; a last choice without
// one counts too, and nothing after the last break makes no choice.
std::vector<std::string> RPSplitChoices(std::string_view list);

// True when text holds part as whole characters (a match starting on a trail byte does not count).
bool RPContains(std::string_view text, std::string_view part);

// The text before the first comma ("A4,縦" gives "A4").
std::string RPBeforeComma(std::string_view text);

// A text with one "%d" or "%s" in it, filled in; a pattern without it comes back unchanged.
std::string RPFormat(std::string_view pattern, int number);
std::string RPFormat(std::string_view pattern, std::string_view text);

// A text of the program's string table, in the system code page; empty when there is none.
std::string RPLoadString(UINT id);
