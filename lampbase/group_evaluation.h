// Judging the group and its members: the first-match walk over a status table, the member
// records, the user's documents at the members and the document status they give.
#pragma once
#include <string>
#include <vector>

#include <windows.h>

#include "hub/group_records.h"
#include "hub/records.h"
#include "hub/status_entry.h"
#include "model_tables.h"

namespace lampbase {

// The row that decides a record: the first within count whose mask meets its word, else the
// last within count; nullptr for an empty table.
const PSWStatusEntry* decidingRow(const PSWStatusEntry* table, DWORD count,
                                  const hub::CurrentStatusRecord& record);

struct Judgement {
    DWORD status = 0;
    WORD alarmClass = hub::kAlarmError;
    WORD longText = 0;
    WORD shortText = 0;
};
Judgement judge(const PSWStatusEntry* table, DWORD count, const hub::CurrentStatusRecord& record);
// With the group window's own 50-row table.
Judgement judgeWithOwnTable(const hub::CurrentStatusRecord& record);

struct MemberRecord {
    std::string name;
    hub::CurrentStatusRecord status;
    DWORD statusNumber = 0;
    WORD alarmClass = hub::kAlarmError;
    std::string statusText;  // at most 256 bytes
    std::string location;
    std::string model;
    int ownMark = 0;  // 1: the user has documents at the member
    const ModelTableRecord* table = nullptr;

    // The member list's image: the own-documents mark plus twice the alarm class.
    int image() const { return ownMark + 2 * alarmClass; }
};

// Judges the member with its model table; its text is the row's short text from the table's
// module.
void judgeMember(MemberRecord& member);

// A document belongs to the user when its owner equals the user name, ignoring case.
bool ownedBy(const std::string& owner, const std::string& userName);
DWORD countOwn(const hub::EntryList<hub::GroupQueueRecord>& queue, const std::string& userName);
DWORD countOwn(const hub::EntryList<hub::DocumentEntryRecord>& queue, const std::string& userName);

struct DocumentStatus {
    hub::CurrentStatusRecord combined;  // the marked members' words, ORed
    Judgement judgement;                // of the combined words, with the own table
    bool anyMarked = false;
};
// Marks every member at which the user has a document (owner ignoring case, printer name exact)
// and judges the marked members' combined words.
DocumentStatus documentStatus(std::vector<MemberRecord>& members,
                              const hub::EntryList<hub::GroupQueueRecord>& queue,
                              const std::string& userName);

// Where a member's values come from: entry i of each list describes member i; a list shorter than
// the names leaves the further members without that value.
std::vector<MemberRecord> buildMembers(const hub::EntryList<std::string>& names,
                                       const hub::EntryList<hub::CurrentStatusRecord>& statuses,
                                       const hub::EntryList<std::string>& locations,
                                       const hub::EntryList<std::string>& models);

}  // namespace lampbase
