// A recursive-descent JSON validator: it accepts exactly the grammar of RFC 8259.
#include <inkw_test/json_check.h>

namespace inkw_test {
namespace {

class Checker {
public:
    explicit Checker(std::string_view t) : t_(t) {}

    std::string run() {
        space();
        if (!value(0)) return problem_.empty() ? at("bad value") : problem_;
        space();
        if (i_ != t_.size()) return at("text after the value");
        return {};
    }

private:
    std::string at(const char* why) { return std::string(why) + " at byte " + std::to_string(i_); }
    bool fail(const char* why) {
        if (problem_.empty()) problem_ = at(why);
        return false;
    }
    bool peek(char c) const { return i_ < t_.size() && t_[i_] == c; }
    void space() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
    }
    bool literal(std::string_view w) {
        if (t_.substr(i_, w.size()) != w) return fail("bad literal");
        i_ += w.size();
        return true;
    }
    bool value(int depth) {
        if (depth > 512) return fail("nested too deep");
        if (i_ >= t_.size()) return fail("missing value");
        switch (t_[i_]) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"':
                return string();
            case 't':
                return literal("true");
            case 'f':
                return literal("false");
            case 'n':
                return literal("null");
            default:
                return number();
        }
    }
    bool object(int depth) {
        ++i_;
        space();
        if (peek('}')) return ++i_, true;
        for (;;) {
            space();
            if (!peek('"') || !string()) return fail("expected a member name");
            space();
            if (!peek(':')) return fail("expected ':'");
            ++i_;
            space();
            if (!value(depth + 1)) return false;
            space();
            if (peek(',')) {
                ++i_;
                continue;
            }
            if (peek('}')) return ++i_, true;
            return fail("expected ',' or '}'");
        }
    }
    bool array(int depth) {
        ++i_;
        space();
        if (peek(']')) return ++i_, true;
        for (;;) {
            space();
            if (!value(depth + 1)) return false;
            space();
            if (peek(',')) {
                ++i_;
                continue;
            }
            if (peek(']')) return ++i_, true;
            return fail("expected ',' or ']'");
        }
    }
    bool string() {
        ++i_;
        while (i_ < t_.size()) {
            auto c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') return ++i_, true;
            if (c < 0x20) return fail("control character in a string");
            if (c == '\\') {
                if (++i_ >= t_.size()) return fail("cut escape");
                char e = t_[i_];
                if (e == 'u') {
                    for (int k = 1; k <= 4; ++k)
                        if (i_ + k >= t_.size() || !std::isxdigit(static_cast<unsigned char>(t_[i_ + k])))
                            return fail("bad \\u escape");
                    i_ += 5;
                    continue;
                }
                if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos)
                    return fail("bad escape");
                ++i_;
                continue;
            }
            if (c >= 0x80) {
                size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                           : (c & 0xF0) == 0xE0     ? 3
                           : c >= 0xF0 && c <= 0xF4 ? 4
                                                    : 0;
                if (n == 0 || i_ + n > t_.size()) return fail("not UTF-8");
                for (size_t k = 1; k < n; ++k)
                    if ((static_cast<unsigned char>(t_[i_ + k]) & 0xC0) != 0x80) return fail("not UTF-8");
                i_ += n;
                continue;
            }
            ++i_;
        }
        return fail("unclosed string");
    }
    bool digits() {
        size_t start = i_;
        while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
        return i_ > start;
    }
    bool number() {
        if (peek('-')) ++i_;
        if (peek('0'))
            ++i_;
        else if (!digits())
            return fail("bad number");
        if (peek('.')) {
            ++i_;
            if (!digits()) return fail("bad fraction");
        }
        if (peek('e') || peek('E')) {
            ++i_;
            if (peek('+') || peek('-')) ++i_;
            if (!digits()) return fail("bad exponent");
        }
        return true;
    }

    std::string_view t_;
    size_t i_ = 0;
    std::string problem_;
};

}  // namespace

std::string jsonProblem(std::string_view text) { return Checker(text).run(); }

}  // namespace inkw_test
