// The program's count of live COM objects and server locks.
#include "server_count.h"

#include <atomic>

namespace foldview {
namespace {

std::atomic<LONG> g_count{0};
std::atomic<DWORD> g_mainThread{0};

}  // namespace

void setMainThread(DWORD threadId) { g_mainThread = threadId; }

void serverAddRef() { ++g_count; }

void serverRelease() {
    if (--g_count == 0 && g_mainThread) PostThreadMessageA(g_mainThread, WM_QUIT, 0, 0);
}

LONG serverCount() { return g_count; }

}  // namespace foldview
