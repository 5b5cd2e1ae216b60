// wsprintfA and wvsprintfA: the documented subset of printf formats, no floating point, at most
// 1024 bytes of output with the terminator. A conversion the function does not know is
// printed as its text, as Windows does ("%f" gives "f").
#include <windows.h>
#include <base/barrier.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <inkw/codepage.h>

#include "text_internal.h"

namespace {

constexpr size_t kMaxOutput = 1024;  // Bytes, terminator included.

// The longest prefix of at most `limit` bytes that ends on a character boundary.
size_t wholeChars(std::string_view s, size_t limit) {
    size_t used = 0;
    while (used < s.size()) {
        size_t len =
            inkw::cp932::isLeadByte(static_cast<unsigned char>(s[used])) && used + 1 < s.size() ? 2 : 1;
        if (used + len > limit) break;
        used += len;
    }
    return used;
}

struct Conversion {
    bool left = false;
    bool alternate = false;
    bool zero = false;
    size_t width = 0;
    bool hasPrecision = false;
    size_t precision = 0;
};

void pad(std::string& out, const Conversion& conv, std::string_view body, std::string_view prefix = {},
         bool zeroAllowed = false) {
    const size_t length = prefix.size() + body.size();
    const size_t fill = conv.width > length ? conv.width - length : 0;
    if (conv.left) {
        out.append(prefix).append(body).append(fill, ' ');
    } else if (conv.zero && zeroAllowed) {
        out.append(prefix).append(fill, '0').append(body);
    } else {
        out.append(fill, ' ').append(prefix).append(body);
    }
}

void number(std::string& out, const Conversion& conv, uint64_t magnitude, bool negative, unsigned base,
            bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[32];
    size_t n = 0;
    do {
        buffer[sizeof buffer - 1 - n++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    std::string body;
    // The precision counts the minus sign as one of the digits, as Windows prints it.
    const size_t signWidth = negative ? 1 : 0;
    if (conv.hasPrecision && conv.precision > n + signWidth) body.append(conv.precision - n - signWidth, '0');
    body.append(buffer + sizeof buffer - n, n);
    std::string_view prefix;
    if (negative)
        prefix = "-";
    else if (conv.alternate && base == 16)
        prefix = upper ? "0X" : "0x";
    pad(out, conv, body, prefix, true);
}

void text(std::string& out, const Conversion& conv, std::string_view s) {
    if (conv.hasPrecision) s = s.substr(0, wholeChars(s, conv.precision));
    pad(out, conv, s);
}

std::string narrowed(const WCHAR* s, size_t length) {
    return inkw::cp932::fromUtf16(std::u16string_view(s, length));
}

// Formats into a string, stopping once more than the output limit has been produced.
std::string format(const char* f, va_list args) {
    std::string out;
    while (*f && out.size() < kMaxOutput) {
        if (*f != '%') {
            out.push_back(*f++);
            continue;
        }
        ++f;
        Conversion conv;
        if (*f == '-') {
            conv.left = true;
            ++f;
        }
        if (*f == '#') {
            conv.alternate = true;
            ++f;
        }
        if (*f == '0') {
            conv.zero = true;
            ++f;
        }
        while (*f >= '0' && *f <= '9')
            conv.width = std::min<size_t>(conv.width * 10 + (*f++ - '0'), kMaxOutput);
        if (*f == '.') {
            ++f;
            while (*f >= '0' && *f <= '9')
                conv.precision = std::min<size_t>(conv.precision * 10 + (*f++ - '0'), kMaxOutput);
            // A precision of 0 counts as none: "%.0s" prints the whole string, "%.0d" prints 0.
            conv.hasPrecision = conv.precision > 0;
        }
        enum class Size { Plain, Short, Long, Wide64 } size = Size::Plain;
        if (*f == 'l') {
            size = Size::Long;
            ++f;
        } else if (*f == 'h') {
            size = Size::Short;
            ++f;
        } else if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
            size = Size::Wide64;
            f += 3;
        }
        const char type = *f;
        if (!type) break;
        ++f;
        switch (type) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X': {
                const bool isSigned = type == 'd' || type == 'i';
                // "l" is Windows' 32-bit LONG, so it reads the same as int.
                uint64_t magnitude;
                bool negative = false;
                if (size == Size::Wide64) {
                    const int64_t v = va_arg(args, int64_t);
                    negative = isSigned && v < 0;
                    magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                } else {
                    const int32_t v = va_arg(args, int32_t);
                    negative = isSigned && v < 0;
                    magnitude = isSigned ? (negative ? 0 - static_cast<uint64_t>(static_cast<int64_t>(v))
                                                     : static_cast<uint64_t>(v))
                                         : static_cast<uint32_t>(v);
                }
                const unsigned base = (type == 'x' || type == 'X') ? 16 : 10;
                number(out, conv, magnitude, negative, base, type == 'X');
                break;
            }
            case 'p': {
                Conversion pointer = conv;
                pointer.hasPrecision = true;
                pointer.precision = sizeof(void*) * 2;
                number(out, pointer, reinterpret_cast<uintptr_t>(va_arg(args, void*)), false, 16, true);
                break;
            }
            case 'c':
            case 'C': {
                const int v = va_arg(args, int);
                const bool wide = size == Size::Long || (type == 'C' && size != Size::Short);
                if (wide) {
                    const WCHAR w = static_cast<WCHAR>(v);
                    text(out, conv, narrowed(&w, 1));
                } else {
                    const char c = static_cast<char>(v);
                    text(out, conv, std::string_view(&c, 1));
                }
                break;
            }
            case 's':
            case 'S': {
                const bool wide = size == Size::Long || (type == 'S' && size != Size::Short);
                if (wide) {
                    const WCHAR* w = va_arg(args, const WCHAR*);
                    if (!w) {
                        text(out, conv, "(null)");
                        break;
                    }
                    size_t length = 0;
                    while (w[length]) ++length;
                    text(out, conv, narrowed(w, length));
                } else {
                    const char* s = va_arg(args, const char*);
                    text(out, conv, s ? std::string_view(s) : std::string_view("(null)"));
                }
                break;
            }
            default:
                // Not a format Windows knows (including "%%"): the character itself.
                text(out, conv, std::string_view(&type, 1));
                break;
        }
    }
    return out;
}

}  // namespace

extern "C" int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
    return inkw::barrier::lastError("wvsprintfA", int(0), [&]() -> int {
        if (!lpOut || !lpFmt) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        va_list args;
        va_copy(args, arglist);
        const std::string out = format(lpFmt, args);
        va_end(args);
        // Cut to the limit on a character boundary, so that no lead byte is left without its trail.
        const size_t length = out.size() < kMaxOutput ? out.size() : wholeChars(out, kMaxOutput - 1);
        std::memcpy(lpOut, out.data(), length);
        lpOut[length] = '\0';
        return static_cast<int>(length);
    });
}

extern "C" int WINAPIV wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) try {
    va_list args;
    va_start(args, lpFmt);
    const int result = wvsprintfA(lpOut, lpFmt, args);
    va_end(args);
    return result;
} catch (...) {
    return inkw::barrier::caughtLastError("wsprintfA", int(0));
}
