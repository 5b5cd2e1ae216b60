// What an installation changed in a machine, so that its uninstall can take exactly that back:
// the registry keys and values it added, the values it replaced (with their old data), and the
// files and folders it made. Found by comparing the machine before and after, so it also holds
// what the servers' own registration wrote.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace inkw_install {

// The registry of HKEY_LOCAL_MACHINE and HKEY_USERS at one moment: every key (by its full path,
// "HKLM\..." or "HKU\...") with its values.
struct RegistryValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;
};
struct RegistryKey {
    std::string path;  // as the registry spells it
    std::vector<RegistryValue> values;
};
class RegistryPicture {
public:
    static RegistryPicture take();
    // Keys by their case-folded path.
    std::map<std::string, RegistryKey> keys;
};

class InstallLog {
public:
    // What changed in the registry between the two pictures.
    void addRegistryChanges(const RegistryPicture& before, const RegistryPicture& after);
    // A file or folder (DOS path) the installation made; folders before what is in them.
    void addFile(const std::string& dosPath);
    void addFolder(const std::string& dosPath);

    // The log as text and back; false for text that is not a log.
    std::string text() const;
    bool parse(const std::string& text);

    // Takes the changes back, the last first: values restored or deleted, keys deleted when
    // nothing of another's is left in them, files deleted, folders removed when empty. What was
    // removed meanwhile is passed over. The first failure in words, or an empty string.
    std::string undo() const;

    bool empty() const { return entries_.empty(); }

private:
    // Added key and value, a value's old data, a removed value and key, a made file and folder.
    enum class Kind : char {
        Key = 'K',
        Value = 'V',
        Changed = 'C',
        RemovedValue = 'v',
        RemovedKey = 'k',
        File = 'F',
        Folder = 'D'
    };
    struct Entry {
        Kind kind;
        std::string path;  // key path or DOS path
        RegistryValue value;
    };
    std::vector<Entry> entries_;
};

}  // namespace inkw_install
