// The group window's judgements.
#include "group_evaluation.h"

#include "dsw_status_table.h"

namespace lampbase {

const PSWStatusEntry* decidingRow(const PSWStatusEntry* table, DWORD count,
                                  const hub::CurrentStatusRecord& record) {
    if (!table || count == 0) return nullptr;
    for (DWORD i = 0; i < count; ++i)
        if (hub::statusRowMatches(table[i], record)) return &table[i];
    return &table[count - 1];
}

Judgement judge(const PSWStatusEntry* table, DWORD count, const hub::CurrentStatusRecord& record) {
    Judgement j;
    const PSWStatusEntry* row = decidingRow(table, count, record);
    if (!row) return j;
    j.status = row->status;
    j.alarmClass = row->alarmClass;
    j.longText = row->longText;
    j.shortText = row->shortText;
    return j;
}

Judgement judgeWithOwnTable(const hub::CurrentStatusRecord& record) {
    return judge(DSWStatusTable, kDswStatusCount, record);
}

void judgeMember(MemberRecord& member) {
    const ModelTableRecord* t = member.table;
    Judgement j = t ? judge(t->table, t->count, member.status) : judgeWithOwnTable(member.status);
    member.statusNumber = j.status;
    member.alarmClass = j.alarmClass;
    char text[257] = {};
    HINSTANCE module = t ? t->textModule : nullptr;
    if (!j.shortText || !module || LoadStringA(module, j.shortText, text, sizeof text) <= 0) text[0] = '\0';
    member.statusText = text;
}

bool ownedBy(const std::string& owner, const std::string& userName) {
    return !userName.empty() && lstrcmpiA(owner.c_str(), userName.c_str()) == 0;
}

DWORD countOwn(const hub::EntryList<hub::GroupQueueRecord>& queue, const std::string& userName) {
    DWORD n = 0;
    for (const hub::GroupQueueRecord& e : queue.entries)
        if (ownedBy(e.owner, userName)) ++n;
    return n;
}

DWORD countOwn(const hub::EntryList<hub::DocumentEntryRecord>& queue, const std::string& userName) {
    DWORD n = 0;
    for (const hub::DocumentEntryRecord& e : queue.entries)
        if (ownedBy(e.owner, userName)) ++n;
    return n;
}

DocumentStatus documentStatus(std::vector<MemberRecord>& members,
                              const hub::EntryList<hub::GroupQueueRecord>& queue,
                              const std::string& userName) {
    DocumentStatus d;
    for (MemberRecord& m : members) {
        m.ownMark = 0;
        for (const hub::GroupQueueRecord& e : queue.entries)
            if (ownedBy(e.owner, userName) && e.printerName == m.name) {
                m.ownMark = 1;
                break;
            }
        if (!m.ownMark) continue;
        d.anyMarked = true;
        for (std::size_t w = 0; w < d.combined.words.size(); ++w) d.combined.words[w] |= m.status.words[w];
    }
    d.judgement = judgeWithOwnTable(d.combined);
    return d;
}

std::vector<MemberRecord> buildMembers(const hub::EntryList<std::string>& names,
                                       const hub::EntryList<hub::CurrentStatusRecord>& statuses,
                                       const hub::EntryList<std::string>& locations,
                                       const hub::EntryList<std::string>& models) {
    std::vector<MemberRecord> members(names.entries.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i].name = names.entries[i];
        if (i < statuses.entries.size()) members[i].status = statuses.entries[i];
        if (i < locations.entries.size()) members[i].location = locations.entries[i];
        if (i < models.entries.size()) members[i].model = models.entries[i];
    }
    return members;
}

}  // namespace lampbase
