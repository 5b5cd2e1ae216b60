// The records of the group items the hub serves for a group printer: lists of member names,
// locations and models, the members' status records, the documents at the members, the group's
// printing log and the paper sizes the group can print.
//
// String lists hold, in each 32-bit slot, the byte offset of its string from the start of the
// record, so that a record means the same in every process and on every pointer width; readers
// take a slot only when its string starts and ends inside the record.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "record_view.h"
#include "records.h"

namespace hub {

inline constexpr const char* kGrpPrinterName = "GrpPrinterName";
inline constexpr const char* kGrpCurrentStatus = "GrpCurrentStatus";
inline constexpr const char* kGrpPrinterLocation = "GrpPrinterLocation";
inline constexpr const char* kGrpPrinterModel = "GrpPrinterModel";
inline constexpr const char* kGrpPrinterQueue = "GrpPrinterQueue";
inline constexpr const char* kGrpSpoolerLog = "GrpSpoolerLog";
inline constexpr const char* kGrpSupportPaperSize = "GrpSupportPaperSize";

namespace layout {

// "GrpPrinterName", "GrpPrinterLocation", "GrpPrinterModel": a count, then that many offsets.
struct StringList {
    static constexpr Field count{0, 4};
    static constexpr DWORD kFirstSlot = 4;
    static constexpr DWORD kSlotSize = 4;
};

// One document at a member ("GrpPrinterQueue").
struct GroupQueueEntry {
    static constexpr DWORD kSize = 560;
    static constexpr Field unused{0, 4};
    static constexpr Field printerName{4, 260};
    static constexpr Field documentName{264, 260};
    static constexpr Field owner{524, 32};
    static constexpr Field tail{556, 4};
};
static_assert(follows(GroupQueueEntry::unused, GroupQueueEntry::printerName) &&
              follows(GroupQueueEntry::printerName, GroupQueueEntry::documentName) &&
              follows(GroupQueueEntry::documentName, GroupQueueEntry::owner) &&
              follows(GroupQueueEntry::owner, GroupQueueEntry::tail) &&
              GroupQueueEntry::tail.end() == GroupQueueEntry::kSize);

// One document the group has printed ("GrpSpoolerLog").
struct GroupLogEntry {
    static constexpr DWORD kSize = 572;
    static constexpr Field unused{0, 4};
    static constexpr Field printerName{4, 260};
    static constexpr Field documentName{264, 260};
    static constexpr Field owner{524, 32};
    static constexpr Field endTime{556, 16};  // SYSTEMTIME, local time
};
static_assert(follows(GroupLogEntry::unused, GroupLogEntry::printerName) &&
              follows(GroupLogEntry::printerName, GroupLogEntry::documentName) &&
              follows(GroupLogEntry::documentName, GroupLogEntry::owner) &&
              follows(GroupLogEntry::owner, GroupLogEntry::endTime) &&
              GroupLogEntry::endTime.end() == GroupLogEntry::kSize);

}  // namespace layout

struct GroupQueueRecord {
    std::string printerName;
    std::string documentName;
    std::string owner;
};

struct GroupLogRecord {
    std::string printerName;
    std::string documentName;
    std::string owner;
    SYSTEMTIME endTime{};
};

// A string list: an entry whose offset points outside the record, or whose string has no
// terminator inside it, reads as empty. A count larger than the slots present is cut.
EntryList<std::string> decodeStringList(RecordView record);
EntryList<CurrentStatusRecord> decodeGroupCurrentStatus(RecordView record);
EntryList<GroupQueueRecord> decodeGroupPrinterQueue(RecordView record);
EntryList<GroupLogRecord> decodeGroupSpoolerLog(RecordView record);
EntryList<DWORD> decodeGroupSupportPaperSize(RecordView record);
// The stand-in writes these records (outside/stathub/record_writer.h); the client only reads them.

}  // namespace hub
