// The stand-in's writer of the group item records: it lays out what the simulator serves on the
// record layout the client reads (hub/group_records.h), so that reader and writer share one byte
// layout while the client carries no writer of these records.
#pragma once
#include <string>
#include <vector>

#include <windows.h>

#include <hub/group_records.h>

namespace stathub {

// A string list: the count, one slot per string holding its offset from the record's start, then
// the strings, each with its terminator.
std::vector<BYTE> encodeStringList(const std::vector<std::string>& strings);
std::vector<BYTE> encodeGroupCurrentStatus(const std::vector<hub::CurrentStatusRecord>& members);
std::vector<BYTE> encodeGroupPrinterQueue(const std::vector<hub::GroupQueueRecord>& documents);
std::vector<BYTE> encodeGroupSpoolerLog(const std::vector<hub::GroupLogRecord>& log);
std::vector<BYTE> encodeGroupSupportPaperSize(const std::vector<DWORD>& sizes);

}  // namespace stathub
