// main() for programs written with a WinMain: inkw_winmain links this in.
#include <inkw/program.h>

int main() { inkw::program::runWinMain(WinMain); }
