// The barrier at an exported function: no C++ exception leaves the platform. An allocation that
// fails becomes the documented out-of-memory answer; anything else is traced and becomes a
// failure of the call.
#pragma once
#include <windows.h>

#include <exception>
#include <new>

#include <inkw/trace.h>

namespace inkw::barrier {

// For functions that answer an HRESULT.
template <typename Body>
HRESULT hresult(const char* function, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        INKW_TRACE("platform", "%s: %s", function, e.what());
        return E_UNEXPECTED;
    } catch (...) {
        INKW_TRACE("platform", "%s: an exception", function);
        return E_UNEXPECTED;
    }
}

// For functions that answer a Win32 error code (the registry's LONG).
template <typename Body>
LONG status(const char* function, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::exception& e) {
        INKW_TRACE("platform", "%s: %s", function, e.what());
        return ERROR_INTERNAL_ERROR;
    } catch (...) {
        INKW_TRACE("platform", "%s: an exception", function);
        return ERROR_INTERNAL_ERROR;
    }
}

// For functions that answer a failure value with SetLastError.
template <typename Result, typename Body>
Result lastError(const char* function, Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return failure;
    } catch (const std::exception& e) {
        INKW_TRACE("platform", "%s: %s", function, e.what());
        SetLastError(ERROR_INTERNAL_ERROR);
        return failure;
    } catch (...) {
        INKW_TRACE("platform", "%s: an exception", function);
        SetLastError(ERROR_INTERNAL_ERROR);
        return failure;
    }
}

// For functions that answer nothing: a failure is traced (out of memory too) and the call ends.
template <typename Body>
void quiet(const char* function, Body&& body) noexcept {
    try {
        body();
    } catch (const std::bad_alloc&) {
        INKW_TRACE("platform", "%s: out of memory", function);
    } catch (const std::exception& e) {
        INKW_TRACE("platform", "%s: %s", function, e.what());
    } catch (...) {
        INKW_TRACE("platform", "%s: an exception", function);
    }
}

}  // namespace inkw::barrier
