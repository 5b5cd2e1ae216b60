// Bounds-checked little-endian access to item records as the hub hands them out. Records come
// from outside, so nothing here trusts a size, an offset or a count it was not checked against.
#pragma once
#include <cstddef>
#include <span>
#include <string>

#include <windows.h>

namespace hub {

// One field of a record layout: where it starts and how many bytes it takes.
struct Field {
    DWORD offset;
    DWORD size;
    constexpr DWORD end() const { return offset + size; }
};

// True when b starts right where a ends: layouts are written as chains of such fields, so a typo
// in an offset or a size breaks the chain and the build.
constexpr bool follows(Field a, Field b) { return a.end() == b.offset; }

// A read-only window on record bytes. Every accessor checks its field against the buffer; a field
// that does not lie wholly inside reads as zero (numbers) or empty (text).
class RecordView {
public:
    RecordView() = default;
    explicit RecordView(std::span<const BYTE> bytes) : bytes_(bytes) {}
    RecordView(const void* data, std::size_t size)
        : bytes_(static_cast<const BYTE*>(data), data ? size : 0) {}

    std::size_t size() const { return bytes_.size(); }
    std::span<const BYTE> bytes() const { return bytes_; }
    bool contains(DWORD offset, DWORD size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    bool contains(Field f) const { return contains(f.offset, f.size); }

    BYTE u8(DWORD offset) const { return contains(offset, 1) ? bytes_[offset] : 0; }
    WORD u16(DWORD offset) const {
        if (!contains(offset, 2)) return 0;
        return static_cast<WORD>(bytes_[offset] | (bytes_[offset + 1] << 8));
    }
    DWORD u32(DWORD offset) const {
        if (!contains(offset, 4)) return 0;
        return static_cast<DWORD>(bytes_[offset]) | (static_cast<DWORD>(bytes_[offset + 1]) << 8) |
               (static_cast<DWORD>(bytes_[offset + 2]) << 16) |
               (static_cast<DWORD>(bytes_[offset + 3]) << 24);
    }
    LONG i32(DWORD offset) const { return static_cast<LONG>(u32(offset)); }

    BYTE u8(Field f) const { return u8(f.offset); }
    WORD u16(Field f) const { return u16(f.offset); }
    DWORD u32(Field f) const { return u32(f.offset); }
    LONG i32(Field f) const { return i32(f.offset); }

    // A zero-terminated text field of fixed size: the bytes up to the first zero inside the
    // field, or the whole field when the writer left no terminator.
    std::string text(Field f) const {
        if (!contains(f)) return {};
        std::size_t n = 0;
        while (n < f.size && bytes_[f.offset + n] != 0) ++n;
        return std::string(reinterpret_cast<const char*>(bytes_.data() + f.offset), n);
    }

    // The part of the record that starts at offset and is size bytes long, clipped to the buffer.
    RecordView sub(DWORD offset, DWORD size) const {
        if (offset >= bytes_.size()) return {};
        std::size_t n = bytes_.size() - offset;
        if (size < n) n = size;
        return RecordView(bytes_.subspan(offset, n));
    }

private:
    std::span<const BYTE> bytes_;
};

// Writing side, for the records the status windows send and for building records in tests.
inline void putU16(std::span<BYTE> out, DWORD offset, WORD value) {
    if (offset > out.size() || out.size() - offset < 2) return;
    out[offset] = static_cast<BYTE>(value);
    out[offset + 1] = static_cast<BYTE>(value >> 8);
}
inline void putU32(std::span<BYTE> out, DWORD offset, DWORD value) {
    if (offset > out.size() || out.size() - offset < 4) return;
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<BYTE>(value >> (8 * i));
}
// Copies text into a fixed field, cut so that a terminator always fits (the field is zero-filled
// first). The cut is bytewise; callers that hand in Shift-JIS text keep it within the field.
inline void putText(std::span<BYTE> out, Field f, const std::string& text) {
    if (f.offset > out.size() || out.size() - f.offset < f.size || f.size == 0) return;
    for (DWORD i = 0; i < f.size; ++i) out[f.offset + i] = 0;
    std::size_t n = text.size() < f.size - 1 ? text.size() : f.size - 1;
    for (std::size_t i = 0; i < n; ++i) out[f.offset + i] = static_cast<BYTE>(text[i]);
}

}  // namespace hub
