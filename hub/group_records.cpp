// Decoding of the group item records.
#include "group_records.h"

namespace hub {
namespace {

template <typename Entry, typename DecodeEntry>
EntryList<Entry> decodeEntries(RecordView record, DWORD entrySize, DecodeEntry decodeEntry) {
    EntryList<Entry> list;
    if (!record.contains(layout::ListHead::count)) return list;
    list.declaredCount = record.u32(layout::ListHead::count);
    DWORD n = entriesThatFit(record, entrySize);
    for (DWORD i = 0; i < n; ++i)
        list.entries.push_back(
            decodeEntry(record.sub(layout::ListHead::kFirstEntry + i * entrySize, entrySize)));
    return list;
}

SYSTEMTIME systemTimeAt(RecordView e, DWORD offset) {
    SYSTEMTIME t{};
    WORD* w = &t.wYear;
    for (DWORD i = 0; i < 8; ++i) w[i] = e.u16(offset + 2 * i);
    return t;
}

}  // namespace

EntryList<std::string> decodeStringList(RecordView record) {
    using L = layout::StringList;
    EntryList<std::string> list;
    if (!record.contains(L::count)) return list;
    list.declaredCount = record.u32(L::count);
    DWORD slots = entriesThatFit(record, L::kSlotSize);
    // The slots end where the first string begins: a count that claims more slots than that would
    // read string bytes as offsets, so the list stops there.
    std::size_t slotLimit = record.size();
    for (DWORD i = 0; i < slots; ++i) {
        std::size_t slotEnd = L::kFirstSlot + std::size_t(i + 1) * L::kSlotSize;
        if (slotEnd > slotLimit) break;
        DWORD at = record.u32(static_cast<DWORD>(slotEnd - L::kSlotSize));
        std::string s;
        // A string lies after the slots read so far and ends inside the record.
        if (at >= slotEnd && at < record.size()) {
            std::size_t end = at;
            while (end < record.size() && record.bytes()[end] != 0) ++end;
            if (end < record.size()) {
                s.assign(reinterpret_cast<const char*>(record.bytes().data() + at), end - at);
                if (at < slotLimit) slotLimit = at;
            }
        }
        list.entries.push_back(std::move(s));
    }
    return list;
}

EntryList<CurrentStatusRecord> decodeGroupCurrentStatus(RecordView record) {
    return decodeEntries<CurrentStatusRecord>(record, layout::CurrentStatus::kSize,
                                              [](RecordView e) { return *decodeCurrentStatus(e); });
}

EntryList<GroupQueueRecord> decodeGroupPrinterQueue(RecordView record) {
    using L = layout::GroupQueueEntry;
    return decodeEntries<GroupQueueRecord>(record, L::kSize, [](RecordView e) {
        return GroupQueueRecord{e.text(L::printerName), e.text(L::documentName), e.text(L::owner)};
    });
}

EntryList<GroupLogRecord> decodeGroupSpoolerLog(RecordView record) {
    using L = layout::GroupLogEntry;
    return decodeEntries<GroupLogRecord>(record, L::kSize, [](RecordView e) {
        return GroupLogRecord{e.text(L::printerName), e.text(L::documentName), e.text(L::owner),
                              systemTimeAt(e, L::endTime.offset)};
    });
}

EntryList<DWORD> decodeGroupSupportPaperSize(RecordView record) {
    return decodeEntries<DWORD>(record, 4, [](RecordView e) { return e.u32(0); });
}

}  // namespace hub
