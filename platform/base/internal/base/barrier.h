// The barrier at an exported function: no C++ exception leaves the platform. An allocation that
// fails becomes the documented out-of-memory answer; anything else is traced and becomes a
// failure of the call.
//
// It takes one of two forms. A body run inside the barrier:
//
//     return inkw::barrier::lastError("Name", failure, [&]() -> R { ... });
//
// or a function-try-block whose handler hands what it caught to the barrier:
//
//     R WINAPI Name(...) try {
//         ...
//     } catch (...) {
//         return inkw::barrier::caughtLastError("Name", failure);
//     }
//
// scripts/check-barriers (run by the test suite) asks every export and COM method for one of them.
#pragma once
#include <windows.h>

#include <exception>
#include <new>

#include <inkw/trace.h>

namespace inkw::barrier {

enum class Caught { OutOfMemory, Other };

// What the exception being handled is, traced unless it is an allocation failure. Only to be
// called while an exception is being handled (from a catch block).
inline Caught classify(const char* function) noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return Caught::OutOfMemory;
    } catch (const std::exception& e) {
        INKW_TRACE("platform", "%s: %s", function, e.what());
    } catch (...) {
        INKW_TRACE("platform", "%s: an exception", function);
    }
    return Caught::Other;
}

// The answers of a function caught throwing, by how it reports failure: an HRESULT; a Win32 error
// code (the registry's LONG); a failure value with SetLastError; nothing (a traced end).
inline HRESULT caughtHresult(const char* function) noexcept {
    return classify(function) == Caught::OutOfMemory ? E_OUTOFMEMORY : E_UNEXPECTED;
}

inline LONG caughtStatus(const char* function) noexcept {
    return classify(function) == Caught::OutOfMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INTERNAL_ERROR;
}

template <typename Result>
Result caughtLastError(const char* function, Result failure) noexcept {
    SetLastError(classify(function) == Caught::OutOfMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INTERNAL_ERROR);
    return failure;
}

inline void caughtQuiet(const char* function) noexcept {
    if (classify(function) == Caught::OutOfMemory) INKW_TRACE("platform", "%s: out of memory", function);
}

// For functions that answer an HRESULT.
template <typename Body>
HRESULT hresult(const char* function, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return caughtHresult(function);
    }
}

// For functions that answer a Win32 error code (the registry's LONG).
template <typename Body>
LONG status(const char* function, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return caughtStatus(function);
    }
}

// For functions that answer a failure value with SetLastError.
template <typename Result, typename Body>
Result lastError(const char* function, Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return caughtLastError(function, failure);
    }
}

// For functions that answer nothing: a failure is traced (out of memory too) and the call ends.
template <typename Body>
void quiet(const char* function, Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        caughtQuiet(function);
    }
}

}  // namespace inkw::barrier
