// RegisterWindowMessageA: message numbers 0xC000-0xFFFF given out once per name on the machine,
// kept in a table file in the machine's run-time folder that every process reads and appends to
// under a file lock. A name keeps its number for as long as the machine's run-time folder lives.
#include <windows.h>
#include <base/barrier.h>

#include <inkw/machine.h>
#include <inkw/trace.h>
#include <inkw/codepage.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr UINT kFirst = 0xC000;
constexpr UINT kLast = 0xFFFF;

// Names are compared without regard to the case of ASCII letters; double-byte characters are
// compared as they are.
std::string folded(std::string_view name) { return inkw::cp932::foldUpper(name); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One line of the table: four hex digits of the number, a blank, the folded name in hex. A
// damaged line is skipped (its number is still counted as taken when it can be read).
bool parseLine(std::string_view line, UINT* number, std::string* name) {
    if (line.size() < 6 || line[4] != ' ' || (line.size() - 5) % 2) return false;
    UINT n = 0;
    for (int i = 0; i < 4; ++i) {
        int d = hexDigit(line[i]);
        if (d < 0) return false;
        n = n * 16 + UINT(d);
    }
    if (n < kFirst) return false;
    *number = n;
    name->clear();
    for (size_t i = 5; i < line.size(); i += 2) {
        int hi = hexDigit(line[i]), lo = hexDigit(line[i + 1]);
        if (hi < 0 || lo < 0) return false;
        name->push_back(static_cast<char>(hi * 16 + lo));
    }
    return !name->empty();
}

struct Known {
    std::string root;
    std::map<std::string, UINT> numbers;
};

std::mutex& knownLock() {
    static auto* m = new std::mutex;
    return *m;
}

Known& known() {
    static auto* k = new Known;
    return *k;
}

// Reads the table under the lock, finds or appends `name`; 0 with the error set on failure.
UINT lookUpOrAdd(const std::string& name, std::map<std::string, UINT>* seen) {
    std::string path = inkw::machine::runtimeDir() + "/registered-messages";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_APPEND, 0600);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string text;
    char buf[8192];
    ssize_t n;
    while ((n = ::pread(fd, buf, sizeof buf, off_t(text.size()))) > 0) text.append(buf, size_t(n));
    UINT highest = kFirst - 1, found = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        UINT number = 0;
        std::string entry;
        if (parseLine(std::string_view(text).substr(pos, end - pos), &number, &entry)) {
            seen->emplace(entry, number);
            if (number > highest) highest = number;
            if (entry == name && !found) found = number;
        }
        pos = end + 1;
    }
    if (!found) {
        if (highest >= kLast) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        } else {
            found = highest + 1;
            static const char* digits = "0123456789abcdef";
            std::string line;
            // A table cut off mid-line by a killed writer gets its own line break first.
            if (!text.empty() && text.back() != '\n') line += '\n';
            for (int shift = 12; shift >= 0; shift -= 4) line += digits[(found >> shift) & 15];
            line += ' ';
            for (unsigned char c : name) {
                line += digits[c >> 4];
                line += digits[c & 15];
            }
            line += '\n';
            if (::write(fd, line.data(), line.size()) != ssize_t(line.size())) {
                SetLastError(ERROR_WRITE_FAULT);
                found = 0;
            } else {
                seen->emplace(name, found);
            }
        }
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return found;
}

}  // namespace

extern "C" UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
    return inkw::barrier::lastError("RegisterWindowMessageA", UINT(0), [&]() -> UINT {
        if (!name || !*name) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        std::string key = folded(name);
        std::lock_guard<std::mutex> g(knownLock());
        Known& k = known();
        // Numbers once given never change, so what this process has seen stays true until the
        // machine changes.
        if (k.root != inkw::machine::root()) {
            k.root = inkw::machine::root();
            k.numbers.clear();
        }
        if (auto it = k.numbers.find(key); it != k.numbers.end()) return it->second;
        return lookUpOrAdd(key, &k.numbers);
    });
}
