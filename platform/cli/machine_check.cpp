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

// The registry is an SQLite database, which starts with its format's own 16 bytes.
bool isDatabase(const std::string& path) {
    char head[16] = {};
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return true;  // unreadable: the write check below names the cause
    ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n == 0 || (n == 16 && std::memcmp(head, "SQLite format 3", 16) == 0);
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
        throw Failure{
            "the machine folder " + named +
            " does not exist (make one with \"inkw-install machine\", or name another with INKWARDEN_ROOT)"};
    }
    if (!fs::is_directory(status)) throw Failure{"the machine folder " + named + " is not a folder"};
    if (::access(root.c_str(), R_OK | X_OK) != 0)
        throw Failure{"the machine folder " + named + " cannot be opened: " + cause(errno)};

    // A machine holds its registry or its drive folders; an empty folder is one yet to be made,
    // and a tool that makes machines may make one beside other files.
    const bool hasRegistry = fs::exists(root + "/registry.db", ec);
    const bool hasLayout = fs::is_directory(root + "/drive_c", ec) || fs::is_directory(root + "/run", ec);
    if (use == MachineUse::Existing && !hasRegistry && !hasLayout && !fs::is_empty(root, ec))
        throw Failure{"the folder " + named +
                      " is not a machine (it holds neither registry.db nor drive_c; name a machine "
                      "folder with INKWARDEN_ROOT, or make one with \"inkw-install machine\")"};
    if (hasRegistry && !isDatabase(root + "/registry.db"))
        throw Failure{"the folder " + named +
                      " is not a machine: its registry.db is not a registry database"};
    if (int error = writeProbe(root))
        throw Failure{"the machine folder " + named + " cannot be written: " + cause(error)};
    if (hasRegistry) {
        int fd = ::open((root + "/registry.db").c_str(), O_RDWR);
        if (fd < 0)
            throw Failure{"the machine's registry " + cli::quoted(root + "/registry.db") +
                          " cannot be written: " + cause(errno)};
        ::close(fd);
    }
}

}  // namespace inkw::cli
