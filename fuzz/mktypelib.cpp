// mktypelib over any source text: it either names an error or writes an image that the
// platform's reader loads (never one the reader refuses).
#include <string_view>

#include "idl.h"
#include "typelib_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mktypelib::CompileResult r =
        mktypelib::compile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.error) {
        if (!r.image.empty()) fuzz::broken("an image written despite an error");
        return 0;
    }
    std::u16string path = fuzz::imageFile(r.image.data(), r.image.size());
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib);
    if (FAILED(hr) || !lib) fuzz::broken("mktypelib wrote an image the reader refuses");
    fuzz::walk(lib);
    lib->Release();
    return 0;
}
