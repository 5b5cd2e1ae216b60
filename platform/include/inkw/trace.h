// Per-module trace channels, off by default. INKWARDEN_TRACE names the channels to print
// ("registry,user", or "all"); lines go to standard error.
#pragma once
#pragma GCC visibility push(default)
#include <cstdarg>

namespace inkw {

bool traceEnabled(const char* channel);
// Reads INKWARDEN_TRACE again (it is read at the first trace): for a test that sets it.
void traceReadSettings();
void trace(const char* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void vtrace(const char* channel, const char* format, va_list args);

}  // namespace inkw

#define INKW_TRACE(channel, ...)                                                \
    do {                                                                        \
        if (::inkw::traceEnabled(channel)) ::inkw::trace(channel, __VA_ARGS__); \
    } while (0)
#pragma GCC visibility pop
