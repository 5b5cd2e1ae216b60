// No exception leaves an export or a procedure of the library: one that escapes the work becomes
// the procedure's failure answer, with a diagnostic line.
#pragma once
#include <exception>

#include "psw_trace.h"

namespace lampwin {

template <typename Result, typename Work>
Result guarded(const char* step, Result failure, Work&& work) noexcept {
    try {
        return work();
    } catch (const std::exception& e) {
        try {
            traceFailure(step, e.what(), ERROR_NOT_ENOUGH_MEMORY);
        } catch (...) {
        }
    } catch (...) {
        try {
            traceFailure(step, "unexpected failure.", ERROR_INVALID_FUNCTION);
        } catch (...) {
        }
    }
    return failure;
}

}  // namespace lampwin
