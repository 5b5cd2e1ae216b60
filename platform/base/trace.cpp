// Trace channels: INKWARDEN_TRACE is read once; a channel is on when named there or with "all".
#include <inkw/trace.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace inkw {
namespace {

const std::string& channelList() {
    static const std::string list = [] {
        const char* env = std::getenv("INKWARDEN_TRACE");
        return std::string(",") + (env ? env : "") + ",";
    }();
    return list;
}

}  // namespace

bool traceEnabled(const char* channel) {
    const std::string& list = channelList();
    if (list.size() <= 2) return false;
    if (list.find(",all,") != std::string::npos) return true;
    return list.find(std::string(",") + channel + ",") != std::string::npos;
}

void vtrace(const char* channel, const char* format, va_list args) {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    std::fprintf(stderr, "[%s] ", channel);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

void trace(const char* channel, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vtrace(channel, format, args);
    va_end(args);
}

}  // namespace inkw
