// Errors as values inside the platform layer: a Result<T> holds a value or a Win32 error code.
// At the exported surface it becomes BOOL plus SetLastError, or an HRESULT.
#pragma once
#pragma GCC visibility push(default)
#include <optional>
#include <utility>
#include <variant>

#include "../windef.h"
#include "../winerror.h"

namespace inkw {

struct Error {
    DWORD code = ERROR_GEN_FAILURE;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error e) : v_(e) {}
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    DWORD error() const { return ok() ? ERROR_SUCCESS : std::get<1>(v_).code; }
    T value_or(T fallback) const { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error e) : err_(e.code) {}
    bool ok() const { return err_ == ERROR_SUCCESS; }
    explicit operator bool() const { return ok(); }
    DWORD error() const { return err_; }

private:
    DWORD err_ = ERROR_SUCCESS;
};

inline Error fail(DWORD code) { return Error{code}; }

}  // namespace inkw
#pragma GCC visibility pop
