// A bounds-checked little-endian reader over resource bytes. Every read fails, rather than reads
// past the end, when the bytes run out; callers turn a failed read into ERROR_INVALID_DATA.
#pragma once
#include <resource/resources.h>

#include <string>

namespace inkw::res::detail {

class Reader {
public:
    explicit Reader(Bytes data, std::size_t pos = 0) : data_(data), pos_(pos) {}

    std::size_t pos() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t left() const { return pos_ <= data_.size() ? data_.size() - pos_ : 0; }
    bool atEnd() const { return pos_ >= data_.size(); }
    Bytes data() const { return data_; }

    bool seek(std::size_t pos) {
        if (pos > data_.size()) return false;
        pos_ = pos;
        return true;
    }
    bool skip(std::size_t n) { return n <= left() && seek(pos_ + n); }
    // Moves to the next multiple of n counted from the start of the data; fine at the very end.
    bool align(std::size_t n) {
        std::size_t next = (pos_ + n - 1) / n * n;
        if (next > data_.size()) next = data_.size();
        pos_ = next;
        return true;
    }
    bool u8(BYTE& v) {
        if (left() < 1) return false;
        v = data_[pos_++];
        return true;
    }
    bool u16(WORD& v) {
        if (left() < 2) return false;
        v = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool i16(short& v) {
        WORD w;
        if (!u16(w)) return false;
        v = static_cast<short>(w);
        return true;
    }
    bool u32(DWORD& v) {
        if (left() < 4) return false;
        v = static_cast<DWORD>(data_[pos_]) | (static_cast<DWORD>(data_[pos_ + 1]) << 8) |
            (static_cast<DWORD>(data_[pos_ + 2]) << 16) | (static_cast<DWORD>(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return true;
    }
    bool bytes(std::size_t n, Bytes& out) {
        if (n > left()) return false;
        out = data_.subspan(pos_, n);
        pos_ += n;
        return true;
    }
    // A NUL-terminated UTF-16 string; fails when the terminator is missing.
    bool wstring(std::u16string& out) {
        out.clear();
        for (;;) {
            WORD c;
            if (!u16(c)) return false;
            if (c == 0) return true;
            out.push_back(static_cast<char16_t>(c));
        }
    }
    // Exactly n UTF-16 units, without a terminator.
    bool wchars(std::size_t n, std::u16string& out) {
        if (n > left() / 2) return false;
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            WORD c = 0;
            u16(c);
            out[i] = static_cast<char16_t>(c);
        }
        return true;
    }
    // A name-or-ordinal field: 0x0000 (none), 0xFFFF and a number, or a string.
    bool nameOrOrdinal(Id& out) {
        std::size_t start = pos_;
        WORD first;
        if (!u16(first)) return false;
        if (first == 0x0000) {
            out = Id::none();
            return true;
        }
        if (first == 0xFFFF) {
            WORD n;
            if (!u16(n)) return false;
            out = Id::of(n);
            return true;
        }
        pos_ = start;
        std::u16string s;
        if (!wstring(s)) return false;
        out = Id::of(std::move(s));
        return true;
    }

private:
    Bytes data_;
    std::size_t pos_ = 0;
};

inline Error malformed() { return Error{ERROR_INVALID_DATA}; }

}  // namespace inkw::res::detail
