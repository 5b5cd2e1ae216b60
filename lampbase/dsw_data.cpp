// Finding a window's record, and the look of the running system.
#include "dsw_data.h"

namespace lampbase {

DSWData* dswDataOf(HWND main) {
    return main ? reinterpret_cast<DSWData*>(GetWindowLongPtrA(main, GWLP_USERDATA)) : nullptr;
}

DSWData* dswDataOfDialog(HWND dialog) {
    HWND owner = GetParent(dialog);
    if (!owner) owner = GetWindow(dialog, GW_OWNER);
    return dswDataOf(owner);
}

bool newerLook(const DSWData& data) {
    return data.os.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ||
           (data.os.dwPlatformId == VER_PLATFORM_WIN32_NT && data.os.dwMajorVersion > 3);
}

}  // namespace lampbase
