// Texts from a module's string table, as LoadStringA hands them out (Shift-JIS).
#pragma once
#include <string>

#include <windows.h>

#include "status_texts.h"

namespace lampwin {

class ModuleStrings : public StringSource {
public:
    explicit ModuleStrings(HINSTANCE module) : module_(module) {}
    std::string load(UINT id) const override;

private:
    HINSTANCE module_;
};

}  // namespace lampwin
