// What the module table keeps per module with resources; shared by the lookup code of this folder.
#pragma once
#include <resource/modules.h>
#include <resource/resources.h>

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace inkw::modules::detail {

struct ModuleRecord {
    HMODULE module = nullptr;
    const void* anchor = nullptr;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    bool refused = false;
    std::vector<res::Entry> entries;
    // What users of the module made of its resources (decoded pictures), by their keys; it goes
    // with the record when the module unloads.
    mutable std::mutex madeLock;
    mutable std::map<std::string, std::shared_ptr<const void>> made;
    mutable std::size_t madeBytes = 0;
};

// The record of a loaded module that registered resources (NULL: the program), or null.
std::shared_ptr<const ModuleRecord> record(HMODULE module);
// The modules that registered resources, in no particular order.
std::vector<HMODULE> registered();

}  // namespace inkw::modules::detail
