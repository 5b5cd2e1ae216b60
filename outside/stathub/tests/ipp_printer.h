// A real IPP printer on loopback for tests and benchmarks: ippeveprinter (Debian's
// cups-ipp-utils) on 127.0.0.1 at a free port, with a print command that reports the printer
// states a job is named after ("media-empty,toner-low") while it prints and ends the job when
// released; it notes the real time of each report (noted-on-JOB, noted-off-JOB) for benchmarks. ippeveprinter
// wants a D-Bus system bus for its service announcements (switched off here), so a private bus runs beside
// it. Both run in process groups of their own that die with this process; stop() and the destructor end them.
#pragma once
#include <cups/cups.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace stathub_test {

class IppEvePrinter {
public:
    IppEvePrinter() = default;
    IppEvePrinter(const IppEvePrinter&) = delete;
    IppEvePrinter& operator=(const IppEvePrinter&) = delete;
    ~IppEvePrinter() { stop(); }

    // Where Debian installs it, else on the PATH.
    static std::string program() {
        for (const char* p : {"/usr/sbin/ippeveprinter", "/usr/bin/ippeveprinter"})
            if (::access(p, X_OK) == 0) return p;
        return {};
    }

    // Starts the bus and the printer in dir; false with the reason in *error.
    bool start(const std::string& dir, std::string* error) {
        dir_ = dir;
        std::filesystem::create_directories(dir_ + "/spool");
        if (program().empty())
            return fail(error, "ippeveprinter is not installed (scripts/setup installs it)");
        if (::access("/usr/bin/dbus-daemon", X_OK) != 0)
            return fail(error, "dbus-daemon is not installed (scripts/setup installs it)");
        writeCommand();
        const std::string bus = "unix:path=" + dir_ + "/bus";
        bus_ =
            spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + bus}, {});
        if (!waitFor([&] { return std::filesystem::exists(dir_ + "/bus"); }))
            return fail(error, "the private D-Bus did not start");
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = freePort();
            printer_ = spawn(
                {program(), "-p", std::to_string(port_), "-n", "localhost", "-r", "off", "-f", "text/plain",
                 "-c", dir_ + "/command.sh", "-d", dir_ + "/spool", "-s", "60", "Inkwarden Test"},
                {"DBUS_SYSTEM_BUS_ADDRESS=" + bus});
            if (waitFor([&] { return answers(port_) || !alive(printer_); }) && alive(printer_)) return true;
            end(printer_);  // the port was taken after all: another one
        }
        return fail(error, "ippeveprinter did not start");
    }

    // Ends the printer (as a printer switched off), then the bus.
    void stopPrinter() { end(printer_); }
    void stop() {
        end(printer_);
        end(bus_);
    }

    int port() const { return port_; }
    pid_t pid() const { return printer_; }
    std::string uri() const { return "ipp://127.0.0.1:" + std::to_string(port_) + "/ipp/print"; }

    // Submits a small text document; the job's id, or 0.
    int print(const std::string& jobName, const std::string& user) const {
        const std::string file = dir_ + "/document.txt";
        std::ofstream(file) << "Inkwarden test page\n";
        http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                    5000, nullptr);
        if (!http) return 0;
        ipp_t* r = ippNewRequest(IPP_OP_PRINT_JOB);
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri().c_str());
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.c_str());
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobName.c_str());
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "text/plain");
        ipp_t* response = cupsDoFileRequest(http, r, "/ipp/print", file.c_str());
        int id = 0;
        if (response)
            if (ipp_attribute_t* a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
                id = ippGetInteger(a, 0);
        ippDelete(response);
        httpClose(http);
        return id;
    }
    // Lets the job of that name finish printing.
    void release(const std::string& jobName) const { std::ofstream(dir_ + "/release-" + jobName) << "\n"; }

    // The ids of the jobs not completed, as the printer tells them.
    std::vector<int> jobs() const {
        std::vector<int> ids;
        http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                    5000, nullptr);
        if (!http) return ids;
        ipp_t* r = ippNewRequest(IPP_OP_GET_JOBS);
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri().c_str());
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        ipp_t* response = cupsDoRequest(http, r, "/ipp/print");
        for (ipp_attribute_t* a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER); a;
             a = ippFindNextAttribute(response, "job-id", IPP_TAG_INTEGER))
            ids.push_back(ippGetInteger(a, 0));
        ippDelete(response);
        httpClose(http);
        return ids;
    }

    // The printer's job-state of a job (7 canceled, 9 completed), 0 when it does not tell.
    int jobState(int id) const {
        http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                    5000, nullptr);
        if (!http) return 0;
        ipp_t* r = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri().c_str());
        ippAddInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        ipp_t* response = cupsDoRequest(http, r, "/ipp/print");
        int state = 0;
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            state = ippGetInteger(a, 0);
        ippDelete(response);
        httpClose(http);
        return state;
    }

    // Waits up to `seconds` of real time for the condition.
    template <typename Condition>
    static bool waitFor(Condition condition, int seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    static bool fail(std::string* error, const std::string& why) {
        if (error) *error = why;
        return false;
    }

    // The print command: each state of the job's name is reported while the job prints; the job
    // ends when released, or when the printer that ran it has gone.
    void writeCommand() const {
        const std::string path = dir_ + "/command.sh";
        std::ofstream f(path);
        f << "#!/bin/sh\n"
             "states=$(echo \"$IPP_JOB_NAME\" | tr ',' ' ')\n"
             "date +%s%N > \""
          << dir_
          << "/noted-on-$IPP_JOB_NAME\"\n"
             "for s in $states; do echo \"STATE: +$s\" >&2; done\n"
             "while [ ! -e \""
          << dir_
          << "/release-$IPP_JOB_NAME\" ] && kill -0 $PPID 2>/dev/null; do sleep 0.05; done\n"
             "date +%s%N > \""
          << dir_
          << "/noted-off-$IPP_JOB_NAME\"\n"
             "for s in $states; do echo \"STATE: -$s\" >&2; done\n"
             "rm -f \""
          << dir_
          << "/release-$IPP_JOB_NAME\"\n"
             "cat \"$1\" > /dev/null 2>&1\n"
             "exit 0\n";
        f.close();
        ::chmod(path.c_str(), 0755);
    }

    static int freePort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

    static bool answers(int port) {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    // A child in a process group of its own, killed when this process dies.
    static pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        const pid_t parent = ::getpid();
        pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(127);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        if (pid > 0) ::setpgid(pid, pid);
        return pid;
    }
    static bool alive(pid_t pid) { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }
    static void end(pid_t& pid) {
        if (pid <= 0) return;
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
    }

    std::string dir_;
    int port_ = 0;
    pid_t bus_ = 0, printer_ = 0;
};

}  // namespace stathub_test
