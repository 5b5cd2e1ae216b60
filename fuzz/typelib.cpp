// The type library reader over any bytes: an image is refused with an error or loads into a
// library whose every answer stays inside it.
#include "typelib_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string path = fuzz::imageFile(data, size);
    ITypeLib* lib = nullptr;
    if (SUCCEEDED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib)) && lib) {
        fuzz::walk(lib);
        lib->Release();
    }
    return 0;
}
