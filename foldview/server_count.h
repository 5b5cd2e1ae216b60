// The program's count of live COM objects and server locks. The release that brings it to zero
// posts the quit message to the main thread, which ends the message loop.
#pragma once
#include <windows.h>

namespace foldview {

void setMainThread(DWORD threadId);
void serverAddRef();
void serverRelease();
LONG serverCount();

}  // namespace foldview
