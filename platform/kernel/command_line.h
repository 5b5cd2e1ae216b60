// A command line split into arguments the way the C runtime splits it for main(argc, argv).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace inkw::kernel {

// The C runtime's rules: blanks and tabs separate arguments; the program name (the first
// argument) ends at the first blank outside quotes and keeps its backslashes; elsewhere quotes
// group, a quote after 2n backslashes gives n backslashes and groups, after 2n+1 gives n and a
// literal quote, "" inside quotes is a literal quote, and other backslashes are plain. A
// double-byte character is copied whole, so its trail byte is never a backslash or a quote.
std::vector<std::string> splitCommandLine(std::string_view line);

}  // namespace inkw::kernel
