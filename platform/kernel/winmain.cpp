// main() for programs written with a WinMain: inkw_winmain links this in.
#include <inkw/program.h>

// Marks the program as one that reads its command line through GetCommandLineA only, so
// CreateProcessA keeps the line off its argument list (where other users could read it).
[[gnu::used, gnu::section("inkw_winmain")]] static const char kWinMainProgram[] = "WinMain";

int main() { inkw::program::runWinMain(WinMain); }
