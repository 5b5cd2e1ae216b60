// The machine folder checked before a tool touches it, so that a folder that cannot serve is
// named with its cause instead of being made empty or failing later with a misleading message.
#include <inkw/cli.h>
#include <inkw/machine.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace inkw::cli {
namespace {

namespace fs = std::filesystem;

std::string cause(int error) { return std::strerror(error); }

// Writes and removes a small file: the only sure test that the folder can be written.
int writeProbe(const std::string& folder) {
    std::string probe = folder + "/.inkw-write-test-" + std::to_string(::getpid());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

}  // namespace

void requireMachine(MachineUse use) {
    const std::string root = machine::configuredRoot();
    const std::string named = cli::quoted(root);
    std::error_code ec;
    fs::file_status status = fs::status(root, ec);
    if (!fs::exists(status)) {
        if (use == MachineUse::MayMake) {
            fs::create_directories(root, ec);
            if (ec) throw Failure{"cannot make the machine folder " + named + ": " + cause(ec.value())};
            return;
        }
        throw Failure{"the machine folder " + named +
                      " does not exist (make one with \"inkw-install machine\", or name another with INKWARDEN_ROOT)"};
    }
    if (!fs::is_directory(status)) throw Failure{"the machine folder " + named + " is not a folder"};
    if (::access(root.c_str(), R_OK | X_OK) != 0) throw Failure{"the machine folder " + named + " cannot be opened: " + cause(errno)};

    // A machine holds its registry or its drive folders; an empty folder is one yet to be made.
    const bool hasRegistry = fs::exists(root + "/registry.db", ec);
    const bool hasDrive = fs::is_directory(root + "/drive_c", ec);
    const bool empty = fs::is_empty(root, ec);
    if (!hasRegistry && !hasDrive && !empty)
        throw Failure{"the folder " + named + " is not a machine (it holds neither registry.db nor drive_c; name a machine "
                      "folder with INKWARDEN_ROOT)"};
    if (int error = writeProbe(root)) throw Failure{"the machine folder " + named + " cannot be written: " + cause(error)};
    if (hasRegistry) {
        int fd = ::open((root + "/registry.db").c_str(), O_RDWR);
        if (fd < 0) throw Failure{"the machine's registry " + cli::quoted(root + "/registry.db") + " cannot be written: " + cause(errno)};
        ::close(fd);
    }
}

}  // namespace inkw::cli
