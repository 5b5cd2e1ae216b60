// Loading string table entries of a module.
#include "module_strings.h"

namespace lampwin {

std::string ModuleStrings::load(UINT id) const {
    // The longest text of the table is well below this; a text that fills the buffer is taken
    // again with a larger one rather than cut.
    for (int size = 1024; size <= 16384; size *= 4) {
        std::string buffer(static_cast<std::size_t>(size), '\0');
        int length = LoadStringA(module_, id, buffer.data(), size);
        if (length <= 0) return {};
        if (length < size - 1) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
    }
    return {};
}

}  // namespace lampwin
