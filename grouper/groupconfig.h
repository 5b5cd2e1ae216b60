// A group printer's configuration in its spooler driver data, the member limit, creating a group
// printer, and the notice that tells the automatic-switching component about a change.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "survey.h"

namespace grouper {

constexpr DWORD kDefaultSpoolerLogMax = 50;
constexpr DWORD kDefaultMemberMax = 2;

struct GroupConfiguration {
    std::vector<std::string> members;  // in priority order
    std::vector<DWORD> priorities;     // 1, 2, 3 ... as stored
    std::string defaultMember;
    DWORD spoolerLogMax = kDefaultSpoolerLogMax;  // 1 to 100
};

// The group printer's "PrinterDriverData" key below the spooler's printer keys.
std::string driverDataKeyOf(const std::string& printer, SystemKind system);

// Reads the configuration; false unless "PDD_PrinterNames", "PDD_Priority" and
// "PDD_DefaultPrinter" are all there.
bool readGroupConfiguration(const std::string& printer, GroupConfiguration& out);

// Writes the members (in priority order) and the document limit, then sends the change notice
// (also when nothing could be written). False when the driver-data key did not open.
bool writeGroupConfiguration(const std::string& printer, const std::vector<std::string>& members,
                             DWORD spoolerLogMax);

// The largest number of members a group may have; 0 for no limit (Windows NT has none).
DWORD memberLimit();

// Creates a group printer with the given name and driver; false when the spooler refused.
bool createGroupPrinter(const std::string& name, const std::string& driver);

// Tells the automatic-switching component that a group configuration changed; nothing happens
// when it is not running.
void sendChangeNotice();

}  // namespace grouper
