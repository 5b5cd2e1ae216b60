// Temporary machine roots for tests.
#include <inkw_test/fresh_machine.h>

#include <inkw/clock.h>
#include <inkw/machine.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace inkw_test {

std::string makeTempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "inkw-machine-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) return {};
    return made;
}

void removeTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void FreshMachine::SetUp() {
    if (const char* prev = std::getenv("INKWARDEN_ROOT")) {
        previous_ = prev;
        hadPrevious_ = true;
    }
    root_ = makeTempRoot();
    ASSERT_FALSE(root_.empty()) << "cannot make a temporary machine root";
    ::setenv("INKWARDEN_ROOT", root_.c_str(), 1);
    // The machine's folders, as a freshly made machine has them: the tools refuse to work in a
    // folder that holds other files but no machine.
    inkw::machine::root();
}

void FreshMachine::TearDown() {
    // A test that made the clock manual leaves the next test of the process the real one.
    inkw::clock::useMonotonic();
    if (hadPrevious_)
        ::setenv("INKWARDEN_ROOT", previous_.c_str(), 1);
    else
        ::unsetenv("INKWARDEN_ROOT");
    if (!std::getenv("INKWARDEN_KEEP_MACHINE")) removeTree(root_);
}

}  // namespace inkw_test
