// A program standing in for LAMPHOST and for the remote panel in the tool launcher's tests. It
// writes what it was started with into a file of the machine's folder "started" and ends: its
// command line, the password handed to it through the private channel, and its argument list as
// any user of the computer can read it.
#include <windows.h>

#include <inkw/machine.h>
#include <inkw/password.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(inkw::machine::root()) / "started";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::ifstream self("/proc/self/cmdline", std::ios::binary);
    std::string arguments((std::istreambuf_iterator<char>(self)), {});
    for (char& c : arguments)
        if (c == '\0') c = ' ';
    std::optional<std::string> password = inkw::password::takeFromChannel();
    std::string name = std::to_string(GetCurrentProcessId());
    // Written aside and renamed, so the test never reads half a record.
    {
        std::ofstream out(folder / (name + ".part"), std::ios::binary);
        out << GetCommandLineA() << '\n'
            << (password ? "channel:" + *password : "no channel") << '\n'
            << arguments << '\n';
    }
    fs::rename(folder / (name + ".part"), folder / (name + ".txt"), ec);
    return 0;
}
