// Where the profile's sections live in the registry, for the spooler's own reads and writes.
#pragma once
#include <optional>
#include <string>

#include <windows.h>

namespace inkw::spooler::profile {

struct Place {
    HKEY root;
    std::string path;
    bool mapped;  // one of the sections Windows NT keeps in its own registry keys
};
Place placeOf(const char* section);

std::optional<std::string> read(const char* section, const char* key);
bool write(const char* section, const char* key, const char* value);

}  // namespace inkw::spooler::profile
