// The running system, from the machine's settings.
#include "system.h"

#include <inkw/machine_settings.h>

namespace inkw::spooler::sys {

bool isNt() { return machine::isWindowsNT(machine::windowsVersion()); }

DWORD driverVersion() {
    switch (machine::windowsVersion()) {
        case machine::WindowsVersion::WindowsNT40:
            return 2;
        case machine::WindowsVersion::WindowsNT351:
            return 1;
        default:
            return 0;
    }
}

}  // namespace inkw::spooler::sys
