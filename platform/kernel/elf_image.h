// What a file of the host's executable format (ELF) is, read from its headers before it is
// handed to the dynamic loader or started.
#pragma once
#include <windef.h>

#include <string>
#include <string_view>

namespace inkw::kernel {

// ERROR_SUCCESS when `path` is a whole ELF image of this process's class and machine that the
// dynamic loader can map: its headers, its program and section header tables and every loaded
// segment lie inside the file. ERROR_BAD_EXE_FORMAT for anything else (a truncated copy, another
// class or machine, not ELF at all), ERROR_FILE_NOT_FOUND when it cannot be read.
DWORD checkLoadableImage(const std::string& path);

// True when the image has a section of this name (the image checked as above).
bool imageHasSection(const std::string& path, std::string_view name);

}  // namespace inkw::kernel
