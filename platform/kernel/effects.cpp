// The outside-effects log: one line per record, tab-separated key=value fields with tabs, line
// ends, backslashes and control bytes escaped, written with one append so lines never mix.
#include <inkw/effects.h>

#include <inkw/machine.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace inkw::effects {
namespace {

std::string escape(std::string_view s) {
    std::string out;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        char n = s[++i];
        if (n == 't') {
            out += '\t';
        } else if (n == 'n') {
            out += '\n';
        } else if (n == 'x' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += n;
        }
    }
    return out;
}

uint64_t number(const std::string& s) {
    if (s.empty()) return 0;
    return std::strtoull(s.c_str(), nullptr, 0);
}

std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
    return buf;
}

bool parse(std::string_view line, Effect& e) {
    bool any = false;
    while (!line.empty()) {
        size_t tab = line.find('\t');
        std::string_view field = line.substr(0, tab);
        line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        size_t eq = field.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key(field.substr(0, eq));
        std::string value = unescape(field.substr(eq + 1));
        any = true;
        if (key == "fn")
            e.function = value;
        else if (key == "pid")
            e.pid = static_cast<uint32_t>(number(value));
        else if (key == "t")
            e.timeMs = number(value);
        else if (key == "target")
            e.target = value;
        else if (key == "data")
            e.data = number(value);
        else if (key == "flags")
            e.flags = static_cast<uint32_t>(number(value));
        else if (key == "wnd")
            e.window = number(value);
        else if (key == "outcome")
            e.outcome = value;
        else
            e.extra.emplace_back(key, value);
    }
    return any && !e.function.empty();
}

}  // namespace

std::string Effect::field(std::string_view key) const {
    for (const auto& [k, v] : extra)
        if (k == key) return v;
    return {};
}

std::string logPath() { return inkw::machine::root() + "/effects.log"; }

bool record(const Effect& effect) {
    std::string line = "fn=" + escape(effect.function);
    line += "\tpid=" + std::to_string(effect.pid ? effect.pid : static_cast<uint32_t>(::getpid()));
    line += "\tt=" + std::to_string(effect.timeMs);
    line += "\ttarget=" + escape(effect.target);
    line += "\tdata=" + hex(effect.data);
    line += "\tflags=" + hex(effect.flags);
    line += "\twnd=" + hex(effect.window);
    line += "\toutcome=" + escape(effect.outcome);
    for (const auto& [k, v] : effect.extra) line += "\t" + escape(k) + "=" + escape(v);
    line += '\n';
    int fd = ::open(logPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ssize_t n = ::write(fd, line.data(), line.size());
    ::close(fd);
    return n == static_cast<ssize_t>(line.size());
}

std::vector<Effect> read() {
    std::vector<Effect> out;
    std::ifstream in(logPath(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        Effect e;
        if (parse(line, e)) out.push_back(std::move(e));
    }
    return out;
}

std::vector<Effect> read(std::string_view function) {
    std::vector<Effect> out;
    for (Effect& e : read())
        if (e.function == function) out.push_back(std::move(e));
    return out;
}

void clear() {
    int fd = ::open(logPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
}

}  // namespace inkw::effects
