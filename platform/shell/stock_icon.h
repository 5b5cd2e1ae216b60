// StockIcon: the system's stock pictures for the shell's items, as IExtractIconA.
#pragma once
#include <shlobj.h>

namespace inkw::shell {

// The icon object of a stock picture; the location names the picture ("printer", "network", ...).
HRESULT createStockIcon(const char* location, REFIID riid, void** ppv);

}  // namespace inkw::shell
