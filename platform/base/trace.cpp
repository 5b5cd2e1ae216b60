// Trace channels: INKWARDEN_TRACE is read once (and again when asked); a channel is on when named
// there or with "all".
#include <inkw/trace.h>

#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace inkw {
namespace {

std::string readChannels() {
    const char* env = std::getenv("INKWARDEN_TRACE");
    return std::string(",") + (env ? env : "") + ",";
}

// Read at the first trace, and again only when asked: the check runs at every trace site, so it
// is one atomic load. A list read again replaces the old one, which is kept (readers may hold it).
std::atomic<const std::string*>& channelList() {
    static std::atomic<const std::string*> list{new std::string(readChannels())};
    return list;
}

}  // namespace

void traceReadSettings() {
    static std::mutex lock;
    static auto* kept = new std::vector<const std::string*>;
    std::lock_guard<std::mutex> guard(lock);
    kept->push_back(channelList().exchange(new std::string(readChannels())));
}

bool traceEnabled(const char* channel) {
    const std::string& list = *channelList().load();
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
