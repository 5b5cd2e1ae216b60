// The ITypeLib and ITypeInfo objects over a read image.
#pragma once
#include <oaidl.h>

#include "typelib_image.h"

namespace inkw::oleaut {

// A new type library object holding the image; *out gets its one reference.
HRESULT createTypeLib(LibraryImage image, ITypeLib** out);

// A BSTR copy of a text, or nullptr when memory runs out.
BSTR toBstr(const std::u16string& text);

}  // namespace inkw::oleaut
