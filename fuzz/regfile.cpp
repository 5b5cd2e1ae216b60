// .reg import over any text: a refused file changes nothing; an accepted one exports to text
// that imports back and exports to the same text again.
#include <windows.h>
#include <shlwapi.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <inkw/regfile.h>
#include <inkw/registry.h>

#include "fuzz_machine.h"

namespace {

const HKEY kHives[] = {HKEY_LOCAL_MACHINE, HKEY_USERS};

std::string exportAll() {
    std::string all;
    for (const char* hive : {"HKEY_LOCAL_MACHINE", "HKEY_USERS"}) {
        std::string text;
        if (inkw::regfile::exportKey(hive, &text) != ERROR_SUCCESS) fuzz::broken("a hive does not export");
        // One file: the second export goes on without its own header.
        const std::string header = "REGEDIT4\n\n";
        if (!all.empty() && text.rfind(header, 0) == 0) text.erase(0, header.size());
        all += text;
    }
    return all;
}

// Back to the two empty hives.
void wipe() {
    for (HKEY hive : kHives) {
        std::vector<std::string> subs;
        inkw::registry::readSubKeyNames(hive, &subs);
        for (const std::string& s : subs) SHDeleteKeyA(hive, s.c_str());
        std::vector<inkw::registry::Value> values;
        inkw::registry::readValues(hive, &values);
        for (const auto& v : values) RegDeleteValueA(hive, v.name.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::machineRoot();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string before = exportAll();
    inkw::regfile::Problem problem;
    if (inkw::regfile::importText(text, &problem) != ERROR_SUCCESS) {
        if (exportAll() != before) fuzz::broken("a refused file changed the registry");
        return 0;
    }
    std::string first = exportAll();
    wipe();
    if (inkw::regfile::importText(first, &problem) != ERROR_SUCCESS) {
        std::fprintf(stderr, "line %d: %s\n%s\n", problem.line, problem.message.c_str(), first.c_str());
        fuzz::broken("an export does not import back");
    }
    if (exportAll() != first) fuzz::broken("an export imported back exports differently");
    wipe();
    return 0;
}
