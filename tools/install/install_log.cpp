// The installation's log: the machine compared before and after, written as text, and taken back.
#include "install_log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include <inkw/codepage.h>
#include <inkw/machine.h>

namespace inkw_install {
namespace {

namespace fs = std::filesystem;

// Photographs the two registry roots, compares two such pictures, and keeps the differences as a
// list that can be saved, read back and undone. RegistryPicture::take fills a map sorted by folded
// path; addRegistryChanges compares two maps and appends to entries_, the list that addFile and
// addFolder also append to. The order of that list is the main rule: undo runs it from the end, so
// whatever must be taken back last has to be appended first. text and parse carry the list through
// one line per entry, with its strings in hexadecimal.
struct Root {
    const char* name;
    HKEY key;
};
const Root kRoots[] = {{"HKLM", HKEY_LOCAL_MACHINE}, {"HKU", HKEY_USERS}};

// The result serves as map key and for comparison. It is not stored as a path: the log and undo
// use the registry's own spelling.
std::string folded(const std::string& path) {
    std::string out = path;
    // Registry names compare without regard to the case of ASCII letters; a trail byte of a
    // double-byte character is left as it is.
    for (std::size_t i = 0; i < out.size(); ++i) {
        // For the bytes 0x83 0x61 the second one is half of a character, though alone it would be
        // the letter a; raising it to 0x41 would make another character. A lead byte at the very
        // end has no partner and is handled as a single byte.
        if (inkw::cp932::isLeadByte(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        out[i] = char(std::toupper(static_cast<unsigned char>(out[i])));
    }
    return out;
}

// Splits "HKLM\SOFTWARE\..." into its root and the path below it.
bool splitRoot(const std::string& full, HKEY* root, std::string* below) {
    for (const Root& r : kRoots) {
        std::string prefix = std::string(r.name);
        if (full == prefix) {
            *root = r.key;
            below->clear();
            return true;
        }
        // The backslash belongs to the test, so that a longer name merely starting with HKLM is
        // not taken for the root. "HKLM\SOFTWARE\ZOK" gives HKEY_LOCAL_MACHINE and "SOFTWARE\ZOK".
        if (full.rfind(prefix + "\\", 0) == 0) {
            *root = r.key;
            *below = full.substr(prefix.size() + 1);
            return true;
        }
    }
    return false;
}

// Records one key with its values, then calls itself for each subkey. path is relative to root and
// empty for the root itself, which is why the root's name is carried separately.
void walk(HKEY root, const std::string& rootName, const std::string& path, RegistryPicture& picture) {
    HKEY key = nullptr;
    // A key that cannot be opened for reading is left out of the picture together with all below
    // it.
    if (RegOpenKeyExA(root, path.empty() ? nullptr : path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    std::string full = path.empty() ? rootName : rootName + "\\" + path;
    // The reference stays good while other keys are added, since a std::map does not move its
    // elements.
    RegistryKey& record = picture.keys[folded(full)];
    record.path = full;
    DWORD subkeys = 0, longestKey = 0, values = 0, longestName = 0, longestData = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, &longestKey, nullptr, &values, &longestName,
                     &longestData, nullptr, nullptr);
    for (DWORD i = 0;; ++i) {
        // The lengths the registry reports for names leave out the closing zero, so the buffers
        // are made larger. They are made anew each round because the call overwrites the sizes and
        // the strings are cut to length afterwards.
        std::string name(longestName + 2, '\0');
        std::string data(longestData + 2, '\0');
        DWORD nameSize = DWORD(name.size()), dataSize = DWORD(data.size()), type = 0;
        LONG rc = RegEnumValueA(key, i, name.data(), &nameSize, nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &dataSize);
        if (rc == ERROR_MORE_DATA) {
            // Grown since it was asked about: the key's sizes again, and this value again.
            RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longestName,
                             &longestData, nullptr, nullptr);
            // Cancels the loop's own step, so the same index is asked for again. At index 0 the
            // unsigned counter wraps round and the step brings it back to 0.
            --i;
            continue;
        }
        if (rc != ERROR_SUCCESS) break;
        name.resize(nameSize);
        data.resize(dataSize);
        record.values.push_back({name, type, data});
    }
    // The names are gathered first and walked after the key is closed, so the recursion does not
    // hold one open handle per level.
    std::vector<std::string> children;
    for (DWORD i = 0;; ++i) {
        std::string name(longestKey + 2, '\0');
        DWORD size = DWORD(name.size());
        LONG rc = RegEnumKeyExA(key, i, name.data(), &size, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA) {
            RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, &longestKey, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
            --i;
            continue;
        }
        if (rc != ERROR_SUCCESS) break;
        name.resize(size);
        children.push_back(name);
    }
    RegCloseKey(key);
    for (const std::string& c : children) walk(root, rootName, path.empty() ? c : path + "\\" + c, picture);
}

// The pointer leads into key.values and is good only as long as that vector is unchanged. A null
// pointer means the key has no value of that name.
const RegistryValue* findValue(const RegistryKey& key, const std::string& name) {
    std::string f = folded(name);
    for (const RegistryValue& v : key.values)
        if (folded(v.name) == f) return &v;
    return nullptr;
}

// Hexadecimal keeps blanks, line breaks and zero bytes out of the log's lines, whose fields are
// parted by blanks. "HKU" becomes 484b55.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    // An empty string would leave no field at all and shift the ones after it, so it is written as
    // a dash.
    return out.empty() ? "-" : out;
}

bool unhex(const std::string& text, std::string* bytes) {
    bytes->clear();
    if (text == "-") return true;
    if (text.size() % 2) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto digit = [](char c) {
            // Takes lower-case digits only, the form hex writes; anything else gives -1 and makes
            // the whole text invalid.
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        *bytes += char(hi << 4 | lo);
    }
    return true;
}

std::string u8(const std::string& cp932) { return inkw::cp932::toUtf8(cp932); }

}  // namespace

RegistryPicture RegistryPicture::take() {
    RegistryPicture picture;
    for (const Root& r : kRoots) walk(r.key, r.name, "", picture);
    return picture;
}

void InstallLog::addRegistryChanges(const RegistryPicture& before, const RegistryPicture& after) {
    // Keys in path order, so that a parent comes before its children.
    for (const auto& [folder, key] : after.keys) {
        auto old = before.keys.find(folder);
        if (old == before.keys.end()) {
            // The key goes in before its values, so undo deletes the values first and finds the
            // key empty when it comes to it.
            entries_.push_back({Kind::Key, key.path, {}});
            for (const RegistryValue& v : key.values) entries_.push_back({Kind::Value, key.path, v});
            continue;
        }
        for (const RegistryValue& v : key.values) {
            // A value is new, changed in type or data, or the same. For a changed one the entry
            // holds the old value, since undo needs what to write back and not what is there now.
            const RegistryValue* was = findValue(old->second, v.name);
            if (!was)
                entries_.push_back({Kind::Value, key.path, v});
            else if (was->type != v.type || was->data != v.data)
                entries_.push_back({Kind::Changed, key.path, *was});
        }
        for (const RegistryValue& was : old->second.values)
            if (!findValue(key, was.name)) entries_.push_back({Kind::RemovedValue, key.path, was});
    }
    // What the installation took away is put back in the reverse order: children first, so that
    // undoing (last first) makes parents before their children.
    for (auto it = before.keys.rbegin(); it != before.keys.rend(); ++it) {
        if (after.keys.count(it->first)) continue;
        // The values go in before their key here, the opposite of an added key: undo then makes
        // the key first and fills it afterwards.
        for (const RegistryValue& v : it->second.values)
            entries_.push_back({Kind::RemovedValue, it->second.path, v});
        entries_.push_back({Kind::RemovedKey, it->second.path, {}});
    }
}

void InstallLog::addFile(const std::string& dosPath) { entries_.push_back({Kind::File, dosPath, {}}); }
void InstallLog::addFolder(const std::string& dosPath) { entries_.push_back({Kind::Folder, dosPath, {}}); }

std::string InstallLog::text() const {
    std::ostringstream out;
    out << "Inkwarden installation log 1\n";
    for (const Entry& e : entries_) {
        out << char(e.kind) << ' ' << hex(e.path);
        // Only the three value kinds carry a name, a type and data; the other lines end after the
        // path. An added key HKU would be "K 484b55".
        if (e.kind == Kind::Value || e.kind == Kind::Changed || e.kind == Kind::RemovedValue)
            out << ' ' << hex(e.value.name) << ' ' << e.value.type << ' ' << hex(e.value.data);
        out << '\n';
    }
    return out.str();
}

bool InstallLog::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "Inkwarden installation log 1") return false;
    // Entries are collected apart and moved into entries_ only at the end, so a text that fails
    // halfway leaves the log as it was.
    std::vector<Entry> entries;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, path, name, data;
        fields >> kind >> path;
        // The kind is one character and its case counts: V is an added value, v a removed one. A
        // blank line has no kind and fails here.
        if (kind.size() != 1) return false;
        Entry e{Kind(kind[0]), {}, {}};
        if (!unhex(path, &e.path)) return false;
        switch (e.kind) {
            case Kind::Value:
            case Kind::Changed:
            case Kind::RemovedValue:
                if (!(fields >> name >> e.value.type >> data)) return false;
                if (!unhex(name, &e.value.name) || !unhex(data, &e.value.data)) return false;
                break;
            case Kind::Key:
            case Kind::RemovedKey:
            case Kind::File:
            case Kind::Folder:
                break;
            default:
                return false;
        }
        entries.push_back(std::move(e));
    }
    entries_ = std::move(entries);
    return true;
}

std::string InstallLog::undo() const {
    // Stops at the first failure, with the later entries already undone and the earlier ones
    // untouched. The list itself is not changed.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        const Entry& e = *it;
        if (e.kind == Kind::File || e.kind == Kind::Folder) {
            fs::path host = inkw::machine::hostPathFromDos(e.path);
            std::error_code ec;
            if (e.kind == Kind::File) {
                // Removing a file that is no longer there is not an error to fs::remove, so ec
                // stays clear and the undoing goes on.
                fs::remove(host, ec);
                if (ec) return "cannot remove " + host.string() + ": " + ec.message();
            } else if (fs::is_directory(host, ec) && fs::is_empty(host, ec)) {
                // A folder that holds something of someone else's stays.
                fs::remove(host, ec);
            }
            continue;
        }
        HKEY root = nullptr;
        std::string below;
        if (!splitRoot(e.path, &root, &below)) return "a key outside the registry's roots: " + u8(e.path);
        switch (e.kind) {
            case Kind::Value: {
                HKEY key = nullptr;
                // Opened and not created: when the key is gone, its added value is gone too and
                // there is nothing to do.
                if (RegOpenKeyExA(root, below.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) break;
                LONG rc = RegDeleteValueA(key, e.value.name.c_str());
                RegCloseKey(key);
                if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
                    return "cannot delete the value " + u8(e.value.name) + " of " + u8(e.path);
                break;
            }
            case Kind::Changed:
            case Kind::RemovedValue: {
                HKEY key = nullptr;
                // Created if missing, otherwise opened, so an old value can return even if its key
                // was deleted in the meantime.
                if (RegCreateKeyExA(root, below.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                    nullptr) != ERROR_SUCCESS)
                    return "cannot open " + u8(e.path);
                LONG rc = RegSetValueExA(key, e.value.name.c_str(), 0, e.value.type,
                                         reinterpret_cast<const BYTE*>(e.value.data.data()),
                                         DWORD(e.value.data.size()));
                RegCloseKey(key);
                if (rc != ERROR_SUCCESS)
                    return "cannot restore the value " + u8(e.value.name) + " of " + u8(e.path);
                break;
            }
            case Kind::Key: {
                HKEY key = nullptr;
                if (RegOpenKeyExA(root, below.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) break;
                // Counted only now, after the later entries have taken out the values and subkeys
                // that the installation itself had added.
                DWORD subkeys = 0, values = 0;
                RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                 nullptr, nullptr, nullptr);
                RegCloseKey(key);
                // A key that holds something written since stays, with that in it.
                if (subkeys || values) break;
                LONG rc = RegDeleteKeyA(root, below.c_str());
                if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
                    return "cannot delete the key " + u8(e.path);
                break;
            }
            case Kind::RemovedKey: {
                HKEY key = nullptr;
                // An existing key is simply opened by this call, so one that somebody has made
                // again already is no failure.
                if (RegCreateKeyExA(root, below.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr) !=
                    ERROR_SUCCESS)
                    return "cannot make the key " + u8(e.path) + " again";
                RegCloseKey(key);
                break;
            }
            default:
                break;
        }
    }
    return {};
}

}  // namespace inkw_install
