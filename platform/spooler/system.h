// The running system as the spooler needs to know it: Windows NT or Windows 95/98, and its
// version, as GetVersionExA reports them for this machine.
#pragma once
#include <windows.h>

namespace inkw::spooler::sys {

bool isNt();
// Driver version of the running system: 2 on NT 4.0, 1 on NT 3.x, 0 on Windows 95/98.
DWORD driverVersion();

}  // namespace inkw::spooler::sys
